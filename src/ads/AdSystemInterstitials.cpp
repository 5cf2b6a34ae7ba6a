/*
 * Takes an interstitial request from the gate to a single answer, driven by the events of the
 * mediation providers and of cross-promotion. TryToShowInterstitial stores the request,
 * ShowInterstitialAd tries the sources, and the finish, failure, popup and no-fill paths meet in
 * CallInterstitialCallback. m_requestPending tells whether a request is open, and m_showingSource
 * tells whose outcome may end it, so events that belong to neither are ignored. Initialise must
 * come first, since it creates the gate and subscribes the handlers.
 */
#include "ads/AdSystemInterstitials.h"

#include <exception>
#include <utility>

#include "ads/AdBreakPopup.h"
#include "ads/AdEvents.h"
#include "ads/ClearInterstitialPopUp.h"
#include "analytics/AdSchemas.h"
#include "analytics/FirebaseAdsTracker.h"
#include "core/events/CoreEvents.h"
#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "frontend/GameCoreEvents.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoManager.h"

namespace ZQAds::Ads {

namespace {

std::shared_ptr<ZQGameSettings::GameSettings::AdSettings> CurrentAdSettings() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->adSettings : nullptr;
}

void QueueNoFill(const std::string& systemCause, const std::string& mediationCause, const std::string& xPromoCause) {
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AdSystemInterstitials::AD_UNIT_TYPE_INTERSTITIAL, systemCause, mediationCause, xPromoCause));
}

}  // namespace

// The step captures a weak copy of the life token, so a run after this system is gone does
// nothing.
AdSystemInterstitials::AdSystemInterstitials() : AdSystemBase("Interstitials") {
  const std::weak_ptr<int> alive = m_lifeToken;
  m_splashStep = ZQCore::EventsQueue::Event(this, [this, alive] {
    if (!alive.expired()) TryShowSplashAd();
  });
}

// May be called again: the providers are added and the delegate is replaced, but the gate with its
// state is kept and the handlers are subscribed only once.
void AdSystemInterstitials::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                       IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (!m_adsCoolDownManager) m_adsCoolDownManager = std::make_unique<AdsCoolDownManager>();
  if (m_subscribed) return;
  m_subscribed = true;
  ZQGameCore::GameCoreEvents::GameStageStarted.Add(this, [this] { OnGameStageStarted(); });
  m_eventsQueue = EventsQueue();
  if (m_eventsQueue) m_eventsQueue->Subscribe(m_splashStep, SPLASH_INTERSTITIAL_PRIORITY);

  // TryShowSplashAd takes its step out of the queue after each run. An ad that becomes ready later
  // puts it back, which gives the splash another chance while none has been attempted.
  AdsProviderBase::OnInterstitialAdReadyEvent.Add(this, [this] {
    if (m_eventsQueue) m_eventsQueue->Subscribe(m_splashStep, SPLASH_INTERSTITIAL_PRIORITY);
  });
  // A load failure is not the outcome of any request: a request waits for its own ad's show.
  AdsProviderBase::OnInterstitialAdShowFailedEvent.Add(this, [this](const std::string&) {
    AdShowFailed(Source::Provider);
  });
  AdsProviderBase::OnInterstitialAdClickedEvent.Add(
      this, [this](const std::string&) { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnInterstitialAdStartedEvent.Add(this, [this](const CoreAdImpressionData&) { OnAdStarted(); });
  AdsProviderBase::OnInterstitialAdFinishedEvent.Add(
      this, [this](const std::optional<std::string>&) { AdFinishedEvent(false); });

  using ZQXPromo::XPromoEvents;
  // In simulation mode nothing covers the screen, so neither a start nor a show failure is passed
  // on.
  XPromoEvents::OnInterstitialAdStartedEvent.Add(this, [this](const XPromoEvents::Info&) {
    if (!IsXPromoSimulationMode()) OnAdStarted();
  });
  XPromoEvents::OnInterstitialAdFinishedEvent.Add(this, [this](const XPromoEvents::Info&) { AdFinishedEvent(true); });
  XPromoEvents::OnInterstitialAdShowFailedEvent.Add(this, [this](const std::string&) {
    if (!IsXPromoSimulationMode()) AdShowFailed(Source::XPromo);
  });
  XPromoEvents::OnInterstitialAdClickedEvent.Add(
      this, [this](const XPromoEvents::Info&) { SendCorvaneAdEvent(AdInteraction::CLICKED, true, 0); });
  ZQCore::Events::CoreEvents::PopupClosed.Add(this, [this](ZQCore::PopUpBase* popup) { OnPopupClosed(popup); });
}

// The token goes first, so that a callback arriving during the teardown already finds it expired.
AdSystemInterstitials::~AdSystemInterstitials() {
  m_lifeToken.reset();
  if (m_clearPopUpRoutine.running() && ZQCore::Utils::CoroutineHelper::Exist()) {
    ZQCore::Utils::CoroutineHelper::Instance()->Stop(m_clearPopUpRoutine);
  }
  if (!m_subscribed) return;
  // The boot queue outlives the ads manager; a step still queued must not outlive this system.
  if (m_eventsQueue) m_eventsQueue->Unsubscribe(m_splashStep);
  ZQGameCore::GameCoreEvents::GameStageStarted.Remove(this);
  AdsProviderBase::OnInterstitialAdReadyEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdShowFailedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdClickedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdStartedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdFinishedEvent.Remove(this);
  using ZQXPromo::XPromoEvents;
  XPromoEvents::OnInterstitialAdStartedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdFinishedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdShowFailedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdClickedEvent.Remove(this);
  ZQCore::Events::CoreEvents::PopupClosed.Remove(this);
}

// Null while the core is not registered; the result is kept in m_eventsQueue, and its users test
// it.
ZQCore::EventsQueue* AdSystemInterstitials::EventsQueue() const {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Core)) return nullptr;
  return ZQCore::Umbrella::Core().EventsQueue();
}

