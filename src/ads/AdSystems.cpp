// The four systems' format-specific parts.
#include <exception>
#include <utility>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "ads/AdEvents.h"
#include "analytics/FirebaseAdsTracker.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Templates.h"
#include "settings/GameSettings.h"
#include "xpromo/XPromoEvents.h"
#include "analytics/AdSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "settings/AdSettingsRecords.h"
#include "xpromo/XPromoManager.h"

namespace ZQAds::Ads {

namespace {

template <void (AdsProviderBase::*Deal)()>
void DealAll(AdsProviderWaterfallBase* waterfall) {
  if (!waterfall) return;
  for (const auto& provider : waterfall->GetListOfProviders()) ((*provider).*Deal)();
}

}  // namespace

// Interstitials.

void AdSystemInterstitials::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                       IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (!m_adsCoolDownManager) m_adsCoolDownManager = std::make_unique<AdsCoolDownManager>();
  if (m_subscribed) return;
  m_subscribed = true;
  // A load failure is not an outcome of any request: a request waits for its own ad's show.
  AdsProviderBase::OnInterstitialAdShowFailedEvent.Add(this, [this](const std::string&) {
    if (!m_requestPending) return;
    CallInterstitialCallback();
    AdEvents::SendAdFailedShowEvent();
  });
  AdsProviderBase::OnInterstitialAdClickedEvent.Add(
      this, [this](const std::string&) { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnInterstitialAdStartedEvent.Add(this, [this](const CoreAdImpressionData&) { OnAdStarted(); });
  AdsProviderBase::OnInterstitialAdFinishedEvent.Add(
      this, [this](const std::optional<std::string>&) { AdFinishedEvent(false); });
}

AdSystemInterstitials::~AdSystemInterstitials() {
  if (!m_subscribed) return;
  AdsProviderBase::OnInterstitialAdShowFailedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdClickedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdStartedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdFinishedEvent.Remove(this);
}

bool AdSystemInterstitials::CanShowInterstitial(const std::string& location, bool skipCoolDown) {
  if (!m_adsEnabled || !m_adsCoolDownManager) return false;
  return m_adsCoolDownManager->CanShowInterstitialAtLocation(location, m_showConsecutiveAd, 0, false, skipCoolDown)
      .passed;
}

void AdSystemInterstitials::TryToShowInterstitial(const std::string& location, std::function<void()> onFinish,
                                                  bool skipCoolDown) {
  // A pending request keeps its provider and location for its own reports.
  std::shared_ptr<AdsProviderBase> provider =
      m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
  const bool providerReady = provider && provider->IsInterstitialReady();
  double revenue = 0;
  if (providerReady) {
    if (auto record = provider->GetCoreInterstitialImpressionData()) revenue = record->Revenue.value_or(0);
  }
  CoolDownCheck gate;
  if (m_adsEnabled && m_adsCoolDownManager) {
    gate = m_adsCoolDownManager->CanShowInterstitialAtLocation(location, m_showConsecutiveAd, revenue, !providerReady,
                                                               skipCoolDown);
  }
  if (!m_requestPending) m_currentProviderInUse = provider;
  if (m_adsEnabled && gate.passed && !IsAdShowing() && !m_requestPending) {
    m_currentAdLocation = location;
    m_adCallback = std::move(onFinish);
    m_requestPending = true;
    ShowInterstitialAd("");
    return;
  }
  std::string cause = m_adsEnabled ? gate.rejectionCause : "ADS_NOT_ENABLED";
  if (IsAdShowing() || m_requestPending) cause = "AD_SHOWING_ALREADY";
  ZQCore::Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(AD_UNIT_TYPE_INTERSTITIAL, cause, "", ""));
  Answer(onFinish);
}

void AdSystemInterstitials::ShowInterstitialAd(std::string systemCause) {
  std::string mediationCause;
  if (TryShowProviderAd(mediationCause)) return;
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AD_UNIT_TYPE_INTERSTITIAL, systemCause, mediationCause, ""));
  // Nothing was shown: the request ends now, and the flag stays as it was.
  std::function<void()> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback);
}

bool AdSystemInterstitials::TryShowProviderAd(std::string& mediationCause) {
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (!provider || !provider->IsInterstitialReady()) {
    mediationCause = "NO_FILL";
    return false;
  }
  // Set first: an outcome delivered inside the show call clears it again.
  SetIsAdShowing(true);
  const int index = provider->GetWaterfallIndex();
  provider->ShowInterstitial(m_currentAdLocation,
                             [this, index] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, index); });
  return true;
}

