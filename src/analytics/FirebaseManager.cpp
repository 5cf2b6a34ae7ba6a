/*
 * The constructor subscribes to player, ad, cross-promotion and level events, and the destructor
 * undoes those subscriptions. The first GotPlayer event that carries a player starts the
 * dependency check, and a passing check leads through the main-thread dispatcher to
 * InitialiseCrashReporting. That sets the static s_isInitialised, which gates SetKeysAndValues,
 * LogMessage and LogException. Ad and pause events that come earlier still update the members, so
 * the first write of the keys carries the current state.
 */
#include "analytics/FirebaseManager.h"

#include <charconv>
#include <string>
#include <utility>

#include "ads/AdsProviderBase.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseRevenueImpression.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/JSON.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/CrashReporter.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "frontend/GameCoreEvents.h"
#include "server/Player.h"
#include "server/ServerEvents.h"
#include "xpromo/XPromoEvents.h"

namespace ZQCore::Firebase {

using ZQAds::Ads::AdsProviderBase;
using ZQXPromo::XPromoEvents;
namespace Sdk = Engine::CrashReporter;

namespace {

// A float in its default text form: at most 7 significant digits.
std::string FloatText(float value) {
  char buffer[32];
  // to_chars writes no terminating null, so the string is built from the start of the buffer and
  // the returned end pointer. 1234.5678 comes out as "1234.568".
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr};
}

std::string TimeSinceStartUp() { return FloatText(static_cast<float>(Engine::Time::realtimeSinceStartupAsDouble())); }

}  // namespace

// m_anchor is the lasting owner of the Anchor, and the callbacks keep weak pointers to it, so they
// no longer find the bridge once it is destroyed.
FirebaseManager::FirebaseManager() : m_anchor(std::make_shared<Anchor>(Anchor{this})) {
  Engine::Application::SetTargetFrameRate(Engine::Application::screenRefreshRate());
  ZQServer::Events::ServerEvents::GotPlayer.Add(
      this, [this](const std::shared_ptr<ZQServer::Requests::Player>& player) { OnGotPlayer(player); });
  AdsProviderBase::OnInterstitialAdStartedEvent.Add(
      this, [this](const ZQAds::Ads::CoreAdImpressionData&) { AdEvent("Interstitial", "Interstitial Ad started."); });
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Add(
      this, [this](const ZQAds::Ads::CoreAdImpressionData&) { AdEvent("Reward", "Rewarded video ad started."); });
  AdsProviderBase::OnInterstitialAdFinishedEvent.Add(this, [this](const std::optional<std::string>& adUnit) {
    AdEvent("None", "Interstitial ad finished for Ad unit " + adUnit.value_or(""));
  });
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Add(this, [this] { AdEvent("None", "Rewarded video ad finished"); });
  XPromoEvents::OnInterstitialAdStartedEvent.Add(
      this, [this](const XPromoEvents::Info&) { AdEvent("XPromo Interstitial", "XPromo Interstitial Ad started."); });
  XPromoEvents::OnInterstitialAdFinishedEvent.Add(
      this, [this](const XPromoEvents::Info&) { AdEvent("None", "XPromo Interstitial ad finished"); });
  XPromoEvents::OnRewardAdStartedEvent.Add(
      this, [this](const XPromoEvents::Info&) { AdEvent("XPromo Reward", "XPromo Rewarded video ad started."); });
  XPromoEvents::OnRewardAdRewardedEvent.Add(
      this, [this](const XPromoEvents::Info&) { AdEvent("None", "XPromo Rewarded video ad finished"); });
  ZQGameCore::GameCoreEvents::LevelCompleted.Add(this, [this] { OnLevelCompleted(); });
  // Created here but not yet listening; InitialiseCrashReporting starts it, so revenue is
  // forwarded only after set-up.
  m_firebaseRevenueImpression = std::make_unique<FirebaseRevenueImpression>();
}

// The handlers capture a raw pointer to this bridge, so a subscription left behind would call into
// a destroyed object. An event added in the constructor needs its Remove here.
FirebaseManager::~FirebaseManager() {
  StopListeningForPlayer();
  AdsProviderBase::OnInterstitialAdStartedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdFinishedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdStartedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdFinishedEvent.Remove(this);
  XPromoEvents::OnRewardAdStartedEvent.Remove(this);
  XPromoEvents::OnRewardAdRewardedEvent.Remove(this);
  ZQGameCore::GameCoreEvents::LevelCompleted.Remove(this);
  // The routine also holds a raw pointer to the bridge and has to stop before the members go.
  if (m_timeSinceStartUpRoutine.running() && Utils::CoroutineHelper::Exist()) {
    if (Utils::CoroutineHelper* helper = Utils::CoroutineHelper::Instance()) helper->Stop(m_timeSinceStartUpRoutine);
  }
}

void FirebaseManager::StopListeningForPlayer() {
  // Repeats until Remove returns false. It also runs from the destructor, where the subscription
  // may already be gone; the loop then ends at once.
  while (ZQServer::Events::ServerEvents::GotPlayer.Remove(this)) {
  }
}

