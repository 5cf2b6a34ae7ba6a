/*
 * Fills an impression record and copies the creative's and current campaign's ids into it, so they
 * stay fixed even when the ad later rotates to another entry.
 */
#include "xpromo/XPromoAdInfo.h"

#include <utility>

namespace ZQXPromo {

XPromoAdInfo::XPromoAdInfo(std::shared_ptr<XPromoAd> ad_, std::string location_, std::string adUnitId_,
                           bool providerNoFill_, float cost_, float appliedBid_, std::optional<float> modelBid_,
                           std::optional<float> pLTV_, int appAddImpressionCount_, std::string adUnitType_)
    : ad(std::move(ad_)),
      location(std::move(location_)),
      adUnitId(std::move(adUnitId_)),
      providerNoFill(providerNoFill_),
      cost(cost_),
      appliedBid(appliedBid_),
      modelBid(modelBid_),
      pLTV(pLTV_),
      appAddImpressionCount(appAddImpressionCount_),
      adUnitType(std::move(adUnitType_)) {
  // Reads the member because the parameter has been moved from. Without an ad, the copied ids stay
  // empty.
  if (!ad) return;
  if (const auto& creative = ad->Creative()) {
    appCreativeID = creative->objectID;
    creativeTargetGameID = creative->targetGameID;
  }
  if (const auto campaign = ad->Campaign()) campaignID = campaign->campaignID;
}

}  // namespace ZQXPromo