void AdSystemInterstitials::AdFinishedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::CLOSED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  using ZQCore::SaveData::BucketUseStats;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetInt(BucketUseStats::INTERSTITIALS_WATCHED, core.GetInt(BucketUseStats::INTERSTITIALS_WATCHED, 0) + 1);
  AdEvents::SendInterstitialAdShownEvent(m_currentAdLocation);
  AdEvents::SendAdShownEvent(m_currentAdLocation);
  CallInterstitialCallback();
}

void AdSystemInterstitials::CallInterstitialCallback() {
  if (!m_requestPending) return;
  SetIsAdShowing(false);
  std::function<void()> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback);
}

void AdSystemInterstitials::Answer(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("Interstitials: the game's callback threw: ") + error.what());
  } catch (...) {
    Engine::Log::Error("Interstitials: the game's callback threw");
  }
}

int AdSystemInterstitials::GetWaterfallIndex() const {
  return m_currentProviderInUse ? m_currentProviderInUse->GetWaterfallIndex() : -1;
}

std::optional<std::vector<std::string>> AdSystemInterstitials::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.interstitial;
}

void AdSystemInterstitials::DealProviderAd() { DealAll<&AdsProviderBase::DealInterstial>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemInterstitials::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdInterstitialSchema>(GetMediatorName(isXPromoAd),
                                                                       m_currentAdLocation);
}

void AdSystemInterstitials::SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) {
  if (isXPromoAd) {
    if (m_xPromoManager) schema.SetAdUniqueID(m_xPromoManager->GetDisplayingInterstitialAdId());
    return;
  }
  if (!m_currentProviderInUse) return;
  if (auto record = m_currentProviderInUse->GetCoreInterstitialImpressionData()) {
    schema.SetAdUniqueID(record->AdUnitIdentifier);
  }
}

// Reward videos.

void AdSystemRewardVideos::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                      IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (m_subscribed) return;
  m_subscribed = true;
  using XPromoInfo = ZQXPromo::XPromoEvents::Info;
  AdsProviderBase::OnRewardedVideoAdLoadedEvent.Add(this, [this] { AdLoadedEvent(); });
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Add(this,
                                                     [this](const CoreAdImpressionData&) { AdStartedEvent(false); });
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Add(
      this, [this](int code, const std::string&) { AdShowFailedEvent(code, false); });
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Add(
      this, [this](const std::string&) { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Add(this, [this] { AdRewardedEvent(false); });
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Add(this, [this] { AdSkippedEvent(false); });
  ZQXPromo::XPromoEvents::OnRewardAdStartedEvent.Add(this, [this](const XPromoInfo&) { AdStartedEvent(true); });
  ZQXPromo::XPromoEvents::OnRewardAdShowFailedEvent.Add(
      this, [this](int code, const std::string&) { AdShowFailedEvent(code, true); });
  ZQXPromo::XPromoEvents::OnRewardAdRewardedEvent.Add(this, [this](const XPromoInfo&) { AdRewardedEvent(true); });
  ZQXPromo::XPromoEvents::OnRewardAdSkippedEvent.Add(this, [this](const XPromoInfo&) { AdSkippedEvent(true); });
  ZQXPromo::XPromoEvents::OnRewardAdClickedEvent.Add(
      this, [this](const XPromoInfo&) { SendCorvaneAdEvent(AdInteraction::CLICKED, true, 0); });
}

AdSystemRewardVideos::~AdSystemRewardVideos() {
  if (UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) blocker->SetDelegate(nullptr);
  if (!m_subscribed) return;
  AdsProviderBase::OnRewardedVideoAdLoadedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdStartedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdShowFailedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdRewardedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdSkippedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdClickedEvent.Remove(this);
}

void AdSystemRewardVideos::ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish) {
  if (m_requestPending) {
    Answer(onFinish, VideoResult::Failed);
    return;
  }
  m_adCallback = std::move(onFinish);
  m_requestPending = true;
  ShowRewardAdBlocker();
  std::string mediationCause;
  std::string xPromoCause;
  m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
  m_currentAdLocation = location;
  if (TryShowXPromoAd(false, xPromoCause) || TryShowProviderAd(location, mediationCause) ||
      TryShowXPromoAd(true, xPromoCause)) {
    return;
  }
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AD_UNIT_TYPE_REWARD, "", mediationCause, xPromoCause));
  // The blocker, when up, retries and delivers the result.
  if (m_rewardAdBlocker) return;
  std::function<void(VideoResult)> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback, VideoResult::Failed);
}

