#pragma once
// The interstitial system. Its delegate (the ads scene interface) supplies its templates as paths;
// an empty path switches the matching feature off. No request path yet: every request ends in its
// callback at once.
#include <functional>
#include <string>

#include "ads/AdSystemBase.h"

namespace ZQAds::Ads {

class AdSystemInterstitials : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetInterstitialClearPrefab() = 0;
    virtual std::string GetAdBreakPopup() = 0;
  };

  AdSystemInterstitials() : AdSystemBase("Interstitials") {}

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  bool CanShowInterstitial(const std::string& location, bool skipCoolDown);
  void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool skipCoolDown);

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;
  void SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) override;

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderInterstitialWaterfall>();
  }

 private:
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQAds::Ads
