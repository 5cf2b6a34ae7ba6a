/*
 * Drives the mediation SDK's interstitials, rewarded videos and banners, and turns its callbacks
 * into the adapter's events, analytics records and revenue reports. Each provider subscribes in
 * its constructor, then requests an ad, and unsubscribes in its destructor. The two full-screen
 * providers run a loop: load, ready, show, end of attempt, then a fresh pending wrapper and the
 * next load. They also keep the wrapper last shown, since payment data can arrive after the next
 * load has begun. Banners have no such loop: they are displayed, hidden or destroyed on request.
 * Failed loads are retried on a timer, with a delay taken from the count of failures in a row.
 */
#include "ads/ISFormatProviders.h"

#include <utility>

#include "ads/AdEvents.h"
#include "ads/AdsProviderIS.h"
#include "engine/Log.h"

namespace ZQAds::Ads {

namespace {

Engine::Mediation::Callbacks& Sdk() { return Engine::Mediation::Sdk().callbacks(); }

CoreAdImpressionData StartedRecord(const ISImpressionDataWrapper& wrapper, const std::string& location) {
  // Stays none when the revenue is unknown, so that an unpriced ad is not mistaken for one worth
  // 0.
  std::optional<float> cost;
  if (const std::optional<double> revenue = wrapper.GetRevenue()) cost = static_cast<float>(*revenue);
  return CoreAdImpressionData(wrapper.GetAdUniqueID(), std::nullopt, location, cost);
}

// Records a payment on the wrapper of the ad last shown, or on the pending one before any show, and
// reports it: the unified "paid" event at once, and the hub's revenue event.
void RecordPayment(ISImpressionDataWrapper& wrapper, const Engine::Mediation::ImpressionData& data,
                   const std::string& currentLocation, AdFormat format) {
  wrapper.AdPaid(data);
  // Fills a gap without overwriting the location set at show time. The gap can occur with rewarded
  // videos: a ShowAd refused for lack of an ad still stores its placement, and a payment before
  // any show then takes it from there.
  if (wrapper.AdImpressionLocation().empty() && !currentLocation.empty()) wrapper.SetAdLocation(currentLocation);
  AdsProviderIS::SendCustomImpressionData(&wrapper, "paid", true);
  // Without a record the hub gets no revenue event, though the "paid" event above has already been
  // sent.
  if (std::optional<CoreMediatorImpressionData> record = AdsProviderIS::RecordOf(&wrapper, format)) {
    AdEvents::SendMediatorRevenuePaidEvent(*record);
  }
}

}  // namespace

// Interstitials.

ISInterstitialsProvider::ISInterstitialsProvider(AdsProviderIS* adsProvider)
    : m_adsProvider(adsProvider), m_pending(std::make_shared<ISImpressionDataWrapper>()) {
  Engine::Mediation::Callbacks& sdk = Sdk();
  sdk.interstitialReady.Add(this, [this](const AdInfo& info) { OnReady(info); });
  sdk.interstitialLoadFailed.Add(this, [this](const Error& error) { OnLoadFailed(error); });
  sdk.interstitialOpened.Add(this, [this](const AdInfo& info) { OnOpened(info); });
  sdk.interstitialClicked.Add(this, [this](const AdInfo& info) { OnClicked(info); });
  // Left empty because OnOpened already raises the show-succeeded event; raising it here as well
  // could report one show twice.
  sdk.interstitialShowSucceeded.Add(this, [](const AdInfo&) {});
  sdk.interstitialShowFailed.Add(this, [this](const Error& error, const AdInfo& info) { OnShowFailed(error, info); });
  sdk.interstitialClosed.Add(this, [this](const AdInfo& info) { OnClosed(info); });
  sdk.impressionDataReady.Add(this, [this](const Engine::Mediation::ImpressionData& data) { OnImpressionData(data); });
  // Comes after the subscriptions, so that an answer given during the request itself still finds
  // its handlers.
  LoadAd();
}

ISInterstitialsProvider::~ISInterstitialsProvider() {
  // Asks for the installed SDK, which may be null at this point; then there is no callback list to
  // leave. Otherwise the handlers must go, because they capture a bare this.
  Engine::Mediation::ISdk* installed = Engine::Mediation::InstalledSdk();
  if (!installed) return;
  Engine::Mediation::Callbacks& sdk = installed->callbacks();
  sdk.interstitialReady.Remove(this);
  sdk.interstitialLoadFailed.Remove(this);
  sdk.interstitialOpened.Remove(this);
  sdk.interstitialClicked.Remove(this);
  sdk.interstitialShowSucceeded.Remove(this);
  sdk.interstitialShowFailed.Remove(this);
  sdk.interstitialClosed.Remove(this);
  sdk.impressionDataReady.Remove(this);
}

void ISInterstitialsProvider::LoadAd() {
  // A load requested by other means replaces the waiting retry, so the two do not both ask the
  // SDK.
  m_retry.Cancel();
  if (!m_isAdReady) {
    m_pending->StartLoad();
    Engine::Mediation::Sdk().LoadInterstitial();
  }
  // Raised even when an ad is already held and no request was made.
  AdsProviderIS::RaiseInterstitialAdLoad();
}

void ISInterstitialsProvider::OnReady(const AdInfo& info) {
  m_isAdReady = true;
  // The count is reset here and nowhere else in this provider, so failures in a row pass 1, 2, 3
  // to the delay, and the first failure after a success passes 1 again.
  m_retryAttempt = 0;
  m_pending->AdLoaded(info);
  AdsProviderIS::SendCustomImpressionData(m_pending.get(), "loaded", false);
  AdsProviderIS::RaiseInterstitialAdReady();
}

void ISInterstitialsProvider::OnLoadFailed(const Error& error) {
  // Must be false before the retry fires, or LoadAd would skip the request.
  m_isAdReady = false;
  ++m_retryAttempt;
  AdsProviderIS::RaiseInterstitialAdLoadFailed(error.ToString());
  m_retry.Start(ISRealTimeTimer::RetryDelaySeconds(m_retryAttempt), [this] { LoadAd(); });
}

void ISInterstitialsProvider::ShowAd(const std::string& placement) {
  if (!m_isAdReady) return;
  m_currentAdLocation = placement;
  m_pending->SetAdLocation(placement);
  // A second owner of the same wrapper: it keeps this ad's record alive when AdAttemptCompleted
  // puts a new one in m_pending.
  m_lastShown = m_pending;
  // Cleared before the SDK is called, so a second ShowAd during this show stops at the check
  // above.
  m_isAdReady = false;
  // Paired with the finished event, which both OnShowFailed and OnClosed send.
  AdEvents::SendFullscreenAdStartedEvent(std::string(AdsProviderIS::PROVIDER_NAME));
  Engine::Mediation::Sdk().ShowInterstitial(placement);
}

void ISInterstitialsProvider::OnOpened(const AdInfo&) {
  AdsProviderIS::RaiseInterstitialAdStarted(StartedRecord(*m_pending, m_currentAdLocation));
  AdsProviderIS::RaiseInterstitialAdShowSucceeded();
}

void ISInterstitialsProvider::OnClicked(const AdInfo&) {
  AdsProviderIS::RaiseInterstitialAdClicked(m_currentAdLocation);
}

void ISInterstitialsProvider::OnShowFailed(const Error& error, const AdInfo&) {
  AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
  AdsProviderIS::RaiseInterstitialAdShowFailed(error.ToString());
  // Comes last, so the events above are raised while m_pending still belongs to the failed ad.
  AdAttemptCompleted();
}

void ISInterstitialsProvider::OnClosed(const AdInfo&) {
  AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
  AdsProviderIS::RaiseInterstitialAdFinished(std::nullopt);
  AdAttemptCompleted();
}

// Ends an attempt, shown or failed. The ready flag has to be false before LoadAd, which otherwise
// makes no request.
void ISInterstitialsProvider::AdAttemptCompleted() {
  m_pending = std::make_shared<ISImpressionDataWrapper>();
  m_isAdReady = false;
  LoadAd();
}

void ISInterstitialsProvider::OnImpressionData(const Engine::Mediation::ImpressionData& data) {
  // The three providers listen to the same callback, so without this check one payment would be
  // recorded by the others too.
  if (data.adUnit != AD_UNIT) return;
  // If ad A is closed and B is already loading, a late payment for A still lands on A's wrapper,
  // because m_lastShown does not change until the next ShowAd. Before any show there is only the
  // pending wrapper to use.
  ISImpressionDataWrapper& wrapper = m_lastShown ? *m_lastShown : *m_pending;
  RecordPayment(wrapper, data, m_currentAdLocation, AdFormat::INTERSTITIAL);
}

// Rewarded videos.

ISRewardVideosProvider::ISRewardVideosProvider(AdsProviderIS* adsProvider)
    : m_adsProvider(adsProvider), m_pending(std::make_shared<ISImpressionDataWrapper>()) {
  Engine::Mediation::Callbacks& sdk = Sdk();
  sdk.rewardedReady.Add(this, [this](const AdInfo& info) { OnReady(info); });
  sdk.rewardedLoadFailed.Add(this, [this](const Error& error) { OnLoadFailed(error); });
  sdk.rewardedOpened.Add(this, [this](const AdInfo& info) { OnOpened(info); });
  sdk.rewardedShowFailed.Add(this, [this](const Error& error, const AdInfo& info) { OnShowFailed(error, info); });
  sdk.rewardedClicked.Add(this, [this](const Placement& placement, const AdInfo& info) { OnClicked(placement, info); });
  sdk.rewarded.Add(this, [this](const Placement& placement, const AdInfo& info) { OnRewarded(placement, info); });
  sdk.rewardedClosed.Add(this, [this](const AdInfo& info) { OnClosed(info); });
  sdk.impressionDataReady.Add(this, [this](const Engine::Mediation::ImpressionData& data) { OnImpressionData(data); });
  LoadAd();
}

ISRewardVideosProvider::~ISRewardVideosProvider() {
  Engine::Mediation::ISdk* installed = Engine::Mediation::InstalledSdk();
  if (!installed) return;
  Engine::Mediation::Callbacks& sdk = installed->callbacks();
  sdk.rewardedReady.Remove(this);
  sdk.rewardedLoadFailed.Remove(this);
  sdk.rewardedOpened.Remove(this);
  sdk.rewardedShowFailed.Remove(this);
  sdk.rewardedClicked.Remove(this);
  sdk.rewarded.Remove(this);
  sdk.rewardedClosed.Remove(this);
  sdk.impressionDataReady.Remove(this);
}

// Availability is asked of the SDK each time; unlike the interstitial provider, this one keeps no
// ready flag of its own.
bool ISRewardVideosProvider::IsAdReady() const { return Engine::Mediation::Sdk().IsRewardedVideoAvailable(); }

void ISRewardVideosProvider::LoadAd() {
  m_retry.Cancel();
  if (!Engine::Mediation::Sdk().IsRewardedVideoAvailable()) {
    m_pending->StartLoad();
    Engine::Mediation::Sdk().LoadRewardedVideo();
  }
  AdsProviderIS::RaiseRewardedAdLoad();
}

void ISRewardVideosProvider::OnReady(const AdInfo& info) {
  m_retryAttempt = 0;
  m_pending->AdLoaded(info);
  AdsProviderIS::SendCustomImpressionData(m_pending.get(), "loaded", false);
  AdsProviderIS::RaiseRewardedVideoAdLoaded();
}

// Schedules the retry without raising a load-failed event, unlike interstitials and banners.
void ISRewardVideosProvider::OnLoadFailed(const Error&) {
  ++m_retryAttempt;
  m_retry.Start(ISRealTimeTimer::RetryDelaySeconds(m_retryAttempt), [this] { LoadAd(); });
}

void ISRewardVideosProvider::ShowAd(const std::string& placement) {
  m_currentAdLocation = placement;
  if (!Engine::Mediation::Sdk().IsRewardedVideoAvailable()) return;
  m_pending->SetAdLocation(placement);
  m_lastShown = m_pending;
  // Opens the period in which a reward is accepted; AdAttemptCompleted closes it.
  m_isShowing = true;
  AdEvents::SendFullscreenAdStartedEvent(std::string(AdsProviderIS::PROVIDER_NAME));
  Engine::Mediation::Sdk().ShowRewardedVideo(placement);
}

void ISRewardVideosProvider::OnOpened(const AdInfo&) {
  AdsProviderIS::RaiseRewardedVideoAdStarted(StartedRecord(*m_pending, m_currentAdLocation));
}

void ISRewardVideosProvider::OnShowFailed(const Error& error, const AdInfo&) {
  AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
  AdsProviderIS::RaiseRewardedVideoAdShowFailed(error.code, error.description);
  // Sent before AdAttemptCompleted, which replaces m_pending; afterwards the "error" would be
  // reported on an empty wrapper.
  AdsProviderIS::SendCustomImpressionData(m_pending.get(), "error", false);
  AdAttemptCompleted();
}

void ISRewardVideosProvider::OnClicked(const Placement&, const AdInfo&) {
  AdsProviderIS::RaiseRewardedVideoAdClicked(m_currentAdLocation);
}

// The reward may come before or after the close, and the attempt is paid once both are in. Reward
// first: the flag is set here and OnClosed pays. Close first: OnClosed starts the timer, and the
// reward cancels it and pays from here.
void ISRewardVideosProvider::OnRewarded(const Placement&, const AdInfo&) {
  // After the wait for it ended the attempt, a reward would pay the next video at its close.
  if (!m_isShowing) {
    Engine::Log::Warning("IronSource: a reward came after its video had ended as skipped; ignored");
    return;
  }
  m_isAdRewarded = true;
  // A running timer means the close came first and the wait is not over. While the video is still
  // open, only the flag is set.
  if (m_isAdClosed && m_skipAdTimer.running()) {
    m_skipAdTimer.Cancel();
    GiveReward();
  }
}

void ISRewardVideosProvider::OnClosed(const AdInfo&) {
  m_isAdClosed = true;
  if (m_isAdRewarded) {
    GiveReward();
    return;
  }
  // A close without a reward is not yet a skip: the reward has AD_REWARD_MAX_WAIT_TIME to arrive
  // before Skip ends the attempt.
  m_skipAdTimer.Start(AD_REWARD_MAX_WAIT_TIME, [this] { Skip(); });
}

// Ends the attempt without a reward. AdAttemptCompleted then clears m_isShowing, so a reward
// arriving later is logged and dropped.
void ISRewardVideosProvider::Skip() {
  AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
  AdsProviderIS::RaiseRewardedVideoAdSkipped();
  m_isAdRewarded = false;
  m_isAdClosed = false;
  m_skipAdTimer.Cancel();
  AdAttemptCompleted();
}

void ISRewardVideosProvider::GiveReward() {
  AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
  AdsProviderIS::RaiseRewardedVideoAdRewarded();
  // Both flags belong to the finished video. Left set, m_isAdRewarded would make the next video
  // pay at its close even if no reward came for it.
  m_isAdRewarded = false;
  m_isAdClosed = false;
  m_skipAdTimer.Cancel();
  AdAttemptCompleted();
}

void ISRewardVideosProvider::AdAttemptCompleted() {
  // Cleared before the reload, so from here on a reward is refused until the next ShowAd.
  m_isShowing = false;
  m_pending = std::make_shared<ISImpressionDataWrapper>();
  LoadAd();
}

void ISRewardVideosProvider::OnImpressionData(const Engine::Mediation::ImpressionData& data) {
  if (data.adUnit != AD_UNIT) return;
  // The same choice as for interstitials: the video last shown, even if it has closed and another
  // is loading.
  ISImpressionDataWrapper& wrapper = m_lastShown ? *m_lastShown : *m_pending;
  RecordPayment(wrapper, data, m_currentAdLocation, AdFormat::REWARD);
}

// Banners.

ISBannersProvider::ISBannersProvider(AdsProviderIS* adsProvider) : m_adsProvider(adsProvider) {
  Engine::Mediation::Callbacks& sdk = Sdk();
  sdk.bannerLoaded.Add(this, [this](const AdInfo& info) { OnLoaded(info); });
  sdk.bannerLoadFailed.Add(this, [this](const Error& error) { OnLoadFailed(error); });
  sdk.bannerClicked.Add(this, [](const AdInfo&) { AdsProviderIS::RaiseBannerAdClicked(); });
  sdk.bannerScreenPresented.Add(this, [](const AdInfo&) { AdsProviderIS::RaiseBannerAdScreenPresented(); });
  sdk.bannerScreenDismissed.Add(this, [](const AdInfo&) { AdsProviderIS::RaiseBannerAdScreenDismissed(); });
  sdk.bannerLeftApplication.Add(this, [](const AdInfo&) {});
  sdk.impressionDataReady.Add(this, [this](const Engine::Mediation::ImpressionData& data) { OnImpressionData(data); });
  // Calls the SDK directly, because LoadAd makes no request while ads are not enabled. The
  // preloaded banner is hidden on arrival unless ShowAds has come first.
  Engine::Mediation::Sdk().LoadBanner(m_bannerPosition);
}

ISBannersProvider::~ISBannersProvider() {
  Engine::Mediation::ISdk* installed = Engine::Mediation::InstalledSdk();
  if (!installed) return;
  Engine::Mediation::Callbacks& sdk = installed->callbacks();
  sdk.bannerLoaded.Remove(this);
  sdk.bannerLoadFailed.Remove(this);
  sdk.bannerClicked.Remove(this);
  sdk.bannerScreenPresented.Remove(this);
  sdk.bannerScreenDismissed.Remove(this);
  sdk.bannerLeftApplication.Remove(this);
  sdk.impressionDataReady.Remove(this);
}

void ISBannersProvider::ShowAds() {
  m_adsEnabled = true;
  // A wrapper means that a banner has loaded or been requested, so displaying is enough.
  if (m_pending) {
    Engine::Mediation::Sdk().DisplayBanner();
    return;
  }
  // Set ahead of the load so that OnLoaded leaves the banner visible: the player is meant to see
  // this one at once.
  m_firstTimeBannerLoaded = true;
  LoadAd();
}

void ISBannersProvider::LoadAd() {
  m_retry.Cancel();
  // A retry that fires after StopAds ends here, and the next request waits for ShowAds.
  if (!m_adsEnabled) return;
  m_pending = std::make_shared<ISImpressionDataWrapper>();
  Engine::Mediation::Sdk().LoadBanner(m_bannerPosition);
}

void ISBannersProvider::OnLoaded(const AdInfo& info) {
  if (!m_pending) m_pending = std::make_shared<ISImpressionDataWrapper>();
  // StartLoad is called on arrival and not in LoadAd, so a banner that loads without passing
  // through LoadAd, such as the constructor's, gets it before AdLoaded too.
  m_pending->StartLoad();
  m_pending->AdLoaded(info);
  m_retryAttempt = 0;
  // Hides a banner that arrives before anyone asked for it. Preload first: it is hidden here, and
  // ShowAds displays it later. ShowAds first, with no wrapper yet: the flag is already true and
  // the banner stays on screen.
  if (!m_firstTimeBannerLoaded) {
    m_firstTimeBannerLoaded = true;
    Engine::Mediation::Sdk().HideBanner();
  }
  AdsProviderIS::RaiseBannerAdLoaded();
}

void ISBannersProvider::OnLoadFailed(const Error& error) {
  ++m_retryAttempt;
  AdsProviderIS::RaiseBannerAdLoadFailed(error.ToString());
  m_retry.Start(ISRealTimeTimer::RetryDelaySeconds(m_retryAttempt), [this] { LoadAd(); });
}

void ISBannersProvider::StopAds() {
  // Stopping when not enabled does nothing, so a hidden preloaded banner survives it.
  if (!m_adsEnabled) return;
  m_adsEnabled = false;
  Engine::Mediation::Sdk().DestroyBanner();
  // Without a wrapper the next ShowAds loads anew instead of displaying the destroyed banner. With
  // the flag below false, a load that still arrives after the stop is hidden.
  m_pending.reset();
  m_firstTimeBannerLoaded = false;
}

// Changes visibility alone: the banner, its wrapper and m_adsEnabled are kept, unlike in StopAds.
void ISBannersProvider::SetBannersVisible(bool visible) {
  if (visible) {
    Engine::Mediation::Sdk().DisplayBanner();
  } else {
    Engine::Mediation::Sdk().HideBanner();
  }
}

void ISBannersProvider::SetBannerPosition(int32_t pos) {
  // 2 means bottom and any other number top, so 0, 1 and 7 all give top. The value is passed with
  // the next LoadBanner; nothing here moves a banner already loaded.
  m_bannerPosition = pos == 2 ? Engine::Mediation::BannerPosition::Bottom : Engine::Mediation::BannerPosition::Top;
}

void ISBannersProvider::OnImpressionData(const Engine::Mediation::ImpressionData& data) {
  if (data.adUnit != AD_UNIT) return;
  // A payment can find no wrapper, for instance after StopAds, so one is made for it. Banners keep
  // no last-shown wrapper and no placement, which is why the current wrapper is filled from the
  // payment data and no location is set.
  if (!m_pending) m_pending = std::make_shared<ISImpressionDataWrapper>();
  m_pending->StartLoad();
  m_pending->AdLoaded(data);
  AdsProviderIS::SendCustomImpressionData(m_pending.get(), "paid", true);
  if (std::optional<CoreMediatorImpressionData> record = AdsProviderIS::RecordOf(m_pending.get(), AdFormat::BANNER)) {
    AdEvents::SendMediatorRevenuePaidEvent(*record);
  }
}

}  // namespace ZQAds::Ads