void AdSystemRewardVideos::ShowRewardAdBlocker() {
  const auto document = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!document || !document->adSettings || !document->adSettings->rewardAdBlockerSettings) return;
  if (!document->adSettings->rewardAdBlockerSettings->enabled || !m_delegate) return;
  const std::string path = m_delegate->GetRewardAdBlocker();
  if (path.empty()) return;
  UI::RewardAdBlocker* blocker = ZQCore::PopUpBase::ShowPopup<UI::RewardAdBlocker>(path, nullptr);
  if (!blocker) return;
  blocker->SetDelegate(this);
  m_rewardAdBlocker = blocker;
}

bool AdSystemRewardVideos::TryShowXPromoAd(bool noFill, std::string& xPromoCause) {
  ZQXPromo::XPromoManager* xPromo = m_xPromoManager;
  if (!xPromo || !xPromo->IsXPromoEnabled()) {
    xPromoCause = "XPROMO_NOT_ENABLED";
    return false;
  }
  if (!xPromo->IsDeviceSupported()) {
    xPromoCause = "XPROMO_NOT_SUPPORTED";
    return false;
  }
  if (!xPromo->IsRewardAdAvailable()) {
    xPromoCause = "XPROMO_AD_NOT_READY";
    return false;
  }
  AdsProviderBase* provider = m_currentProviderInUse.get();
  std::string adUniqueId;
  if (noFill) {
    if (!xPromo->IsRewardNoFillAllowed()) {
      xPromoCause = "XPROMO_NO_FILL_IS_NOT_ALLOWED";
      return false;
    }
    adUniqueId = GenerateUniqueAdId("XPromoRVNoFill");
  } else {
    if (!xPromo->CanDisplayRewardAd(provider)) return false;
    std::optional<CoreMediatorImpressionData> record;
    if (provider) record = provider->GetCoreRewardImpressionData();
    adUniqueId = record ? record->AdUnitIdentifier : GenerateUniqueAdId("XPromoRV");
  }
  // Set first: an outcome delivered inside the show call clears it again.
  const bool simulated = IsXPromoSimulationMode();
  if (!simulated) SetIsAdShowing(true);
  xPromo->ShowRewardAd(adUniqueId, m_currentAdLocation, provider, noFill,
                       [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, true, 0); });
  return !simulated;
}

bool AdSystemRewardVideos::TryShowProviderAd(const std::string& location, std::string& mediationCause) {
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (!provider || !provider->IsRewardedVideoAvailable(location)) {
    mediationCause = "NO_FILL";
    return false;
  }
  // Set first: an outcome delivered inside the show call clears it again.
  SetIsAdShowing(true);
  provider->ShowRewardedVideo(m_currentAdLocation, [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, 0); });
  return true;
}

void AdSystemRewardVideos::RetryRewardVideo() {
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (m_currentAdLocation.empty() || !provider) return;
  // The flag means a video was handed over: only a ready one starts.
  if (provider->IsRewardedVideoAvailable(m_currentAdLocation)) SetIsAdShowing(true);
  provider->ShowRewardedVideo(m_currentAdLocation, nullptr);
}

void AdSystemRewardVideos::KillRewardAdBlocker() {
  RemoveRewardAdBlocker();
  CallRewardCallback(VideoResult::Failed);
  AdEvents::SendAdFailedShowEvent();
}

void AdSystemRewardVideos::RewardAdBlockerGone() {
  m_rewardAdBlocker = nullptr;
  CallRewardCallback(VideoResult::Failed);
}

void AdSystemRewardVideos::RemoveRewardAdBlocker() {
  if (UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) blocker->Remove();
  m_rewardAdBlocker = nullptr;
}

void AdSystemRewardVideos::AdLoadedEvent() {
  UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get();
  if (!blocker) return;
  blocker->AdLoaded();
  // Past its give-up point nothing will retry: end the request rather than leave it waiting.
  if (blocker->IsFinished()) KillRewardAdBlocker();
}

void AdSystemRewardVideos::AdStartedEvent(bool isXPromoAd) {
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  AdEvents::SendAdStartedShowEvent();
  RemoveRewardAdBlocker();
}

