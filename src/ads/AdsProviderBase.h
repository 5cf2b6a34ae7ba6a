#pragma once
// One source of mediated ads, as the four ad systems see it, with the provider events that every
// provider raises and that the systems, cross-promotion counters, attribution and the crash-reporter
// bridge listen to. Providers are created once per run from the registered provider classes and
// shared by every format. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/CoreAdImpressionData.h"
#include "ads/CoreCompetitorImpressionData.h"
#include "ads/CoreMediatorImpressionData.h"
#include "core/events/HubEvent.h"
#include "core/json/Value.h"
#include "core/services/IAdsProvider.h"
#include "engine/Color.h"

namespace Engine {
class GameObject;
class Object;
}  // namespace Engine

namespace ZQAds::Ads {

enum class BannerPosition : int32_t { TOP = 1, BOTTOM = 2 };
enum class BannerSize : int32_t { REGULAR = 1, LARGE = 2, RECTANGULAR = 3, SMART = 4 };

class AdsProviderBase : public ZQCore::Services::IAdsProvider {
 public:
  using Text = const std::string&;
  using OptionalText = const std::optional<std::string>&;
  using Factory = std::function<std::shared_ptr<AdsProviderBase>()>;
  using ShowCalledCallback = std::function<void()>;

  // Interstitials.
  static inline constinit ZQCore::Events::HubEvent<> OnInterstitialAdReadyEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnInterstitialAdLoadEvent;
  static inline constinit ZQCore::Events::HubEvent<Text> OnInterstitialAdLoadFailedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnInterstitialAdShowSucceededEvent;
  static inline constinit ZQCore::Events::HubEvent<Text> OnInterstitialAdShowFailedEvent;
  static inline constinit ZQCore::Events::HubEvent<Text> OnInterstitialAdClickedEvent;  // ad location
  static inline constinit ZQCore::Events::HubEvent<const CoreAdImpressionData&> OnInterstitialAdStartedEvent;
  static inline constinit ZQCore::Events::HubEvent<OptionalText> OnInterstitialAdFinishedEvent;  // ad unit
  // Banners.
  static inline constinit ZQCore::Events::HubEvent<> OnBannerAdLoadedEvent;
  static inline constinit ZQCore::Events::HubEvent<Text> OnBannerAdLoadFailedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnBannerAdClickedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnBannerAdScreenPresentedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnBannerAdScreenDismissedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnBannerAdLeftApplicationEvent;
  // Rewarded videos.
  static inline constinit ZQCore::Events::HubEvent<> OnRewardedAdLoadEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnRewardedVideoAdLoadedEvent;
  static inline constinit ZQCore::Events::HubEvent<const CoreAdImpressionData&> OnRewardedVideoAdStartedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnRewardedVideoAdRewardedEvent;
  static inline constinit ZQCore::Events::HubEvent<int, Text> OnRewardedVideoAdShowFailedEvent;  // code, text
  static inline constinit ZQCore::Events::HubEvent<Text> OnRewardedVideoAdClickedEvent;         // ad location
  static inline constinit ZQCore::Events::HubEvent<> OnRewardedVideoAdSkippedEvent;
  // Natives (no provider serves them).
  static inline constinit ZQCore::Events::HubEvent<> OnNativeAdLoadedEvent;
  static inline constinit ZQCore::Events::HubEvent<Text> OnNativeAdLoadFailedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnNativeAdShowSucceededEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnNativeAdClickedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnNativeAdStartedEvent;
  static inline constinit ZQCore::Events::HubEvent<OptionalText> OnNativeAdFinishedEvent;  // ad unit

  ~AdsProviderBase() override = default;

  virtual void Init(Engine::GameObject* parentObject);
  virtual void OnEnable();
  virtual void OnDisable();
  virtual int GetWaterfallIndex();
  virtual bool IsInterstitialReady();
  virtual bool IsNativeReady();
  virtual void DealInterstial();
  virtual void DealRewards();
  virtual void DealBanners();
  virtual void DealNatives();
  // The callback runs only when a show actually starts.
  virtual void ShowInterstitial(const std::string& location, ShowCalledCallback adShowCalledCallback);
  virtual bool IsInterstitialPlacementCapped(const std::string& location);
  virtual bool IsRewardedVideoAvailable(const std::string& location);
  virtual void ShowRewardedVideo(const std::string& location, ShowCalledCallback adShowCalledCallback);
  virtual void OnApplicationPause(bool isPaused);
  virtual void Update(float time);
  virtual void LoadBanner();
  virtual void SetBannerPosition(BannerPosition pos);
  virtual void SetBannerSize(BannerSize size);
  virtual void SetBannerBackgroundColor(Engine::Color color);
  virtual void DestroyBanner();
  virtual void SetConsent(bool consented);
  virtual void LoadNativeAd();
  virtual void ShowNativeAd(const std::string& location, Engine::Object* nativeObject,
                            ShowCalledCallback adShowCalledCallback);
  virtual void DestroyNative();
  virtual bool IsNativeAdAvailable(const std::string& location);
  std::optional<ZQCore::Json::Table> GetWaterfallStatusData() override;
  virtual void SetBannersVisible(bool visible) = 0;
  std::string GetProviderName() override = 0;
  virtual void ClearInterstitial() = 0;
  // The record of the ad loaded and waiting for the format, none when nothing is loaded; its
  // revenue is the provider's bid.
  virtual std::optional<CoreMediatorImpressionData> GetCoreInterstitialImpressionData() = 0;
  virtual std::optional<CoreMediatorImpressionData> GetCoreRewardImpressionData() = 0;
  virtual std::optional<CoreMediatorImpressionData> GetCoreBannerImpressionData() = 0;
  virtual std::optional<CoreMediatorImpressionData> GetCoreNativeImpressionData() = 0;
  virtual void SetCompetitorDataInterstitial(CoreCompetitorImpressionData data) = 0;
  virtual void SetCompetitorDataRewarded(CoreCompetitorImpressionData data) = 0;
  virtual void SetCompetitorDataBanner(CoreCompetitorImpressionData data) = 0;
  virtual void SetCompetitorDataNative(CoreCompetitorImpressionData data) = 0;