UI::ClearInterstitialPopUp* AdSystemInterstitials::clearPopUp() const { return m_clearInterstitialPopUp.Get(); }
UI::AdBreakPopup* AdSystemInterstitials::adBreakPopup() const { return m_adBreakPopup.Get(); }

// The flag is never lowered again, so one event is enough and the handler removes itself. From
// here on CanShowSplashAd refuses.
void AdSystemInterstitials::OnGameStageStarted() {
  m_isGameStarted = true;
  ZQGameCore::GameCoreEvents::GameStageStarted.Remove(this);
}

// Asks the gate without opening a request: revenue counts as 0 and the provider as ready, and
// neither assumption is checked here.
bool AdSystemInterstitials::CanShowInterstitial(const std::string& location, bool skipCoolDown) {
  if (!m_adsEnabled || !m_adsCoolDownManager) return false;
  return m_adsCoolDownManager->CanShowInterstitialAtLocation(location, m_showConsecutiveAd, 0, false, skipCoolDown)
      .passed;
}

// Either opens a request and keeps its callback, or reports a no-fill and answers at once. A
// refused call leaves the stored callback, location and provider of a pending request untouched.
void AdSystemInterstitials::TryToShowInterstitial(const std::string& location, std::function<void()> onFinish,
                                                  bool skipCoolDown) {
  std::shared_ptr<AdsProviderBase> provider =
      m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
  const bool providerReady = provider && provider->IsInterstitialReady();
  const bool xPromoReady = m_xPromoManager && m_xPromoManager->IsInterstitialAdAvailable();
  double revenue = 0;
  if (providerReady) {
    if (auto record = provider->GetCoreInterstitialImpressionData()) revenue = record->Revenue.value_or(0);
  }
  // With ads off the gate is not asked.
  CoolDownCheck gate;
  if (m_adsEnabled && m_adsCoolDownManager) {
    gate = m_adsCoolDownManager->CanShowInterstitialAtLocation(location, m_showConsecutiveAd, revenue, !providerReady,
                                                               skipCoolDown);
  }
  // Both tests are needed: the shared flag also covers another system's ad, while m_requestPending
  // covers the time when the ad-break popup is open and the flag is still down.
  const bool busy = IsAdShowing() || m_requestPending;
  // A pending request keeps its provider and location for its own reports.
  if (!m_requestPending) m_currentProviderInUse = provider;
  if (m_adsEnabled && gate.passed && !busy) {
    m_currentAdLocation = location;
    m_adCallback = std::move(onFinish);
    // Set before the popup or a source is tried, because their handlers ignore outcomes while no
    // request is pending.
    m_requestPending = true;
    if (CanShowAdBreakPopup(gate.canShowAdBreakPopup, providerReady, xPromoReady, m_xPromoManager) &&
        ShowAdBreakPopup()) {
      return;
    }
    ShowInterstitialAd("", "", "");
    return;
  }
  // Being busy outranks the other causes: with ads disabled and an ad on screen the report says
  // AD_SHOWING_ALREADY, not ADS_NOT_ENABLED.
  std::string cause = m_adsEnabled ? gate.rejectionCause : "ADS_NOT_ENABLED";
  if (busy) cause = "AD_SHOWING_ALREADY";
  QueueNoFill(cause, "", "");
  Answer(onFinish);
}