void AdSystemRewardVideos::AdRewardedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::REWARDED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  if (!isXPromoAd) ZQCore::Firebase::FirebaseAdsTracker::FirebaseAdWatchedEvent();
  SendShownEvents(m_currentAdLocation);
  CallRewardCallback(VideoResult::Finished);
}

void AdSystemRewardVideos::AdSkippedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::SKIPPED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  CallRewardCallback(VideoResult::Skipped);
  SendShownEvents(m_currentAdLocation);
}

void AdSystemRewardVideos::SendShownEvents(const std::string& location) {
  try {
    AdEvents::SendRewardAdShownEvent(location);
    AdEvents::SendAdShownEvent(location);
  } catch (const std::exception& error) {
    Engine::Log::Warning(std::string("Reward Videos: a shown event's listener threw: ") + error.what());
  } catch (...) {
    Engine::Log::Warning("Reward Videos: a shown event's listener threw");
  }
}

void AdSystemRewardVideos::AdShowFailedEvent(int code, bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::FAILED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  if (code == ERROR_CODE_NO_INTERNET) {
    RemoveRewardAdBlocker();
    CallRewardCallback(VideoResult::FailedNoInternet);
  } else {
    if (UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) {
      blocker->AdShowFailed();
      if (!blocker->IsFinished()) {
        // The blocker keeps trying; the failed video is no longer on screen.
        if (m_requestPending) SetIsAdShowing(false);
        return;
      }
      RemoveRewardAdBlocker();
    }
    CallRewardCallback(VideoResult::Failed);
  }
  AdEvents::SendAdFailedShowEvent();
}

void AdSystemRewardVideos::CallRewardCallback(VideoResult result) {
  if (!m_requestPending) return;
  RemoveRewardAdBlocker();
  SetIsAdShowing(false);
  std::function<void(VideoResult)> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback, result);
}

void AdSystemRewardVideos::Answer(const std::function<void(VideoResult)>& callback, VideoResult result) {
  if (!callback) return;
  try {
    callback(result);
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("Reward Videos: the game's callback threw: ") + error.what());
  } catch (...) {
    Engine::Log::Error("Reward Videos: the game's callback threw");
  }
}

std::optional<std::vector<std::string>> AdSystemRewardVideos::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.reward;
}

void AdSystemRewardVideos::DealProviderAd() { DealAll<&AdsProviderBase::DealRewards>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemRewardVideos::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdRewardSchema>(GetMediatorName(isXPromoAd), m_currentAdLocation);
}

void AdSystemRewardVideos::SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) {
  if (isXPromoAd) {
    if (m_xPromoManager) schema.SetAdUniqueID(m_xPromoManager->GetDisplayingRewardAdId());
    return;
  }
  if (!m_currentProviderInUse) return;
  if (auto record = m_currentProviderInUse->GetCoreRewardImpressionData()) schema.SetAdUniqueID(record->AdUnitIdentifier);
}

// Banners.

void AdSystemBanners::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (m_subscribed) return;
  m_subscribed = true;
  AdsProviderBase::OnBannerAdLoadedEvent.Add(this, [this] {
    m_bannerLoaded = true;
    m_adReloadTime = AD_RELOAD_WAIT_TIME;
    StartReloadRoutine();
    if (!m_bannerAdsEnabled) {
      DestroyBanner();
      m_bannerLoaded = false;
    }
  });
  AdsProviderBase::OnBannerAdLoadFailedEvent.Add(this, [this](const std::string&) {
    StartReloadRoutine();
    m_bannerLoadingOrShowing = false;
  });
  AdsProviderBase::OnBannerAdClickedEvent.Add(this, [this] { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnBannerAdScreenPresentedEvent.Add(this,
                                                      [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, 0); });
  AdsProviderBase::OnBannerAdScreenDismissedEvent.Add(this, [this] {
    SendCorvaneAdEvent(AdInteraction::CLOSED, false, 0);
    m_bannerLoadingOrShowing = false;
    StartReloadRoutine();
  });
  AdEvents::OnFullscreenAdStartedEvent.Add(
      this, [this](const std::optional<std::string>& name) { OnFullscreenAdStarted(name); });
  AdEvents::OnFullscreenAdFinishedEvent.Add(this, [this](AdType adType) { OnFullscreenAdFinished(adType); });
}

