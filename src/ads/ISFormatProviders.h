#pragma once
// The mediation adapter's loaders, one per format it serves. Each listens to the SDK's callbacks of
// its format and to its paid impressions, keeps one pending impression wrapper, reloads after a
// failed load with the capped exponential delay and after every show attempt, and raises the
// provider events, the advertising hub's full-screen and revenue events and the unified impression
// event. They exist once the SDK has reported its initialisation. Main thread.
//
// A payment can come after the close that replaced the pending wrapper: the interstitial and
// rewarded loaders keep the wrapper of the ad last shown until the next show and record its payment
// there, so an earlier ad's payment never lands on the next ad's wrapper.
#include <memory>
#include <string>

#include "ads/ISImpressionDataWrapper.h"
#include "ads/ISRealTimeTimer.h"
#include "engine/MediationSdk.h"

namespace ZQAds::Ads {

class AdsProviderIS;

class ISInterstitialsProvider {
 public:
  static constexpr const char* AD_UNIT = "interstitial";

  // Subscribes and starts the first load.
  explicit ISInterstitialsProvider(AdsProviderIS* adsProvider);
  ~ISInterstitialsProvider();
  ISInterstitialsProvider(const ISInterstitialsProvider&) = delete;
  ISInterstitialsProvider& operator=(const ISInterstitialsProvider&) = delete;

  void LoadAd();
  void ShowAd(const std::string& placement);
  void AdAttemptCompleted();
  void ClearCurrentAd() { AdAttemptCompleted(); }
  bool IsAdReady() const { return m_isAdReady; }
  const std::shared_ptr<ISImpressionDataWrapper>& PendingImpressionData() const { return m_pending; }
  int retryAttempt() const { return m_retryAttempt; }

 private:
  using AdInfo = Engine::Mediation::AdInfo;
  using Error = Engine::Mediation::Error;

  void OnReady(const AdInfo& info);
  void OnLoadFailed(const Error& error);
  void OnOpened(const AdInfo& info);
  void OnClicked(const AdInfo& info);
  void OnShowFailed(const Error& error, const AdInfo& info);
  void OnClosed(const AdInfo& info);
  void OnImpressionData(const Engine::Mediation::ImpressionData& data);

  AdsProviderIS* m_adsProvider;
  bool m_isAdReady = false;
  int m_retryAttempt = 0;
  std::string m_currentAdLocation;
  std::shared_ptr<ISImpressionDataWrapper> m_pending;
  std::shared_ptr<ISImpressionDataWrapper> m_lastShown;
  ISRealTimeTimer m_retry;
};

class ISRewardVideosProvider {
 public:
  static constexpr const char* AD_UNIT = "rewarded_video";
  static constexpr double AD_REWARD_MAX_WAIT_TIME = 0.5;  // seconds of real time

  explicit ISRewardVideosProvider(AdsProviderIS* adsProvider);
  ~ISRewardVideosProvider();
  ISRewardVideosProvider(const ISRewardVideosProvider&) = delete;
  ISRewardVideosProvider& operator=(const ISRewardVideosProvider&) = delete;

  void LoadAd();
  void ShowAd(const std::string& placement);
  bool IsAdReady() const;
  const std::shared_ptr<ISImpressionDataWrapper>& PendingImpressionData() const { return m_pending; }
  int retryAttempt() const { return m_retryAttempt; }

 private:
  using AdInfo = Engine::Mediation::AdInfo;
  using Error = Engine::Mediation::Error;
  using Placement = Engine::Mediation::Placement;

  void OnReady(const AdInfo& info);
  void OnLoadFailed(const Error& error);
  void OnOpened(const AdInfo& info);
  void OnShowFailed(const Error& error, const AdInfo& info);
  void OnClicked(const Placement& placement, const AdInfo& info);
  void OnRewarded(const Placement& placement, const AdInfo& info);
  void OnClosed(const AdInfo& info);
  void OnImpressionData(const Engine::Mediation::ImpressionData& data);
  void GiveReward();
  void Skip();
  void AdAttemptCompleted();

  AdsProviderIS* m_adsProvider;
  bool m_isAdRewarded = false;
  bool m_isAdClosed = false;
  // From the show until the attempt ends; a reward outside it is late and ignored.
  bool m_isShowing = false;
  int m_retryAttempt = 0;
  std::string m_currentAdLocation;
  ISRealTimeTimer m_skipAdTimer;
  std::shared_ptr<ISImpressionDataWrapper> m_pending;
  std::shared_ptr<ISImpressionDataWrapper> m_lastShown;
  ISRealTimeTimer m_retry;
};

class ISBannersProvider {
 public:
  static constexpr const char* AD_UNIT = "banner";

  // Subscribes and preloads a banner that stays hidden.
  explicit ISBannersProvider(AdsProviderIS* adsProvider);
  ~ISBannersProvider();
  ISBannersProvider(const ISBannersProvider&) = delete;
  ISBannersProvider& operator=(const ISBannersProvider&) = delete;

  void ShowAds();
  void StopAds();
  void LoadAd();
  void SetBannersVisible(bool visible);
  void SetBannerPosition(int32_t pos);
  const std::shared_ptr<ISImpressionDataWrapper>& PendingImpressionData() const { return m_pending; }
  int retryAttempt() const { return m_retryAttempt; }

 private:
  using AdInfo = Engine::Mediation::AdInfo;
  using Error = Engine::Mediation::Error;

  void OnLoaded(const AdInfo& info);
  void OnLoadFailed(const Error& error);
  void OnImpressionData(const Engine::Mediation::ImpressionData& data);

  AdsProviderIS* m_adsProvider;
  bool m_adsEnabled = false;
  int m_retryAttempt = 0;
  bool m_firstTimeBannerLoaded = false;
  Engine::Mediation::BannerPosition m_bannerPosition = Engine::Mediation::BannerPosition::Bottom;
  std::shared_ptr<ISImpressionDataWrapper> m_pending;
  ISRealTimeTimer m_retry;
};

}  // namespace ZQAds::Ads
