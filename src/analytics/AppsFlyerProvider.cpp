/*
 * Takes the attribution SDK from launch to running in stages. Initialise passes the gates, hooks
 * up the listener events, hands over the account key and then lets the consent state decide
 * between starting and declining. Starting creates the cross-promotion manager, while the events
 * manager appears only when the SDK calls back that it has started. Calls that need a manager not
 * yet made are dropped, or answered as not attributed, and nothing is queued for later.
 */
#include "analytics/AppsFlyerProvider.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "analytics/AppsFlyerCrossPromoManager.h"
#include "analytics/AppsFlyerEventsListener.h"
#include "analytics/AppsFlyerEventsManager.h"
#include "analytics/GDPREvents.h"
#include "analytics/SessionSchemas.h"
#include "core/json/JsonCodec.h"
#include "core/json/Value.h"
#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/AttributionSdk.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"

namespace ZQAttribution::Attribution {

using ZQCore::Umbrella;
using ZQCore::SaveData::BucketAttribution;
using ZQCore::SaveData::BucketUseStats;
using Settings = ZQGameSettings::GameSettings::GameSettings;

namespace {

// Allocated once and never destroyed, so code that runs during static destruction can still use
// the reference.
std::string& DevKey() {
  static auto* key = new std::string();
  return *key;
}

Engine::AttributionSdk::IAttributionSdk& Sdk() { return Engine::AttributionSdk::Sdk(); }

}  // namespace

void AppsFlyerProvider::SetDevKey(std::string devKey) {
  // The reset empties the key, which IsValidDevKey then refuses, so a key must be set again before
  // the next Initialise.
  Engine::Statics::RegisterReset(&DevKey(), [] { DevKey().clear(); });
  DevKey() = std::move(devKey);
}

bool AppsFlyerProvider::IsValidDevKey(const std::string& devKey) {
  // The unsigned char parameter matters: std::isalnum is undefined for negative values, which a
  // plain char above 127 can be.
  return devKey.size() == DEV_KEY_LENGTH &&
         std::all_of(devKey.begin(), devKey.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

AppsFlyerProvider::AppsFlyerProvider() = default;

AppsFlyerProvider::~AppsFlyerProvider() {
  // Set only once Initialise has passed every gate, so a provider that was refused has nothing to
  // remove. Otherwise each handler holds this pointer and has to go before the object does.
  if (!m_subscribed) return;
  AppsFlyerEventsListener::OnAppsFlyerStartedEvent.Remove(this);
  AppsFlyerEventsListener::OnConversionDataSuccessEvent.Remove(this);
  AppsFlyerEventsListener::OnConversionDataFailEvent.Remove(this);
  AppsFlyerEventsListener::OnAppOpenAttributionSuccessEvent.Remove(this);
  AppsFlyerEventsListener::OnAppOpenAttributionFailEvent.Remove(this);
  ZQGDPR::GDPREvents::GDPRCanTrackEvent.Remove(this);
  ZQServer::Events::ServerEvents::NewPlayer.Remove(this);
  ZQServer::Events::ServerEvents::GotPlayer.Remove(this);
}

void AppsFlyerProvider::Initialise() {
  std::shared_ptr<Settings> settings = Umbrella::GameSettings().GetGameSettings();
  // ShouldInitialise stands first on purpose of effect: it also writes the migration flag, which
  // therefore happens even when the settings are null.
  const bool allowed = ShouldInitialise() && settings;
  m_enableAppsFlyerRevenueSdk =
      settings && settings->appsFlyerAttributionSettings && settings->appsFlyerAttributionSettings->sendRevenueToAppsFlyer;
  if (!allowed) return;
  if (!IsValidDevKey(DevKey())) {
    Engine::Log::Warning("AppsFlyerProvider: no valid account key is configured; attribution stays off");
    return;
  }

  Sdk().SetIsDebug(false);
  Sdk().SetAdRevenueDebug(false);
  m_subscribed = true;
  // The handlers go in before InitSDK, so a callback raised as early as that call already finds
  // them.
  AppsFlyerEventsListener::OnAppsFlyerStartedEvent.Add(
      this, [this](AppsFlyerEventsListener* sender, const std::string& args) { OnAppsFlyerStarted(sender, args); });
  AppsFlyerEventsListener::OnConversionDataSuccessEvent.Add(
      this, [this](const std::string& text) { LogCallback("conversion data", text); });
  AppsFlyerEventsListener::OnConversionDataFailEvent.Add(
      this, [this](const std::string& text) { LogCallback("conversion data failed", text); });
  AppsFlyerEventsListener::OnAppOpenAttributionSuccessEvent.Add(
      this, [this](const std::string& text) { LogCallback("app open attribution", text); });
  AppsFlyerEventsListener::OnAppOpenAttributionFailEvent.Add(
      this, [this](const std::string& text) { LogCallback("app open attribution failed", text); });

  AppsFlyerEventsListener* listener = AppsFlyerEventsListener::Create();
  Sdk().InitSDK(DevKey(), m_appID, listener ? listener->SdkListener() : Engine::AttributionSdk::Listener{});
  // Comes before the consent check, which may start the SDK at once, so the id is in place by the
  // time StartSDK runs.
  SetCustomerUserID();
  // The argument is ignored; the state is read afresh from the GDPR access. Later
  // GDPRCanTrackEvent calls take the same path, and a repeated start does nothing.
  CheckGDPRState(false);
  ZQGDPR::GDPREvents::GDPRCanTrackEvent.Add(this, [this](bool canTrack) { CheckGDPRState(canTrack); });
  ZQServer::Events::ServerEvents::NewPlayer.Add(this, [this](const auto&) { SetCustomerUserID(); });
  ZQServer::Events::ServerEvents::GotPlayer.Add(this, [this](const auto&) { SetCustomerUserID(); });
}

bool AppsFlyerProvider::ShouldInitialise() {
  ZQCore::CoreAccess& core = Umbrella::Core();
  ZQCore::Services::IUseStatsManager* stats = core.GetUseStats();
  // A new install passes with 1 boot, or 0 without statistics, and gets the flag below; at boot 2
  // the flag lets it through. An install first seen here at boot 5 has no flag and returns before
  // one is written, so later launches refuse it too.
  const int boots = stats ? stats->GetNumberOfBoots() : 0;
  const bool migrated = core.GetBool(BucketAttribution::MIGRATED_TO_APPSFLYER_KEY, false);
  // A player who installed before this rule never gets the SDK.
  if (boots > 1 && !migrated) return false;
  core.SetBool(BucketAttribution::MIGRATED_TO_APPSFLYER_KEY, true);
  std::shared_ptr<Settings> settings = Umbrella::GameSettings().GetGameSettings();
  const int64_t hours = settings && settings->appsFlyerAttributionSettings
                            ? settings->appsFlyerAttributionSettings->systemDisableAfterHours
                            : DISABLE_AFTER_HOURS_DEFAULT;
  // A missing install time reads as 0, which makes the age the whole time since the epoch, far
  // beyond the default window. That window is 2500 * 3600000 = 9000000000 ms, about 104 days,
  // which needs 64-bit arithmetic; an age of exactly that much is already too old.
  const int64_t installTime = core.GetLong(BucketUseStats::INSTALL_TIME, 0);
  return ZQCore::Utils::TimeUtils::GetEpochTimeMills() - installTime < hours * HOURS_TO_MILLIS_COEFF;
}

// Sends both ids as one JSON text. It runs again on NewPlayer and GotPlayer, so an install id that
// changes with the player's arrival replaces the one sent at initialisation.
void AppsFlyerProvider::SetCustomerUserID() {
  ZQCore::Json::Table table;
  table.Set("vendorID", ZQCore::Utils::VendorID::get());
  table.Set("app_install_id", Umbrella::Server().GetInstallID());
  Sdk().SetCustomerUserId(ZQCore::Json::Encode(ZQCore::Json::Value(std::move(table)), true));
}

void AppsFlyerProvider::CheckGDPRState(bool /*canTrack*/) {
  ZQCore::GDPRAccess& gdpr = Umbrella::GDPR();
  // Declining takes all three conditions; every other combination goes to StartAppsFlyer.
  if (gdpr.DoesGDPRApply() && gdpr.HasAnsweredGDPR() && !gdpr.HasGivenConsent()) {
    m_userDeclined = true;
    CheckUserDeclined();
  } else {
    StartAppsFlyer();
  }
}

void AppsFlyerProvider::StartAppsFlyer() {
  // Consent events can arrive repeatedly; this keeps the SDK start, the analytics event and the
  // cross-promotion manager to one each per provider.
  if (m_appsFlyerStarted) return;
  Sdk().StartSDK();
  if (m_enableAppsFlyerRevenueSdk) Sdk().StartAdRevenue();
  m_appsFlyerStarted = true;
  if (Umbrella::IsRegistered(Umbrella::Entry::Analytics)) {
    Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AppsFlyerStartCalledSchema>());
  }
  m_appsFlyerCrossPromoManager = std::make_unique<AppsFlyerCrossPromoManager>();
}

void AppsFlyerProvider::CheckUserDeclined() {
  // Needs both flags, and each place that sets one calls this, so whichever comes last triggers
  // the stop. A refusal before the started callback waits for OnAppsFlyerStarted; one after it
  // stops the SDK immediately.
  if (m_userDeclined && m_appsFlyerStartCallbackCalled) Sdk().StopSDK(true);
}

void AppsFlyerProvider::OnAppsFlyerStarted(AppsFlyerEventsListener* /*sender*/, const std::string& /*args*/) {
  // A second callback would otherwise replace the events manager and lose its play time and
  // revenue totals.
  if (m_appsFlyerStartCallbackCalled) return;
  m_appsFlyerStartCallbackCalled = true;
  CheckUserDeclined();
  m_appsFlyerEventsManager = std::make_unique<AppsFlyerEventsManager>();
  // The manager begins with ad-revenue logging off, so the settings' choice has to be passed on
  // here.
  m_appsFlyerEventsManager->SetCanLogAdRevenue(m_enableAppsFlyerRevenueSdk);
}

void AppsFlyerProvider::LogCallback(const std::string& what, const std::string& text) {
  Sdk().Log("AppsFlyerProvider", what + ": " + text);
  // Read as the SDK gives it; nothing here uses the values.
  (void)Sdk().CallbackStringToDictionary(text);
}

void AppsFlyerProvider::DoOnApplicationPause(bool pause) {
  if (m_appsFlyerEventsManager) m_appsFlyerEventsManager->DoOnApplicationPause(pause);
}

void AppsFlyerProvider::SendLevelAchievedEvent(int level, std::optional<float> score) {
  if (m_appsFlyerEventsManager) m_appsFlyerEventsManager->SendLevelAchievedEvent(level, score);
}

void AppsFlyerProvider::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                                  int value) {
  // The map is wrapped in an optional, so even an empty one reaches the events manager as present
  // parameters.
  if (m_appsFlyerEventsManager) m_appsFlyerEventsManager->SendAppsFlyerEvent(eventName, parameters, value);
}

void AppsFlyerProvider::AttributeCrossPromoClick(Info info, ClickCallback callback) {
  if (m_appsFlyerCrossPromoManager) {
    m_appsFlyerCrossPromoManager->AttributeClick(std::move(info), std::move(callback));
  } else if (callback) {
    // Before the SDK start there is no manager to answer, so the caller gets its reply here,
    // synchronously, instead of waiting for one that would not come.
    callback(false, std::nullopt);
  }
}

void AppsFlyerProvider::AttributeCrossPromoImpression(Info info) {
  if (m_appsFlyerCrossPromoManager) m_appsFlyerCrossPromoManager->AttributeImpression(std::move(info));
}

}  // namespace ZQAttribution::Attribution