// The popup announces an ad, so a source must be likely to follow. With no provider ready, a ready
// cross-promotion ad counts only if no-fill use is allowed, since the fallback would otherwise
// turn it down.
bool AdSystemInterstitials::CanShowAdBreakPopup(bool adBreakFlag, bool providerReady, bool xPromoReady,
                                                const ZQXPromo::XPromoManager* xPromo) {
  return adBreakFlag && (providerReady || (xPromoReady && xPromo && xPromo->IsInterstitialNoFillAllowed()));
}

bool AdSystemInterstitials::ShowAdBreakPopup() {
  const std::string path = m_delegate ? m_delegate->GetAdBreakPopup() : std::string();
  if (path.empty()) return false;
  // Each popup gets its own number, so a late callback from an earlier popup cannot end a newer
  // request.
  const uint64_t serial = ++m_adBreakSerial;
  const std::weak_ptr<int> alive = m_lifeToken;
  UI::AdBreakPopup* popup = ZQCore::PopUpBase::ShowPopup<UI::AdBreakPopup>(path, [this, alive, serial] {
    if (!alive.expired()) ClearAdBreakPopup(serial);
  });
  if (!popup) return false;
  // The reference is used to reach the popup, the raw pointer to recognise it in OnPopupClosed and
  // to tell that it has not been cleared yet.
  m_adBreakPopup = popup;
  m_adBreakPopupIdentity = popup;
  m_adBreakChoiceMade = false;
  // Each hands control back once: the popup's first choice counts, and only for its own request.
  auto choose = [this, alive, serial]() {
    if (alive.expired() || serial != m_adBreakSerial || m_adBreakChoiceMade || !m_requestPending) return false;
    m_adBreakChoiceMade = true;
    return true;
  };
  popup->Initialize(
      [this, choose] {
        if (choose()) ShowInterstitialAd("", "", "");
      },
      [this, choose] {
        if (choose()) CallInterstitialCallback();
      });
  return true;
}

// Both the popup's own closed callback and the PopupClosed event lead here. Whichever comes first
// clears the identity, so the second returns at the top. After a choice was made, only the popup
// is dropped and the request goes on.
void AdSystemInterstitials::ClearAdBreakPopup(uint64_t popupSerial) {
  if (popupSerial != m_adBreakSerial || !m_adBreakPopupIdentity) return;
  if (UI::AdBreakPopup* popup = m_adBreakPopup.Get()) Engine::Object::Destroy(popup->gameObject());
  m_adBreakPopup = nullptr;
  m_adBreakPopupIdentity = nullptr;
  // Closed or destroyed without a choice: nothing will show, so the request ends here.
  if (!m_adBreakChoiceMade) {
    m_adBreakChoiceMade = true;
    CallInterstitialCallback();
  }
}

// The event reports other popups too. The null test matters because the identity is null when no
// ad-break popup is open, and two nulls would compare equal.
void AdSystemInterstitials::OnPopupClosed(ZQCore::PopUpBase* popup) {
  if (popup && popup == m_adBreakPopupIdentity) ClearAdBreakPopup(m_adBreakSerial);
}

