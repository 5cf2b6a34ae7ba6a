#pragma once
// The single entry point of the advertising layer, a component on the persistent scene object
// "AdsManager". It builds one system per format, resolves each format's providers once from the
// settings current at start-up, initialises every provider once, forwards the frame tick, focus,
// enable/disable and the consent answer to the providers, and switches every system off while the
// player owns the no-ads product. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "ads/AdsProviderBase.h"
#include "core/services/IAdsManager.h"
#include "engine/Routine.h"

namespace ZQAds::Ads {

class AdsManager : public ZQCore::Services::IAdsManager {
 public:
  using VideoResult = ZQAds::Ads::VideoResult;
  using Providers = std::vector<std::shared_ptr<AdsProviderBase>>;

  void Initialise(AdSystemRewardVideos::IDelegate* rvDel, AdSystemInterstitials::IDelegate* intDel,
                  AdSystemBanners::IDelegate* bannerDel, AdSystemNative::IDelegate* nativeDel,
                  ZQCore::Services::IXPromoManager* xPromoManager) override;
  void CoreInitialisationCompleted() override;
  // Focus loss counts as pause.
  void DoOnApplicationPause(bool isPaused) override;

  bool CanShowInterstitial(const std::string& location, bool skipCoolDown) override;
  void TryToShowInterstitial(const std::string& location, std::function<void()> onFinished,
                             bool skipCoolDown) override;
  void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinished) override;
  void EnableBannerAds(bool enabled) override;
  void SetBannerSizeToRegular() override;
  void SetBannerSizeToRectangular() override;
  void SetBannerSize(int size);
  void SetBannerPosition(int position);
  void SetBannerBackgroundColor(Engine::Color color) override;
  void ShowNativeAd(const std::string& location, Engine::Object* nativeObject,
                    std::function<void()> onAdShowCompleted) override;
  std::vector<ZQCore::Services::IAdsProvider*> GetProvidersInProject() override;

  void SetAdsEnabled(bool enabled);
  void ConfigureAdsEnabled();
  void HandleProductsStateUpdated();
  // A provider that throws is skipped with a warning; the others still get the answer.
  void SetConsent(bool canTrack);

  // The four systems in broadcast order: interstitials, reward videos, banners, native.
  const std::vector<AdSystemBase*>& AdSystems() const { return m_adSystems; }
  const Providers& ProvidersToUse() const { return m_providersToUse; }

 protected:
  void Start() override { ConfigureAdsEnabled(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Receiver = std::function<void(const Providers&)>;

  Engine::Routine DiscoverProviders(AdSystemBase* system, Receiver receiver);
  void AddProvidersToUse(const Providers& providers);

  Providers m_providersToUse;
  std::unique_ptr<AdSystemInterstitials> m_intsSystem;
  std::unique_ptr<AdSystemRewardVideos> m_rvsSystem;
  std::unique_ptr<AdSystemBanners> m_bannersSystem;
  std::vector<AdSystemBase*> m_adSystems;
  std::unique_ptr<AdSystemNative> m_nativeSystem;
  std::unique_ptr<AdsProviderChecker> m_providerChecker;
  bool m_subscribed = false;
};

}  // namespace ZQAds::Ads
