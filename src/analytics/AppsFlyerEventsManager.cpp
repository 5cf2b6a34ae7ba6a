/*
 * Turns game progress, ads, ad revenue and play time into events for the attribution SDK. Handlers
 * and a coroutine feed SendAppsFlyerEvent, which consults the settings, fills a numbered name and
 * drops one already sent before the SDK and the in-game hub get it. CountActivePlay advances
 * m_gameplayTime, while ResetWhenIdle and a pause set it back to zero. A paid impression can take
 * two paths, counting towards cent thresholds and going to the SDK's revenue log.
 */
#include "analytics/AppsFlyerEventsManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ads/AdEvents.h"
#include "ads/AdsProviderBase.h"
#include "analytics/AppsFlyerEvents.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/AttributionSdk.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "frontend/GameCoreEvents.h"
#include "settings/GameSettings.h"

namespace ZQAttribution::Attribution {

using ZQCore::Umbrella;
using Parameters = std::map<std::string, std::string>;
using Settings = ZQGameSettings::GameSettings::GameSettings;

namespace {

std::shared_ptr<Settings::AppsFlyerAttributionSettings> AttributionSettings() {
  std::shared_ptr<Settings> settings = Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->appsFlyerAttributionSettings : nullptr;
}

// Looks up the name as configured, placeholder included, so callers pass the template and not the
// filled name. The first match wins, and null keeps SendAppsFlyerEvent from sending.
std::shared_ptr<ZQGameSettings::GameSettings::CustomEventSettings> EventSettings(const std::string& eventName) {
  std::shared_ptr<Settings::AppsFlyerAttributionSettings> settings = AttributionSettings();
  if (!settings || !settings->customEventSettings) return nullptr;
  for (const auto& entry : *settings->customEventSettings) {
    if (entry && entry->eventName == eventName) return entry;
  }
  return nullptr;
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a signed char can give.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The SDK's value for the mediator: the first network whose name contains it, ignoring case.
int MediationNetwork(const std::string& mediatorName) {
  // An empty string is found at position 0 of any text, so an empty mediator name takes the first
  // network listed.
  const std::string wanted = Lower(mediatorName);
  for (const auto& network : Engine::AttributionSdk::Sdk().MediationNetworks()) {
    if (Lower(network.name).find(wanted) != std::string::npos) return network.value;
  }
  return 2;
}

}  // namespace

AppsFlyerEventsManager::AppsFlyerEventsManager() {
  using ZQAds::Ads::AdsProviderBase;
  ZQGameCore::GameCoreEvents::LevelCompleted.Add(this, [this] { OnLevelCompleted(); });
  AdsProviderBase::OnInterstitialAdShowSucceededEvent.Add(this, [this] { OnInterstitialShown(); });
  AdsProviderBase::OnInterstitialAdClickedEvent.Add(this, [this](const std::string&) { OnInterstitialClicked(); });
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Add(
      this, [this](const ZQAds::Ads::CoreAdImpressionData&) { OnRewardedVideoStarted(); });
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Add(this, [this](const std::string&) { OnRewardedVideoClicked(); });
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Add(this, [this](const ZQAds::Ads::CoreMediatorImpressionData& data) {
    OnMediatorRevenuePaid(ToPaidImpression(data));
  });
  if (ZQCore::Utils::CoroutineHelper* helper = ZQCore::Utils::CoroutineHelper::Instance()) {
    // Both routines keep a raw pointer to this object, so the destructor has to stop them. With no
    // helper neither runs, and play time stays uncounted.
    m_minutesRoutine = helper->Run(CountActivePlay(this));
    m_idleRoutine = helper->Run(ResetWhenIdle(this));
  }
}

AppsFlyerEventsManager::~AppsFlyerEventsManager() {
  using ZQAds::Ads::AdsProviderBase;
  // The handlers capture this, so a subscription added in the constructor needs its matching
  // removal here.
  ZQGameCore::GameCoreEvents::LevelCompleted.Remove(this);
  AdsProviderBase::OnInterstitialAdShowSucceededEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdClickedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Remove(this);
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Remove(this);
  if (ZQCore::Utils::CoroutineHelper::Exist()) {
    ZQCore::Utils::CoroutineHelper* helper = ZQCore::Utils::CoroutineHelper::Instance();
    if (helper && m_minutesRoutine.running()) helper->Stop(m_minutesRoutine);
    if (helper && m_idleRoutine.running()) helper->Stop(m_idleRoutine);
  }
}

AppsFlyerEventsManager::PaidImpression AppsFlyerEventsManager::ToPaidImpression(
    const ZQAds::Ads::CoreMediatorImpressionData& impressionData) {
  using ZQAds::Ads::AdFormat;
  // An absent format stays None and an unlisted one becomes Other; OnMediatorRevenuePaid counts
  // neither towards the thresholds.
  ImpressionFormat format = ImpressionFormat::None;
  if (impressionData.AdFormat) {
    switch (*impressionData.AdFormat) {
      case AdFormat::INTERSTITIAL:
        format = ImpressionFormat::Interstitial;
        break;
      case AdFormat::REWARD:
        format = ImpressionFormat::Rewarded;
        break;
      case AdFormat::BANNER:
        format = ImpressionFormat::Banner;
        break;
      default:
        format = ImpressionFormat::Other;
        break;
    }
  }
  return {format, impressionData.Revenue, impressionData.AdNetworkName, impressionData.MediatorName};
}

void AppsFlyerEventsManager::SendAppsFlyerEvent(const std::string& eventName, std::optional<Parameters> parameters,
                                                int value) {
  std::shared_ptr<ZQGameSettings::GameSettings::CustomEventSettings> entry = EventSettings(eventName);
  if (!entry || !entry->enabled) return;
  Parameters sent = parameters.value_or(Parameters{});
  std::string name = eventName;
  // A name without the placeholder ignores value and may be sent repeatedly. With it, 5 turns
  // af_{0}mins_gameplay into af_5mins_gameplay, which is sent only if 5 is among the configured
  // values and the filled name is not yet in m_completedEvents.
  const size_t placeholder = name.find(PLACEHOLDER);
  if (placeholder != std::string::npos) {
    name.replace(placeholder, std::string(PLACEHOLDER).size(), std::to_string(value));
    if (!entry->eventValues || std::find(entry->eventValues->begin(), entry->eventValues->end(), value) ==
                                   entry->eventValues->end()) {
      return;
    }
    if (std::find(m_completedEvents.begin(), m_completedEvents.end(), name) != m_completedEvents.end()) return;
    // Recorded before sending, so a hub listener that comes back here with the same name and value
    // is stopped.
    m_completedEvents.push_back(name);
  }
  Engine::AttributionSdk::Sdk().SendEvent(name, sent);
  AppsFlyerEvents::SendAppsFlyerRegisteredEvent(name, sent);
}

void AppsFlyerEventsManager::SendLevelAchievedEvent(int level, std::optional<float> score) {
  Parameters parameters{{"af_level", std::to_string(level)}};
  if (score) {
    // The largest float has 39 digits before the point; with sign, point, eight decimals and
    // terminator that makes 50 characters, within the 64.
    char text[64];
    std::snprintf(text, sizeof(text), "%.8f", static_cast<double>(*score));
    parameters["af_score"] = text;
  }
  SendAppsFlyerEvent(LEVEL_ACHIEVED_EVENT, parameters, 0);
  // The two events number the same level differently. When the current level is 8,
  // OnLevelCompleted passes 7: af_level is 7, and the template gets 8 for af_level8_completed.
  SendAppsFlyerEvent(CustomEvents::X_LEVEL_ACHIEVED, std::nullopt, level + 1);
}

void AppsFlyerEventsManager::DoOnApplicationPause(bool pause) {
  // Play time survives a pause that comes while an ad is showing; any other pause restarts the
  // count.
  if (pause && !ZQCore::AdsAccess::IsAdShowing()) m_gameplayTime = 0;
}

void AppsFlyerEventsManager::OnLevelCompleted() { SendLevelAchievedEvent(Umbrella::GameCore().ProgressManager().GetCurrentLevel() - 1, std::nullopt); }

void AppsFlyerEventsManager::SendAdEvent(const char* eventName, const char* adType) {
  SendAppsFlyerEvent(eventName, Parameters{{APPSFLYER_AD_TYPE_PARAM, adType}, {"af_currency", "USD"}}, 0);
}

void AppsFlyerEventsManager::OnInterstitialShown() { SendAdEvent(APPSFLYER_AD_VIEW_EVENT, INTERSTITIAL_TYPE_NAME); }
void AppsFlyerEventsManager::OnInterstitialClicked() { SendAdEvent(APPSFLYER_AD_CLICK_EVENT, INTERSTITIAL_TYPE_NAME); }
void AppsFlyerEventsManager::OnRewardedVideoStarted() { SendAdEvent(APPSFLYER_AD_VIEW_EVENT, REWARD_TYPE_NAME); }
void AppsFlyerEventsManager::OnRewardedVideoClicked() { SendAdEvent(APPSFLYER_AD_CLICK_EVENT, REWARD_TYPE_NAME); }

void AppsFlyerEventsManager::OnMediatorRevenuePaid(const std::optional<PaidImpression>& impression) {
  // Banners and other formats add nothing to the total, nor does an impression without revenue.
  if (impression && impression->revenue &&
      (impression->format == ImpressionFormat::Interstitial || impression->format == ImpressionFormat::Rewarded)) {
    m_totalRevenue += *impression->revenue;
    const float dollars = static_cast<float>(m_totalRevenue);
    const float hundredths = dollars * 100.0f;
    // Halves to even, as the default rounding mode does.
    const int32_t cents = static_cast<int32_t>(std::nearbyint(hundredths));
    std::shared_ptr<ZQGameSettings::GameSettings::CustomEventSettings> entry = EventSettings(CustomEvents::X_C_ADS);
    if (entry && entry->eventValues) {
      for (const int32_t threshold : *entry->eventValues) {
        int32_t& fired = m_monetaryEventsFired[threshold];
        // Whole multiples reached so far, less those already counted. At 0.25 dollars and a
        // threshold of 10, 25 / 10 gives 2, so two rounds run; at 0.31 one more is due. The zero
        // case avoids a division by zero.
        const int32_t due = (threshold == 0 ? 0 : cents / threshold) - fired;
        for (int32_t i = 0; i < due; ++i) {
          const std::string name = "af_" + std::to_string(threshold) + "c_ads";
          // SendAppsFlyerEvent refuses a name it has sent before, so the name is taken off the
          // list to let it repeat. It must equal what the template yields for this threshold.
          std::erase(m_completedEvents, name);
          SendAppsFlyerEvent(CustomEvents::X_C_ADS, std::nullopt, threshold);
          // The crossing counts even when the settings have the event disabled, so enabling it
          // later does not send the earlier ones.
          ++fired;
        }
      }
    }
  }
  // Independent of the thresholds: impressions of every format pass, and a missing revenue is
  // logged as 0.0.
  if (impression && m_canLogAppsFlyerAdRevenue) {
    Engine::AttributionSdk::Sdk().LogAdRevenue(impression->networkName, MediationNetwork(impression->mediatorName),
                                               impression->revenue.value_or(0.0), "USD", {});
    AppsFlyerActionsDispatcher::RunOnMainThread([] {});
  }
}

Engine::Routine AppsFlyerEventsManager::CountActivePlay(AppsFlyerEventsManager* self) {
  for (;;) {
    co_await Engine::WaitSecondsRealtime(1);
    // The count stands still while an ad shows. If it stands on a full minute, the send below is
    // tried again every second, and m_completedEvents stops the duplicates.
    if (!ZQCore::AdsAccess::IsAdShowing()) ++self->m_gameplayTime;
    if (self->m_gameplayTime % MINUTE_LENGTH_SECONDS == 0) {
      self->SendAppsFlyerEvent(CustomEvents::X_MINS_GAMEPLAY, std::nullopt, self->m_gameplayTime / MINUTE_LENGTH_SECONDS);
    }
  }
}

Engine::Routine AppsFlyerEventsManager::ResetWhenIdle(AppsFlyerEventsManager* self) {
  std::shared_ptr<Settings::AppsFlyerAttributionSettings> settings = AttributionSettings();
  if (!settings) co_return;
  // Read once, so a threshold replaced in the settings later does not reach the running routine.
  // Zero or less turns the idle check off.
  const int threshold = settings->idleThresholdSeconds;
  double idle = 0;
  for (;;) {
    if (threshold > 0 && !ZQCore::AdsAccess::IsAdShowing()) {
      // Unscaled time keeps counting when the game's time scale is zero. An ad holds the idle time
      // where it is instead of clearing it. The pointer test follows the addition, so a frame with
      // a touch ends at 0.
      idle += Engine::Time::unscaledDeltaTime();
      if (Engine::Input::GetPointerDown(0) || Engine::Input::GetPointer(0)) idle = 0;
      // With a threshold of 30, thirty seconds without a touch restart the play count, so the
      // minute events measure play without longer breaks.
      if (idle >= threshold) {
        idle = 0;
        self->m_gameplayTime = 0;
      }
    }
    // Stands outside the condition so that the loop yields each frame even with the check off;
    // otherwise it would spin without returning.
    co_await Engine::NextFrame();
  }
}

}  // namespace ZQAttribution::Attribution