void AdSystemInterstitials::ShowInterstitialAd(std::string systemCause, std::string mediationCause,
                                               std::string xPromoCause) {
  // Only a request with a callback gets the clear popup, so the splash ad, which has none, goes
  // without. The routine starts before the sources are tried: if a show call ends the request at
  // once, RemoveClearPopUp can still stop it.
  if (m_adCallback && !m_clearPopUpRoutine.running()) {
    if (ZQCore::Utils::CoroutineHelper* helper = ZQCore::Utils::CoroutineHelper::Instance()) {
      m_clearPopUpRoutine = helper->Run(ShowClearPopUpAfterWait(this, m_lifeToken));
    }
  }
  // Drawn before any show call, because AdFinishedEvent reads the result and may run inside that
  // call.
  CheckProbabilityForConsecutiveAd();
  if (TryShowXPromoAd(false, xPromoCause)) return;
  if (TryShowProviderAd(mediationCause)) return;
  if (TryShowXPromoAd(true, xPromoCause)) return;
  QueueNoFill(systemCause, mediationCause, xPromoCause);
  // Nothing was shown: the request ends now, with no clear popup to wait for.
  CallInterstitialCallback();
}

// True means that a real ad was asked for and its outcome will arrive as an event; false lets the
// caller try the next source. The first pass (noFill false) needs the creative to beat the
// provider's bid, the last pass needs permission for no-fill use.
bool AdSystemInterstitials::TryShowXPromoAd(bool noFill, std::string& xPromoCause) {
  if (!XPromoCanServe(&ZQXPromo::XPromoManager::IsInterstitialAdAvailable, xPromoCause)) return false;
  ZQXPromo::XPromoManager* xPromo = m_xPromoManager;
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  std::string adUniqueId;
  bool providerNoFill = false;
  if (noFill) {
    if (!xPromo->IsInterstitialNoFillAllowed()) {
      xPromoCause = "XPROMO_NO_FILL_IS_NOT_ALLOWED";
      return false;
    }
    adUniqueId = GenerateUniqueAdId("XPromoIntNoFill");
    providerNoFill = true;
  } else {
    // Losing to the provider is no failure, so no cause is written.
    if (!xPromo->CanDisplayInterstitialAd(provider.get())) return false;
    // The creative takes over the ad unit identifier of the provider's ad it displaces; without
    // impression data an id is generated.
    std::optional<CoreMediatorImpressionData> record;
    if (provider) record = provider->GetCoreInterstitialImpressionData();
    adUniqueId = record ? record->AdUnitIdentifier : GenerateUniqueAdId("XPromoInt");
  }
  // Captured by value for the SHOWN report, so that report does not depend on which provider is
  // current when the callback runs. Without a provider it is -1.
  const int index = provider ? provider->GetWaterfallIndex() : -1;
  // Set first: an outcome delivered inside the show call ends the request.
  SetIsAdShowing(true);
  m_showingSource = Source::XPromo;
  xPromo->ShowInterstitialAd(adUniqueId, m_currentAdLocation, provider.get(), providerNoFill,
                             [this, index] { SendCorvaneAdEvent(AdInteraction::SHOWN, true, index); });
  if (!IsXPromoSimulationMode()) return true;
  // Simulated: nothing is on screen, and the next source is tried.
  if (m_showingSource == Source::XPromo) {
    m_showingSource = Source::None;
    SetIsAdShowing(false);
  }
  return false;
}

// True only says that the show call was made. If the show fails later, AdShowFailed ends the
// request and the no-fill cross-promotion is not tried.
bool AdSystemInterstitials::TryShowProviderAd(std::string& mediationCause) {
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (!provider || !provider->IsInterstitialReady()) {
    mediationCause = "NO_FILL";
    return false;
  }
  // Set first: an outcome delivered inside the show call ends the request.
  SetIsAdShowing(true);
  m_showingSource = Source::Provider;
  const int index = provider->GetWaterfallIndex();
  provider->ShowInterstitial(m_currentAdLocation,
                             [this, index] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, index); });
  return true;
}

// The game's callback runs first, the failure event goes out after it.
void AdSystemInterstitials::AdShowFailed(Source source) {
  // Only the failure of the ad this system shows ends its request.
  if (!m_requestPending || m_showingSource != source) return;
  CallInterstitialCallback();
  AdEvents::SendAdFailedShowEvent();
}