  bool IsProvidingInterstitials() const { return m_providingInt; }
  bool IsProvidingRewardVideo() const { return m_providingRV; }
  bool IsProvidingBanner() const { return m_providingBanner; }
  bool IsProvidingNative() const { return m_providingNative; }

  // One new instance of every provider class, in registration order.
  static std::vector<std::shared_ptr<AdsProviderBase>> GetAllProjectProviders();
  // A provider class of the program, kept for the whole process (the library's Register()).
  static void RegisterProjectProvider(Factory factory);
  // A provider class added at run time; dropped when the world resets (tests).
  static void AddProjectProvider(Factory factory);
  // Equal names (ordinal); a null provider has a null name, so two nulls match.
  static bool DoProvidersNamesMatch(AdsProviderBase* first, AdsProviderBase* second);

 protected:
  static void RaiseInterstitialAdReady() { OnInterstitialAdReadyEvent.Send(); }
  static void RaiseInterstitialAdLoad() { OnInterstitialAdLoadEvent.Send(); }
  static void RaiseInterstitialAdLoadFailed(Text error) { OnInterstitialAdLoadFailedEvent.Send(error); }
  static void RaiseInterstitialAdShowSucceeded() { OnInterstitialAdShowSucceededEvent.Send(); }
  static void RaiseInterstitialAdShowFailed(Text error) { OnInterstitialAdShowFailedEvent.Send(error); }
  static void RaiseInterstitialAdClicked(Text location) { OnInterstitialAdClickedEvent.Send(location); }
  static void RaiseInterstitialAdStarted(const CoreAdImpressionData& data) { OnInterstitialAdStartedEvent.Send(data); }
  static void RaiseInterstitialAdFinished(OptionalText adUnit) { OnInterstitialAdFinishedEvent.Send(adUnit); }
  static void RaiseBannerAdLoaded() { OnBannerAdLoadedEvent.Send(); }
  static void RaiseBannerAdLoadFailed(Text error) { OnBannerAdLoadFailedEvent.Send(error); }
  static void RaiseBannerAdClicked() { OnBannerAdClickedEvent.Send(); }
  static void RaiseBannerAdScreenPresented() { OnBannerAdScreenPresentedEvent.Send(); }
  static void RaiseBannerAdScreenDismissed() { OnBannerAdScreenDismissedEvent.Send(); }
  static void RaiseBannerAdLeftApplication() { OnBannerAdLeftApplicationEvent.Send(); }
  static void RaiseRewardedAdLoad() { OnRewardedAdLoadEvent.Send(); }
  static void RaiseRewardedVideoAdLoaded() { OnRewardedVideoAdLoadedEvent.Send(); }
  static void RaiseRewardedVideoAdStarted(const CoreAdImpressionData& data) {
    OnRewardedVideoAdStartedEvent.Send(data);
  }
  static void RaiseRewardedVideoAdRewarded() { OnRewardedVideoAdRewardedEvent.Send(); }
  static void RaiseRewardedVideoAdShowFailed(int code, Text error) { OnRewardedVideoAdShowFailedEvent.Send(code, error); }
  static void RaiseRewardedVideoAdClicked(Text location) { OnRewardedVideoAdClickedEvent.Send(location); }
  static void RaiseRewardedVideoAdSkipped() { OnRewardedVideoAdSkippedEvent.Send(); }
  static void RaiseNativeAdLoaded() { OnNativeAdLoadedEvent.Send(); }
  static void RaiseNativeAdLoadFailed(Text error) { OnNativeAdLoadFailedEvent.Send(error); }
  static void RaiseNativeAdShowSucceeded() { OnNativeAdShowSucceededEvent.Send(); }
  static void RaiseNativeAdClicked() { OnNativeAdClickedEvent.Send(); }
  static void RaiseNativeAdStarted() { OnNativeAdStartedEvent.Send(); }
  static void RaiseNativeAdFinished(OptionalText adUnit) { OnNativeAdFinishedEvent.Send(adUnit); }

  bool m_providingInt = false;
  bool m_providingBanner = false;
  bool m_providingRV = false;
  bool m_providingNative = false;
};

// Resolves provider names from the settings into provider instances, one instance per provider class
// for every format.
class AdsProviderChecker {
 public:
  using Providers = std::vector<std::shared_ptr<AdsProviderBase>>;
  using Callback = std::function<void(const Providers&)>;

  void GetAvailableProvider(std::vector<std::string> providers, Callback providerAvailableCallback);
  // Resolves m_providers in order, calls Init on each match (a name listed twice: twice), hands the
  // result to the callback synchronously and empties it again: the callback copies what it keeps.
  void InitialiseProviders();

  const Providers& providersToUse() const { return m_providersToUse; }

 private:
  Callback m_providerAvailableCallback;
  std::vector<std::string> m_providers;
  std::optional<Providers> m_availableProvidersInProject;
  Providers m_providersToUse;
};

}  // namespace ZQAds::Ads
