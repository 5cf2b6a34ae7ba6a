#pragma once
// The banner system. Its delegate (the ads scene interface) supplies its templates as paths; an
// empty path switches the matching feature off. Size, position and colour reach every provider of
// its waterfall; showing banners comes later.
#include <string>

#include "ads/AdSystemBase.h"
#include "engine/Color.h"

namespace ZQAds::Ads {

class AdSystemBanners : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetBannerBackgroundPrefab() = 0;
  };
  using BannerPosition = Ads::BannerPosition;
  using BannerSize = Ads::BannerSize;

  AdSystemBanners() : AdSystemBase("Banners") {}

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  void EnableBannerAds(bool /*enabled*/) {}
  void SetBannerSize(int size);
  void SetBannerPosition(int position);
  void SetBannerBackgroundColor(Engine::Color color);
  void SetBannerSizeToRegular() { SetBannerSize(static_cast<int>(BannerSize::REGULAR)); }
  void SetBannerSizeToRectangular() { SetBannerSize(static_cast<int>(BannerSize::RECTANGULAR)); }

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderBannersWaterfall>();
  }

 private:
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQAds::Ads