AdSystemBanners::~AdSystemBanners() {
  StopReloadRoutine();
  if (!m_subscribed) return;
  AdsProviderBase::OnBannerAdLoadedEvent.Remove(this);
  AdsProviderBase::OnBannerAdLoadFailedEvent.Remove(this);
  AdsProviderBase::OnBannerAdClickedEvent.Remove(this);
  AdsProviderBase::OnBannerAdScreenPresentedEvent.Remove(this);
  AdsProviderBase::OnBannerAdScreenDismissedEvent.Remove(this);
  AdEvents::OnFullscreenAdStartedEvent.Remove(this);
  AdEvents::OnFullscreenAdFinishedEvent.Remove(this);
}

void AdSystemBanners::EnableBannerAds(bool enabled) {
  if (enabled == m_bannerAdsEnabled || IsAdShowing()) return;
  m_bannerAdsEnabled = enabled;
  LoadBanner();
}

void AdSystemBanners::SetAdsEnabled(bool enabled) {
  AdSystemBase::SetAdsEnabled(enabled);
  if (!enabled) DestroyBanner();
}

void AdSystemBanners::LoadBanner() {
  if (!m_adsEnabled || !m_bannerAdsEnabled) {
    DestroyBanner();
    return;
  }
  if (m_providersWaterfall) {
    std::shared_ptr<AdsProviderBase> winner = m_providersWaterfall->GetWinningProviderToUse();
    if (!AdsProviderBase::DoProvidersNamesMatch(winner.get(), m_currentProviderInUse.get())) {
      if (m_bannerLoadingOrShowing && m_currentProviderInUse) m_currentProviderInUse->SetBannersVisible(false);
      m_bannerLoadingOrShowing = false;
      m_currentProviderInUse = std::move(winner);
    } else if (!winner && !m_currentProviderInUse) {
      m_bannerLoadingOrShowing = false;
    }
  }
  if (!m_bannerLoadingOrShowing && m_currentProviderInUse && !IsAdShowing()) {
    m_currentProviderInUse->LoadBanner();
    m_bannerLoadingOrShowing = true;
    ShowBannerBackground();
    return;
  }
  StartReloadRoutine();
}

void AdSystemBanners::StartReloadRoutine() {
  // Also refused from inside the routine's own load: each routine makes one attempt.
  if (m_reloadRoutine.running() || IsAdShowing()) return;
  ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance();
  if (!runner) return;
  m_reloadRoutine = runner->Run(WaitLoadBanner(this, m_adReloadTime));
}

Engine::Routine AdSystemBanners::WaitLoadBanner(AdSystemBanners* system, float seconds) {
  co_await Engine::WaitSecondsRealtime(seconds);
  const auto adShowing = [] { return IsAdShowing(); };
  co_await Engine::WaitWhile(adShowing);
  system->m_adReloadTime *= 2;
  system->LoadBanner();
}

void AdSystemBanners::StopReloadRoutine() {
  if (!m_reloadRoutine.running()) return;
  if (ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance()) {
    runner->Stop(m_reloadRoutine);
  }
  m_reloadRoutine = {};
}

void AdSystemBanners::ShowBannerBackground() {
  if (ZQCore::Umbrella::Market().HasPurchasedNoAds()) return;
  if (Engine::GameObject* background = m_bannerBackground.Get()) {
    background->SetActive(true);
    return;
  }
  const std::string path = m_delegate ? m_delegate->GetBannerBackgroundPrefab() : std::string();
  if (path.empty() || !Engine::Templates::Has(path)) return;
  Engine::GameObject* background = Engine::Templates::Instantiate(path);
  if (!background) return;
  background->SetActive(m_bannerAdsEnabled);
  m_bannerBackground = background;
}

void AdSystemBanners::OnFullscreenAdStarted(const std::optional<std::string>& providerName) {
  if (!m_currentProviderInUse) return;
  StopReloadRoutine();
  if (providerName != std::optional<std::string>(m_currentProviderInUse->GetProviderName())) {
    m_bannerDestroyedOnAdPlayed = true;
    DestroyBanner();
  }
}

void AdSystemBanners::OnFullscreenAdFinished(AdType /*adType*/) {
  if (!m_adsEnabled || !m_bannerAdsEnabled || !m_bannerDestroyedOnAdPlayed) return;
  if (m_providersWaterfall) {
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->LoadBanner();
  }
  StartReloadRoutine();
  m_bannerDestroyedOnAdPlayed = false;
}

void AdSystemBanners::DestroyBanner() {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DestroyBanner();
  m_bannerLoadingOrShowing = false;
  m_bannerLoaded = false;
  m_currentProviderInUse = nullptr;
  if (Engine::GameObject* background = m_bannerBackground.Get()) background->SetActive(false);
}