// A simulated cross-promotion close is only reported. A real one must match the pending request
// and its source; it is then counted and announced before the request ends or a second ad is asked
// for.
void AdSystemInterstitials::AdFinishedEvent(bool isXPromoAd) {
  if (isXPromoAd && IsXPromoSimulationMode()) {
    SendCorvaneAdEvent(AdInteraction::CLOSED, true, 0);
    return;
  }
  if (!m_requestPending || m_showingSource != (isXPromoAd ? Source::XPromo : Source::Provider)) return;
  SendCorvaneAdEvent(AdInteraction::CLOSED, isXPromoAd, 0);
  if (!isXPromoAd) ZQCore::Firebase::FirebaseAdsTracker::FirebaseAdWatchedEvent();
  using ZQCore::SaveData::BucketUseStats;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetInt(BucketUseStats::INTERSTITIALS_WATCHED, core.GetInt(BucketUseStats::INTERSTITIALS_WATCHED, 0) + 1);
  AdEvents::SendInterstitialAdShownEvent(m_currentAdLocation);
  AdEvents::SendAdShownEvent(m_currentAdLocation);
  if (!m_showConsecutiveAd) {
    CallInterstitialCallback();
    return;
  }
  // The first ad has closed: the second request is judged as a consecutive ad and ends in the same
  // callback.
  std::function<void()> callback = std::exchange(m_adCallback, nullptr);
  // The first request has to be fully released here, or TryToShowInterstitial would find it busy
  // and refuse the second with AD_SHOWING_ALREADY. If the gate refuses the second ad, the callback
  // is answered right away, so the game still gets its one answer.
  m_requestPending = false;
  RemoveClearPopUp();
  m_showingSource = Source::None;
  SetIsAdShowing(false);
  const std::string location = m_currentAdLocation;
  TryToShowInterstitial(location, std::move(callback), false);
  m_showConsecutiveAd = false;
}

// Static, with the token taken by value, so the coroutine frame owns its copy and can test it
// without touching the system. An empty path ends the routine before the wait.
Engine::Routine AdSystemInterstitials::ShowClearPopUpAfterWait(AdSystemInterstitials* self, std::weak_ptr<int> alive) {
  const std::string path = self->m_delegate ? self->m_delegate->GetInterstitialClearPrefab() : std::string();
  if (path.empty()) co_return;
  co_await Engine::WaitSecondsRealtime(INTERSTITIAL_CLEAR_POP_UP_WAIT_TIME);
  // The system may have been destroyed during the wait, so this test must come before any further
  // use of self.
  if (alive.expired()) co_return;
  // The handle is dropped before the popup opens; from then on RemoveClearPopUp has a popup to
  // destroy, not a routine to stop.
  self->m_clearPopUpRoutine = {};
  UI::ClearInterstitialPopUp* popup = ZQCore::PopUpBase::ShowPopup<UI::ClearInterstitialPopUp>(path, [self, alive] {
    if (!alive.expired()) self->ClearInterstitialAd();
  });
  self->m_clearInterstitialPopUp = popup;
}

// Covers both stages: a routine still waiting is stopped, and a popup already open is destroyed.
// With neither it does nothing, so the paths that end a request can call it freely.
void AdSystemInterstitials::RemoveClearPopUp() {
  if (m_clearPopUpRoutine.running()) {
    if (ZQCore::Utils::CoroutineHelper* helper = ZQCore::Utils::CoroutineHelper::Instance()) {
      helper->Stop(m_clearPopUpRoutine);
    }
  }
  m_clearPopUpRoutine = {};
  // Removed, not closed: its closed callback must not run.
  if (UI::ClearInterstitialPopUp* popup = m_clearInterstitialPopUp.Get()) Engine::Object::Destroy(popup->gameObject());
  m_clearInterstitialPopUp = nullptr;
}

void AdSystemInterstitials::ClearInterstitialAd() {
  m_clearInterstitialPopUp = nullptr;  // it is closing itself
  // Held locally because the callback may start a new request, which replaces
  // m_currentProviderInUse.
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  CallInterstitialCallback();
  if (provider) provider->ClearInterstitial();
}

// The state is reset before the callback runs, so the game may ask for another interstitial from
// inside it. Since m_requestPending drops first, a second outcome for the same request returns at
// the top.
void AdSystemInterstitials::CallInterstitialCallback() {
  if (!m_requestPending) return;
  m_requestPending = false;
  // A request that ends at the ad-break popup has no source yet, so the shared flag, which may
  // belong to another system's ad, is left alone.
  if (m_showingSource != Source::None) {
    m_showingSource = Source::None;
    SetIsAdShowing(false);
  }
  RemoveClearPopUp();
  m_showConsecutiveAd = false;
  // The field is emptied before the call; a new request made in the callback can then store its
  // own without being overwritten.
  std::function<void()> callback = std::exchange(m_adCallback, nullptr);
  Answer(callback);
}

