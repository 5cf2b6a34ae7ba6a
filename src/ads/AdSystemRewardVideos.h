#pragma once
// The reward-video system. Its delegate (the ads scene interface) supplies its templates as paths;
// an empty path switches the matching feature off. No request path yet: every request ends in
// Failed at once.
#include <functional>
#include <string>

#include "ads/AdSystemBase.h"
#include "ads/VideoResult.h"

namespace ZQAds::Ads {

class AdSystemRewardVideos : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetRewardAdBlocker() = 0;
  };

  AdSystemRewardVideos() : AdSystemBase("Reward Videos") {}

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  void ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish);

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;
  void SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) override;

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderRewardedWaterfall>();
  }

 private:
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQAds::Ads
