// The four systems' format-specific parts.
#include <exception>
#include <utility>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "ads/AdEvents.h"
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

// The member-function pointer is a template argument, so each format names its own deal call and
// shares this loop. A null waterfall, as before initialisation, is simply skipped.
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
  // Created once and kept, so a repeated Initialise does not throw away the manager's cool-down
  // state.
  if (!m_adsCoolDownManager) m_adsCoolDownManager = std::make_unique<AdsCoolDownManager>();
  if (m_subscribed) return;
  m_subscribed = true;
  // A load failure is not an outcome of any request: a request waits for its own ad's show.
  AdsProviderBase::OnInterstitialAdShowFailedEvent.Add(this, [this](const std::string&) {
    // A show failure with no request waiting is dropped entirely, including the failed-show event.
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
  // This is a query on the cool-down rules only, asked with zero revenue and as if a provider were
  // ready. A true result does not promise an ad: TryToShowInterstitial also checks real readiness,
  // the showing flag and any pending request.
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
  // Worked out before the gate, which takes both readiness and revenue. A ready ad whose record
  // has Revenue 0.02 passes 0.02; a missing record or an empty Revenue passes 0.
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
    // Set before the show call, because an outcome delivered inside it goes through
    // CallInterstitialCallback, which does nothing unless a request is pending.
    m_requestPending = true;
    ShowInterstitialAd("");
    return;
  }
  std::string cause = m_adsEnabled ? gate.rejectionCause : "ADS_NOT_ENABLED";
  // An ad on screen or a pending request overrides the other causes: with ads disabled while one
  // is still showing, the event says AD_SHOWING_ALREADY, not ADS_NOT_ENABLED.
  if (IsAdShowing() || m_requestPending) cause = "AD_SHOWING_ALREADY";
  ZQCore::Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(AD_UNIT_TYPE_INTERSTITIAL, cause, "", ""));
  // The refused caller is answered directly, leaving a pending request's stored callback alone.
  Answer(onFinish);
}

void AdSystemInterstitials::ShowInterstitialAd(std::string systemCause) {
  std::string mediationCause;
  if (TryShowProviderAd(mediationCause)) return;
  // The gate has already passed by now, so the system cause arrives empty and the reason sits in
  // the mediation cause.
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AD_UNIT_TYPE_INTERSTITIAL, systemCause, mediationCause, ""));
  // Nothing was shown: the request ends now, and the flag stays as it was.
  std::function<void()> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback);
}

bool AdSystemInterstitials::TryShowProviderAd(std::string& mediationCause) {
  // Held locally because an outcome inside the show call may run the game's callback, and a new
  // request from there can replace m_currentProviderInUse.
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (!provider || !provider->IsInterstitialReady()) {
    mediationCause = "NO_FILL";
    return false;
  }
  // Set first: an outcome delivered inside the show call clears it again.
  SetIsAdShowing(true);
  // Read now and captured by value, so the SHOWN event reports the index the ad had when it was
  // handed over, even if the provider changes later.
  const int index = provider->GetWaterfallIndex();
  provider->ShowInterstitial(m_currentAdLocation,
                             [this, index] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, index); });
  return true;
}

void AdSystemInterstitials::AdFinishedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::CLOSED, isXPromoAd, 0);
  // A simulated ad gets its CLOSED analytics event but neither raises the watched count nor ends
  // the request.
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  using ZQCore::SaveData::BucketUseStats;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  // The count is kept in the save data and starts from 0 when absent: the first finished ad stores
  // 1, and a stored 4 becomes 5.
  core.SetInt(BucketUseStats::INTERSTITIALS_WATCHED, core.GetInt(BucketUseStats::INTERSTITIALS_WATCHED, 0) + 1);
  AdEvents::SendInterstitialAdShownEvent(m_currentAdLocation);
  AdEvents::SendAdShownEvent(m_currentAdLocation);
  // Left until last because the callback may start another request and overwrite
  // m_currentAdLocation, which the two events above still need.
  CallInterstitialCallback();
}

void AdSystemInterstitials::CallInterstitialCallback() {
  if (!m_requestPending) return;
  // Both the flag and m_requestPending are down before the callback runs. TryToShowInterstitial
  // refuses while either is set, so a request made from inside the callback would otherwise be
  // turned away.
  SetIsAdShowing(false);
  std::function<void()> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback);
}

void AdSystemInterstitials::Answer(const std::function<void()>& callback) {
  if (!callback) return;
  // An exception from the game ends here and is logged, so it cannot travel back into the provider
  // event that delivered the outcome.
  try {
    callback();
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("Interstitials: the game's callback threw: ") + error.what());
  } catch (...) {
    Engine::Log::Error("Interstitials: the game's callback threw");
  }
}

int AdSystemInterstitials::GetWaterfallIndex() const {
  // The value -1 means that no provider is selected.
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
  // With no provider or no impression record the schema goes out without an id set here.
  if (!m_currentProviderInUse) return;
  if (auto record = m_currentProviderInUse->GetCoreInterstitialImpressionData()) {
    schema.SetAdUniqueID(record->AdUnitIdentifier);
  }
}

}  // namespace ZQAds::Ads
