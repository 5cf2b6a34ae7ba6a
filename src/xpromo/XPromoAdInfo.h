#pragma once
// The record of one cross-promotion impression, shared by the manager, the event listeners and the
// display driver. It holds its ad by a shared handle: an intake may replace the lists while the
// impression is on screen.
#include <memory>
#include <optional>
#include <string>

#include "xpromo/XPromoAd.h"

namespace ZQXPromo {

class XPromoAdInfo {
 public:
  XPromoAdInfo(std::shared_ptr<XPromoAd> ad, std::string location, std::string adUnitId, bool providerNoFill,
               float cost, float appliedBid, std::optional<float> modelBid, std::optional<float> pLTV,
               int appAddImpressionCount, std::string adUnitType);

  std::shared_ptr<XPromoAd> ad;
  std::string location;
  std::string adUnitId;
  bool providerNoFill = false;
  float cost = 0;  // the mediator's bid for the slot, 0 without one
  float appliedBid = 0;
  std::optional<float> modelBid;
  std::optional<float> pLTV;
  std::string appCreativeID;
  std::string campaignID;
  std::string creativeTargetGameID;
  int appAddImpressionCount = 0;  // impressions on this device before this one
  std::string adUnitType;         // "interstitial" or "reward"; filled in when the start is counted
};

}  // namespace ZQXPromo