void AdSystemBanners::SetBannerSize(int size) {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) {
    provider->SetBannerSize(static_cast<BannerSize>(size));
  }
}

void AdSystemBanners::SetBannerPosition(int position) {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) {
    provider->SetBannerPosition(static_cast<BannerPosition>(position));
  }
}

void AdSystemBanners::SetBannerBackgroundColor(Engine::Color color) {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->SetBannerBackgroundColor(color);
}

std::optional<std::vector<std::string>> AdSystemBanners::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.banner;
}

void AdSystemBanners::DealProviderAd() { DealAll<&AdsProviderBase::DealBanners>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemBanners::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdBannerSchema>(GetMediatorName(isXPromoAd));
}

// Natives.

void AdSystemNative::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (m_subscribed) return;
  m_subscribed = true;
  AdsProviderBase::OnNativeAdLoadFailedEvent.Add(this, [this](const std::string&) {
    CallAdCallback();
    AdEvents::SendAdFailedShowEvent();
    ScheduleLoadNative();
  });
  AdsProviderBase::OnNativeAdClickedEvent.Add(this, [this] { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnNativeAdFinishedEvent.Add(this, [this](const std::optional<std::string>&) {
    SendCorvaneAdEvent(AdInteraction::CLOSED, false, 0);
    CallAdCallback();
    AdEvents::SendAdShownEvent(m_currentAdLocation);
  });
}

AdSystemNative::~AdSystemNative() {
  if (m_scheduledLoad.running()) {
    if (ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance()) {
      runner->Stop(m_scheduledLoad);
    }
  }
  if (!m_subscribed) return;
  AdsProviderBase::OnNativeAdLoadFailedEvent.Remove(this);
  AdsProviderBase::OnNativeAdClickedEvent.Remove(this);
  AdsProviderBase::OnNativeAdFinishedEvent.Remove(this);
}

void AdSystemNative::EnableNativeAds(bool enabled) {
  if (enabled == m_nativeAdsEnabled) return;
  m_nativeAdsEnabled = enabled;
  LoadNative();
}

void AdSystemNative::LoadNative() {
  if (!m_providersWaterfall) return;
  m_currentProviderInUse = m_providersWaterfall->GetWinningProviderToUse();
  if (m_currentProviderInUse) {
    m_currentProviderInUse->LoadNativeAd();
  } else {
    ScheduleLoadNative();
  }
}

void AdSystemNative::SetAdsEnabled(bool enabled) {
  AdSystemBase::SetAdsEnabled(enabled);
  if (enabled) return;
  if (m_currentProviderInUse) m_currentProviderInUse->DestroyNative();
  ScheduleLoadNative();
}

void AdSystemNative::ScheduleLoadNative() {
  // One wait at a time: each switch-off would otherwise start another endless chain.
  if (m_scheduledLoad.running()) return;
  ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance();
  if (!runner) return;
  m_scheduledLoad = runner->Run(LoadNativeLater(this));
}

Engine::Routine AdSystemNative::LoadNativeLater(AdSystemNative* system) {
  co_await Engine::WaitSecondsRealtime(LOAD_DELAY);
  system->m_scheduledLoad = {};
  system->LoadNative();
}

void AdSystemNative::ShowNativeAd(const std::string& location, Engine::Object* nativeView,
                                  std::function<void()> onAdShowCompleted) {
  m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetCurrentProviderInUse() : nullptr;
  m_adCallback = std::move(onAdShowCompleted);
  if (!m_adsEnabled) {
    CallAdCallback();
    return;
  }
  m_currentAdLocation = location;
  if (m_currentProviderInUse) {
    m_currentProviderInUse->ShowNativeAd(location, nativeView, nullptr);
    return;
  }
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AD_UNIT_TYPE_NATIVE, "", "NO_FILL", "XPROMO_NOT_ENABLED"));
  // Nothing will show: the request ends now.
  CallAdCallback();
}

void AdSystemNative::CallAdCallback() {
  std::function<void()> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("Native: the game's callback threw: ") + error.what());
  } catch (...) {
    Engine::Log::Error("Native: the game's callback threw");
  }
}

std::optional<std::vector<std::string>> AdSystemNative::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.native;
}

void AdSystemNative::DealProviderAd() { DealAll<&AdsProviderBase::DealNatives>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemNative::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdNativeSchema>(GetMediatorName(isXPromoAd));
}

}  // namespace ZQAds::Ads