void FirebaseManager::OnGotPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player) {
  // A null player leaves the subscription in place, so a later event can still start the set-up.
  if (!player) return;
  // The check completes on a worker; the set-up needs the main thread, so it is handed over to the
  // dispatcher, and it finds the bridge only while it still lives.
  std::weak_ptr<Anchor> anchor = m_anchor;
  // Taken as a string now, so the handlers carry their own copy and do not need the player object
  // when the check completes.
  std::string playerId = player->GetObjectID();
  Sdk::CheckAndFixDependenciesAsync([anchor, playerId](Sdk::DependencyStatus status) {
    if (status != Sdk::DependencyStatus::Available) return;
    Utils::ActionsDispatcher::RunOnMainThread([anchor, playerId] {
      if (std::shared_ptr<Anchor> live = anchor.lock()) live->owner->InitialiseCrashReporting(playerId);
    });
  });
  // One check per bridge: later player events start no second one, whatever status the first
  // returns.
  StopListeningForPlayer();
}

void FirebaseManager::InitialiseCrashReporting(const std::string& playerId) {
  if (s_isInitialised) return;
  Sdk::SetCrashCollectionEnabled(true);
  Sdk::SetUserId(playerId);
  Engine::Statics::RegisterReset(&s_isInitialised, [] { s_isInitialised = false; });
  // Has to come before SetKeysAndValues, which returns at once while the flag is false.
  s_isInitialised = true;
  SetKeysAndValues();
  if (Utils::CoroutineHelper* helper = Utils::CoroutineHelper::Instance()) {
    // The time key was written just above, so the routine can wait one interval before its first
    // write.
    m_timeSinceStartUpRoutine = helper->Run(UpdateTimeSinceStartUp(this));
  }
  m_firebaseRevenueImpression->InitFirebaseRevenueImpression();
}

void FirebaseManager::DoOnApplicationPause(bool paused) {
  m_isApplicationPaused = paused;
  SetKeysAndValues();
}

void FirebaseManager::SetKeysAndValues() {
  if (!s_isInitialised) return;
  ProgressManagerAccess& progress = Umbrella::GameCore().ProgressManager();
  Sdk::SetCustomKey(TIME_SINCE_STARTUP, TimeSinceStartUp());
  Sdk::SetCustomKey(CURRENT_AD_TYPE, m_currentAdType);
  Sdk::SetCustomKey(APP_IN_BACKGROUND, m_isApplicationPaused ? "True" : "False");
  Sdk::SetCustomKey(DEVICE_ID, Utils::VendorID::get());
  // A missing session id is written as an empty text, which also replaces an id written earlier.
  Sdk::SetCustomKey(APP_SESSION_ID, ZQAnalytics::Analytics::AnalyticsManager::GetEngineSessionID().value_or(""));
  Sdk::SetCustomKey(GAME_SESSION_ID, ZQAnalytics::Analytics::AnalyticsManager::GetGameSessionID().value_or(""));
  Sdk::SetCustomKey(LEVEL, std::to_string(progress.GetCurrentLevel()));
  Sdk::SetCustomKey(STAGE, std::to_string(progress.GetCurrentStage()));
  // No provider reports a status: nothing to write.
  if (std::optional<Json::Table> status = Umbrella::Ads().GetProvidersWaterfallStatus()) {
    Sdk::SetCustomKey(WATERFALL_STATUS, JSON::JsonEncode(Json::Value(std::move(*status))));
  }
}

void FirebaseManager::SetAdStatus(std::string adStatus) {
  m_currentAdType = std::move(adStatus);
  SetKeysAndValues();
}

// Before set-up the ad type is still remembered while the line is dropped, so an ad already on
// screen shows in the first keys but not in the log.
void FirebaseManager::AdEvent(const char* adType, const std::string& line) {
  SetAdStatus(adType);
  LogMessage(line);
}

void FirebaseManager::OnLevelCompleted() {
  // Relies on progress having already moved on when the event arrives: with a current level of 8
  // this logs "User completed level 7".
  LogMessage("User completed level " + std::to_string(Umbrella::GameCore().ProgressManager().GetCurrentLevel() - 1));
  SetKeysAndValues();
}

// Writes this one key alone, so the periodic update does not gather the ids, progress and
// waterfall status each time.
void FirebaseManager::WriteTimeSinceStartUp() { Sdk::SetCustomKey(TIME_SINCE_STARTUP, TimeSinceStartUp()); }

// Has no exit of its own and uses self after every wait, so the bridge must stop it before going
// away. The interval is read afresh on each turn.
Engine::Routine FirebaseManager::UpdateTimeSinceStartUp(FirebaseManager* self) {
  for (;;) {
    co_await Engine::WaitSecondsRealtime(self->m_timeSinceStartUpdateInterval);
    self->WriteTimeSinceStartUp();
  }
}

void FirebaseManager::LogMessage(std::string_view message) {
  if (s_isInitialised) Sdk::Log(std::string(message));
}

void FirebaseManager::LogException(const std::exception& exception) {
  if (s_isInitialised) Sdk::RecordException(exception.what());
}

}  // namespace ZQCore::Firebase