// Exceptions stop here and are logged, so a throwing game callback cannot break off the event
// handler or popup code that ended the request. An empty callback is allowed.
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

// With startShowingAfterBoots 3 and showEveryXBoots 2, boot 2 is too early, boot 3 leaves a
// remainder of 1, and boot 4 passes. Only a ready mediation provider counts here; cross-promotion
// alone does not open the splash.
bool AdSystemInterstitials::CanShowSplashAd() {
  if (m_isSplashAdShowAttempted) return false;
  const auto adSettings = CurrentAdSettings();
  if (!adSettings || !adSettings->splashInterstitialSettings) return false;
  const auto& splash = *adSettings->splashInterstitialSettings;
  // Also keeps the remainder below from dividing by zero.
  if (splash.showEveryXBoots <= 0 || splash.startShowingAfterBoots <= 0) return false;
  ZQCore::Services::IUseStatsManager* stats = ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Core)
                                                  ? ZQCore::Umbrella::Core().GetUseStats()
                                                  : nullptr;
  // Without statistics the count is 0, which is below the smallest allowed start of 1, so no
  // splash is shown.
  const int boots = stats ? stats->GetNumberOfBoots() : 0;
  if (boots < splash.startShowingAfterBoots || boots % splash.showEveryXBoots != 0) return false;
  if (!CanShowInterstitial(SPLASH_INTERSTITIAL_LOCATION, true)) return false;
  const std::shared_ptr<AdsProviderBase> provider =
      m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
  if (!provider || !provider->IsInterstitialReady()) return false;
  return !m_isGameStarted && !IsAdShowing();
}

void AdSystemInterstitials::TryShowSplashAd() {
  if (CanShowSplashAd()) {
    // Marked before the request, so a splash that then fails to show is not tried again.
    m_isSplashAdShowAttempted = true;
    TryToShowInterstitial(SPLASH_INTERSTITIAL_LOCATION, nullptr, true);
  }
  // Runs whether or not an ad was requested, so the step does not stay in the queue.
  if (m_eventsQueue) m_eventsQueue->Unsubscribe(m_splashStep);
}

// With the flag already up no draw is made, so the second ad of a pair keeps the value that
// AdFinishedEvent passed on.
void AdSystemInterstitials::CheckProbabilityForConsecutiveAd() {
  const auto adSettings = CurrentAdSettings();
  if (!adSettings || !adSettings->enableDoubleIntSystem || m_showConsecutiveAd) return;
  const float draw = Engine::Random::value();
  // A containing entry counts here (the gate's lookups use exact names); the first one wins.
  if (adSettings->interstitialLocationSettings) {
    for (const auto& entry : *adSettings->interstitialLocationSettings) {
      // The entry's name must contain the current location, not the reverse: entry
      // "level_end_bonus" matches location "level_end".
      if (!entry || entry->location.find(m_currentAdLocation) == std::string::npos) continue;
      // With a probability of 0.25 a draw of 0.1 asks for a second ad and a draw of 0.25 does not.
      // A lost draw ends the search too; later matching entries are not consulted.
      m_showConsecutiveAd = draw < entry->probability;
      return;
    }
  }
  m_showConsecutiveAd = false;
}

int AdSystemInterstitials::GetWaterfallIndex() const {
  return m_currentProviderInUse ? m_currentProviderInUse->GetWaterfallIndex() : -1;
}

std::optional<std::vector<std::string>> AdSystemInterstitials::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.interstitial;
}

// Goes over the whole waterfall, so providers added by an earlier Initialise are dealt again.
void AdSystemInterstitials::DealProviderAd() {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DealInterstial();
}

std::shared_ptr<AdSystemBase::AdSchema> AdSystemInterstitials::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdInterstitialSchema>(GetMediatorName(isXPromoAd),
                                                                       m_currentAdLocation);
}

// For cross-promotion the id is the one the manager reports as displaying at the time of the
// event. A provider ad uses its impression record; without one the schema's id is left as it was.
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

}  // namespace ZQAds::Ads
