#pragma once
// The one ad provider of the game: the adapter to the ad-mediation SDK ("IronSource", waterfall
// index 0). It starts the SDK once, passes the consent answer to it and to the ad-quality SDK, makes a
// loader for each format dealt to it by the time the SDK reports its initialisation, forwards
// readiness and show calls to them, turns the pending ads into impression records and reports every
// loaded, paid or failed impression as the unified impression event. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsProviderBase.h"
#include "ads/ISImpressionDataWrapper.h"

namespace ZQAds::Ads {

class ISInterstitialsProvider;
class ISRewardVideosProvider;
class ISBannersProvider;

// Starts the ad-quality SDK when the settings switch it on: at once with an authenticated back-end
// player, and at every new player the back end creates.
class ISQualityManager {
 public:
  explicit ISQualityManager(std::optional<std::string> appKey);
  ~ISQualityManager();
  ISQualityManager(const ISQualityManager&) = delete;
  ISQualityManager& operator=(const ISQualityManager&) = delete;

  void SetConsent(bool consent);
  bool enabled() const { return m_adQualityEnabled; }

 private:
  void Initialise(const std::string& playerId);

  bool m_adQualityEnabled = false;
  std::optional<std::string> m_appKey;
};

class AdsProviderIS : public AdsProviderBase {
 public:
  static constexpr const char* PROVIDER_NAME = "IronSource";
  static constexpr int64_t JSON_MAX_CHARACTER_COUNT = 4000;
  // The SDK's unit names at initialisation.
  static constexpr const char* UNIT_REWARDED = "rewardedvideo";
  static constexpr const char* UNIT_INTERSTITIAL = "interstitial";
  static constexpr const char* UNIT_BANNER = "banner";

  AdsProviderIS();
  ~AdsProviderIS() override;

  // The library's provider class.
  static void Register();

  std::string GetProviderName() override { return PROVIDER_NAME; }
  void Init(Engine::GameObject* parentObject) override;
  int GetWaterfallIndex() override { return 0; }
  bool IsInterstitialReady() override;
  bool IsRewardedVideoAvailable(const std::string& location) override;
  void ShowInterstitial(const std::string& location, ShowCalledCallback adShowCalledCallback) override;
  void ShowRewardedVideo(const std::string& location, ShowCalledCallback adShowCalledCallback) override;
  void ClearInterstitial() override;
  void LoadBanner() override;
  void DestroyBanner() override;
  void SetBannerPosition(BannerPosition pos) override;
  void SetBannersVisible(bool visible) override;
  void SetBannerBackgroundColor(Engine::Color) override {}
  void SetBannerSize(BannerSize) override {}
  // The argument is not used: the answered consent question decides, and before an answer nothing
  // is sent.
  void SetConsent(bool consented) override;
  void OnApplicationPause(bool isPaused) override;
  std::optional<CoreMediatorImpressionData> GetCoreInterstitialImpressionData() override;
  std::optional<CoreMediatorImpressionData> GetCoreRewardImpressionData() override;
  std::optional<CoreMediatorImpressionData> GetCoreBannerImpressionData() override;
  std::optional<CoreMediatorImpressionData> GetCoreNativeImpressionData() override { return std::nullopt; }
  void SetCompetitorDataInterstitial(CoreCompetitorImpressionData data) override;
  void SetCompetitorDataRewarded(CoreCompetitorImpressionData data) override;
  void SetCompetitorDataBanner(CoreCompetitorImpressionData data) override;
  void SetCompetitorDataNative(CoreCompetitorImpressionData) override {}

  // The loaders' pending wrappers; none without the loader.
  std::shared_ptr<ISImpressionDataWrapper> PendingIntImpressionData() const;
  std::shared_ptr<ISImpressionDataWrapper> PendingRVImpressionData() const;
  std::shared_ptr<ISImpressionDataWrapper> PendingBannerImpressionData() const;

  static void CanUseProvider(const std::function<void(bool)>& callback) {
    if (callback) callback(true);
  }
  // The settings' application key, none without the record.
  static std::optional<std::string> GetAppKey();
  // "rewarded_video" becomes "reward"; anything else stays as it is.
  static std::string GetAdFormatStandard(const std::string& adFormat);
  // The record of a wrapper's ad; none without ad information.
  static std::optional<CoreMediatorImpressionData> RecordOf(const ISImpressionDataWrapper* wrapper, AdFormat format);
  // The unified impression event of the wrapper's ad; nothing without ad information.
  static void SendCustomImpressionData(ISImpressionDataWrapper* wrapper, const std::string& type, bool sendInstantly);
  static std::string ReturnAllCompetitorsAuctionResultJson(ISImpressionDataWrapper& wrapper);
  static int64_t GetMediatorJsonMaxCount();

  ISInterstitialsProvider* interstitials() const { return m_interstitialsProvider.get(); }
  ISRewardVideosProvider* rewardVideos() const { return m_rewardVideosProvider.get(); }
  ISBannersProvider* banners() const { return m_bannersProvider.get(); }

  // The loaders raise the provider events through the adapter.
  using AdsProviderBase::RaiseBannerAdClicked;
  using AdsProviderBase::RaiseBannerAdLoaded;
  using AdsProviderBase::RaiseBannerAdLoadFailed;
  using AdsProviderBase::RaiseBannerAdScreenDismissed;
  using AdsProviderBase::RaiseBannerAdScreenPresented;
  using AdsProviderBase::RaiseInterstitialAdClicked;
  using AdsProviderBase::RaiseInterstitialAdFinished;
  using AdsProviderBase::RaiseInterstitialAdLoad;
  using AdsProviderBase::RaiseInterstitialAdLoadFailed;
  using AdsProviderBase::RaiseInterstitialAdReady;
  using AdsProviderBase::RaiseInterstitialAdShowFailed;
  using AdsProviderBase::RaiseInterstitialAdShowSucceeded;
  using AdsProviderBase::RaiseInterstitialAdStarted;
  using AdsProviderBase::RaiseRewardedAdLoad;
  using AdsProviderBase::RaiseRewardedVideoAdClicked;
  using AdsProviderBase::RaiseRewardedVideoAdLoaded;
  using AdsProviderBase::RaiseRewardedVideoAdRewarded;
  using AdsProviderBase::RaiseRewardedVideoAdShowFailed;
  using AdsProviderBase::RaiseRewardedVideoAdSkipped;
  using AdsProviderBase::RaiseRewardedVideoAdStarted;

 private:
  void InitializationCompleted();

  bool m_initialised = false;
  std::shared_ptr<ISInterstitialsProvider> m_interstitialsProvider;
  std::shared_ptr<ISRewardVideosProvider> m_rewardVideosProvider;
  std::shared_ptr<ISBannersProvider> m_bannersProvider;
  std::unique_ptr<ISQualityManager> m_qualityManager;
};

}  // namespace ZQAds::Ads
