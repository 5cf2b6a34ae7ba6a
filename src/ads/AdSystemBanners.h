#pragma once
// The banner system. Its delegate (the ads scene interface) supplies its templates as paths; an
// empty path switches the matching feature off. While the game wants banners and ads are enabled it
// loads one from the winning provider and shows a background strip behind it; a failed load or a
// dismissed banner is retried after a real-time wait that doubles each time, a loaded one is checked
// again once after ten seconds, and another provider's full-screen ad (or a cross-promotion one)
// takes the banner down until that ad ends. Main thread.
#include <optional>
#include <string>

#include "ads/AdSystemBase.h"
#include "ads/AdType.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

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

  static constexpr float AD_RELOAD_WAIT_TIME = 10.0f;

  AdSystemBanners() : AdSystemBase("Banners") {}
  ~AdSystemBanners() override;

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  void EnableBannerAds(bool enabled);
  void SetAdsEnabled(bool enabled) override;
  void ProductsStateUpdated() override { LoadBanner(); }
  void SetBannerSize(int size);
  void SetBannerPosition(int position);
  void SetBannerBackgroundColor(Engine::Color color);
  void SetBannerSizeToRegular() { SetBannerSize(static_cast<int>(BannerSize::REGULAR)); }
  void SetBannerSizeToRectangular() { SetBannerSize(static_cast<int>(BannerSize::RECTANGULAR)); }

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;

  // Test access.
  bool bannerAdsEnabled() const { return m_bannerAdsEnabled; }
  bool bannerLoadingOrShowing() const { return m_bannerLoadingOrShowing; }
  bool bannerLoaded() const { return m_bannerLoaded; }
  float adReloadTime() const { return m_adReloadTime; }
  bool reloadRunning() const { return m_reloadRoutine.running(); }
  Engine::GameObject* bannerBackground() const { return m_bannerBackground.Get(); }

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderBannersWaterfall>();
  }

 private:
  void LoadBanner();
  void StartReloadRoutine();
  static Engine::Routine WaitLoadBanner(AdSystemBanners* system, float seconds);
  void StopReloadRoutine();
  void ShowBannerBackground();
  void OnFullscreenAdStarted(const std::optional<std::string>& providerName);
  void OnFullscreenAdFinished(AdType adType);
  void DestroyBanner();

  IDelegate* m_delegate = nullptr;
  bool m_bannerAdsEnabled = false;
  bool m_bannerLoadingOrShowing = false;
  bool m_bannerLoaded = false;
  float m_adReloadTime = AD_RELOAD_WAIT_TIME;
  Engine::Ref<Engine::GameObject> m_bannerBackground;
  Engine::RoutineHandle m_reloadRoutine;
  bool m_bannerDestroyedOnAdPlayed = false;
  bool m_subscribed = false;
};

}  // namespace ZQAds::Ads
