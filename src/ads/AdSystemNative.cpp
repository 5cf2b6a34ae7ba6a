/*
 * Connects native-ad requests to the provider waterfall and turns the providers' events into
 * callbacks, analytics and reloads. A show request stores its callback and location, hands the
 * view to the current provider, and waits for the finished or load-failed event to run
 * CallAdCallback. Loading is a separate loop: LoadNative asks the winning provider to load, and a
 * missing provider, a failed load or a switch-off leads to ScheduleLoadNative, whose coroutine
 * calls LoadNative again.
 */
#include "ads/AdSystemNative.h"

#include <exception>
#include <utility>

#include "ads/AdEvents.h"
#include "analytics/AdSchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Log.h"
#include "settings/AdSettingsRecords.h"

namespace ZQAds::Ads {

// Natives.

void AdSystemNative::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  // A repeated Initialise refreshes the providers and the delegate but must not add the event
  // handlers a second time.
  if (m_subscribed) return;
  m_subscribed = true;
  // A failed load also ends a waiting show request. With no callback stored CallAdCallback does
  // nothing, yet the failure event and the reload still follow.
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
  // The waiting coroutine holds a raw pointer to this system, so it has to be stopped before the
  // object goes away.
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
  // Without a winner the attempt repeats every LOAD_DELAY (3 seconds) until one appears. Without a
  // waterfall nothing is scheduled.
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
  // With no runner the handle stays idle, so a later call can still schedule the load.
  if (!runner) return;
  m_scheduledLoad = runner->Run(LoadNativeLater(this));
}

Engine::Routine AdSystemNative::LoadNativeLater(AdSystemNative* system) {
  co_await Engine::WaitSecondsRealtime(LOAD_DELAY);
  // Cleared before LoadNative, which may need to schedule the next wait. A handle still counted as
  // running would make ScheduleLoadNative return early and end the retries.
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
  // The last two fields are the mediation and cross-promotion causes. This system never tries
  // cross-promotion, hence the fixed text.
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AD_UNIT_TYPE_NATIVE, "", "NO_FILL", "XPROMO_NOT_ENABLED"));
  // Nothing will show: the request ends now.
  CallAdCallback();
}

void AdSystemNative::CallAdCallback() {
  // The member is emptied before the call, so a callback that requests another ad can store a new
  // one without it being wiped afterwards.
  std::function<void()> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  if (!callback) return;
  // An exception stops here, so the event handlers still reach the steps after the callback, such
  // as scheduling the reload.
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

void AdSystemNative::DealProviderAd() { DealAllProviders<&AdsProviderBase::DealNatives>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemNative::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdNativeSchema>(GetMediatorName(isXPromoAd));
}

}  // namespace ZQAds::Ads
