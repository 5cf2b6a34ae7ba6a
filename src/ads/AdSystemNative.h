#pragma once
// The native-ad system. Its delegate (the ads scene interface) supplies its templates as paths; an
// empty path switches the matching feature off. No request path yet.
#include <functional>
#include <string>

#include "ads/AdSystemBase.h"

namespace Engine {
class Object;
}

namespace ZQAds::Ads {

class AdSystemNative : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetNativeView() = 0;
  };

  AdSystemNative() : AdSystemBase("Native") {}

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  void ShowNativeAd(const std::string& /*location*/, Engine::Object* /*nativeView*/,
                    std::function<void()> /*onAdShowCompleted*/) {}

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderNativeWaterfall>();
  }

 private:
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQAds::Ads
