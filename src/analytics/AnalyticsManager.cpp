/*
 * Carries events from game code to a list of sinks and dates the game session they belong to. An
 * instant event goes straight through LogEvent, while an open event waits in one of two maps, by
 * class or by integer key, until it is closed and takes the same path. Initialize settles the
 * session id and the sinks before the install event is tried. Pause stamps the session end and
 * flushes; resume compares that stamp with the clock to keep or renew the id. Session id and times
 * are static, whereas sinks and open events belong to one manager.
 */
#include "analytics/AnalyticsManager.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "analytics/DebugProvider.h"
#include "analytics/FirehoseProvider.h"
#include "analytics/SessionSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/Identifiers.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/TypeName.h"
#include "settings/GameSettings.h"

namespace ZQAnalytics::Analytics {
namespace {

using ZQCore::Umbrella;
using ZQCore::SaveData::BucketAnalytics;

// The match is on the exact dynamic type, so an event of a derived class does not answer to its
// base. The null test must come first, because typeid needs a live object here.
bool OfClass(const AnalyticsManager::Open& schema, std::type_index schemaClass) {
  return schema && std::type_index(typeid(*schema)) == schemaClass;
}

// Runs `call` on every sink in order; one that throws is skipped for this call only.
template <class Call>
void EachProvider(const std::vector<std::shared_ptr<BaseProvider>>& providers, const char* what, Call call) {
  // The loop walks the live vector, so a sink must not register another provider from inside a
  // call: growth would invalidate the iteration.
  for (const std::shared_ptr<BaseProvider>& provider : providers) {
    try {
      call(*provider);
    } catch (const std::exception& error) {
      Engine::Log::Warning("AnalyticsManager: " + Engine::TypeName(typeid(*provider)) + " failed in " + what +
                           ": " + error.what());
    } catch (...) {
      Engine::Log::Warning("AnalyticsManager: " + Engine::TypeName(typeid(*provider)) + " failed in " + what);
    }
  }
}

// Null stands for absent settings as well as an absent firehose section, and the callers here read
// both as switched off.
std::shared_ptr<ZQGameSettings::GameSettings::FirehoseSettings> Firehose() {
  auto settings = Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->firehoseSettings : nullptr;
}

}  // namespace

void AnalyticsManager::RegisterStaticsReset() {
  // The five statics go back together; TryGenerateNewSessionID reads an absent id with zero times
  // as no earlier session.
  Engine::Statics::RegisterReset(&SESSION_ID, [] {
    SESSION_ID.reset();
    ENGINE_SESSION_ID.reset();
    PREVIOUS_SESSION_START_TIME = 0;
    PREVIOUS_SESSION_END_TIME = 0;
    QUORVO_APP_ID.reset();
  });
}

void AnalyticsManager::Initialize(std::optional<std::string> /*userId*/,
                                  ZQCore::Interface::PrototypeConfig* /*prototypeConfig*/) {
  // The configuration carries no app id on this platform, and start-up passes none.
  QUORVO_APP_ID.reset();
  // Comes before the sinks are registered here, so the id exists by the time the install event
  // reaches them. Passing false sets the end stamp equal to the start stamp.
  TryGenerateNewSessionID(false);
  if (auto firehose = Firehose(); firehose && firehose->enabled) {
    RegisterProvider(std::make_shared<FirehoseProvider>());
    RegisterProvider(std::make_shared<DebugProvider>());
  }
  // Kept last so that the sinks registered just above receive the install event.
  TrySendPlayerInstallEvent();
}

void AnalyticsManager::RegisterProvider(std::shared_ptr<BaseProvider> provider) {
  if (provider) m_providersList.push_back(std::move(provider));
}

void AnalyticsManager::TrySendPlayerInstallEvent() {
  ZQCore::CoreAccess& core = Umbrella::Core();
  if (core.GetBool(BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, false)) return;
  PlayerInstallSchema install;
  LogEvent(&install);
  core.SetBool(BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, true);
}

void AnalyticsManager::LogEvent(BaseSchema* schema) {
  if (!schema) return;
  EachProvider(m_providersList, "LogEvent", [schema](BaseProvider& provider) { provider.LogEvent(*schema); });
}

void AnalyticsManager::AddOpenEvent(Open schema) {
  if (!schema) return;
  schema->SetAsNewInstance();
  // std::move in the argument list is only a cast, so typeid still finds the object whichever
  // argument is evaluated first.
  m_openSchemas.emplace(std::type_index(typeid(*schema)), std::move(schema));
}

int AnalyticsManager::AddOpenEventWithKey(Open schema) {
  if (!schema) return -1;
  schema->SetAsNewInstance();
  // GetOpenOrJoinEventWithKey can take a key ahead of the counter. If 3 was joined while the
  // counter stands at 3, this returns -1, and the counter stays at 3 until key 3 is closed.
  if (m_openKeySchemas.contains(m_openSchemaKeyIndex)) return -1;
  const int key = m_openSchemaKeyIndex++;
  m_openKeySchemas.emplace(key, std::move(schema));
  return key;
}

bool AnalyticsManager::DebugMode() const {
  auto firehose = Firehose();
  return firehose && firehose->debugMode;
}

void AnalyticsManager::AddOpenDebugEvent(Open schema) {
  if (DebugMode()) AddOpenEvent(std::move(schema));
}

int AnalyticsManager::AddOpenDebugEventWithKey(Open schema) {
  return DebugMode() ? AddOpenEventWithKey(std::move(schema)) : -1;
}

AnalyticsManager::Open AnalyticsManager::GetOpenEvent(std::type_index schemaClass) const {
  auto found = m_openSchemas.find(schemaClass);
  return found == m_openSchemas.end() ? nullptr : found->second;
}

AnalyticsManager::Open AnalyticsManager::GetOpenEventWithKey(std::type_index schemaClass, int key) const {
  auto found = m_openKeySchemas.find(key);
  // An event of another class under the key counts as not open.
  return found != m_openKeySchemas.end() && OfClass(found->second, schemaClass) ? found->second : nullptr;
}

AnalyticsManager::Open AnalyticsManager::GetOpenOrJoinEvent(std::type_index schemaClass,
                                                            const OpenFactory& create) {
  if (Open open = GetOpenEvent(schemaClass)) return open;
  if (!create) return nullptr;
  Open schema = create();
  // Filed under the requested class, not the object's own type, so GetOpenEvent and CloseOpenEvent
  // find it with the same argument. A null from the factory is not stored.
  if (schema) m_openSchemas[schemaClass] = schema;
  return schema;
}

AnalyticsManager::Open AnalyticsManager::GetOpenOrJoinEventWithKey(std::type_index schemaClass, int key,
                                                                   const OpenFactory& create) {
  if (Open open = GetOpenEventWithKey(schemaClass, key)) return open;
  if (!create) return nullptr;
  Open schema = create();
  // Assignment, unlike emplace, takes over a key held by an event of another class. The counter
  // behind AddOpenEventWithKey does not move.
  if (schema) m_openKeySchemas[key] = schema;
  return schema;
}

void AnalyticsManager::CloseOpenEvent(std::type_index schemaClass) {
  auto found = m_openSchemas.find(schemaClass);
  if (found == m_openSchemas.end()) return;
  // Taken out of the map before logging, so a sink that opens the same class again during LogEvent
  // finds the slot free and its new event is not erased afterwards.
  Open schema = std::move(found->second);
  m_openSchemas.erase(found);
  LogEvent(schema.get());
}

void AnalyticsManager::CloseOpenEventWithKey(std::type_index schemaClass, int key) {
  auto found = m_openKeySchemas.find(key);
  if (found == m_openKeySchemas.end() || !OfClass(found->second, schemaClass)) return;
  Open schema = std::move(found->second);
  m_openKeySchemas.erase(found);
  LogEvent(schema.get());
}

void AnalyticsManager::CloseAnyOpenEvents() {
  // Taken out first: a sink may open events again while these are logged.
  std::map<std::type_index, Open> byClass = std::move(m_openSchemas);
  // A moved-from map is valid but its contents are unspecified; clearing makes sure it is empty.
  m_openSchemas.clear();
  for (auto& [schemaClass, schema] : byClass) LogEvent(schema.get());
  // Taken only after the class events are logged, so a keyed event that a sink opens during the
  // first loop is closed here too, while one it opens by class stays open.
  std::map<int, Open> byKey = std::move(m_openKeySchemas);
  m_openKeySchemas.clear();
  for (auto& [key, schema] : byKey) LogEvent(schema.get());
}

void AnalyticsManager::FlushSession() {
  // Closing comes first so that events still being filled reach the sinks ahead of their flush.
  CloseAnyOpenEvents();
  EachProvider(m_providersList, "FlushSession", [](BaseProvider& provider) { provider.FlushSession(); });
}

void AnalyticsManager::AppSuspendHasBegun(bool suspend) {
  EachProvider(m_providersList, "AppSuspendHasBegun",
               [suspend](BaseProvider& provider) { provider.AppSuspendHasBegun(suspend); });
}

void AnalyticsManager::DoOnApplicationPause(bool paused) {
  if (paused) {
    // The end is stamped before ENDED is logged, and ENDED goes out before the flush. The schema
    // lives on the stack, so a sink may use the reference only during the call.
    HandleSessionIDEnd();
    SessionSchema ended(SessionSchema::State::ENDED);
    LogEvent(&ended);
    FlushSession();
  } else {
    // The id is settled before STARTED is logged, so that event already falls in the kept or new
    // session.
    TryGenerateNewSessionID(true);
    SessionSchema started(SessionSchema::State::STARTED);
    LogEvent(&started);
  }
}

void AnalyticsManager::TryGenerateNewSessionID(bool fromPauseEvent) {
  RegisterStaticsReset();
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  // With an end stamp of 1000000, a resume at 1120000 is a gap of exactly 120000 and keeps the id;
  // at 1120001 it is renewed. An end earlier than the start means a resume with no pause since,
  // which renews too.
  const bool renew = !SESSION_ID || SESSION_ID->empty() ||
                     (PREVIOUS_SESSION_START_TIME == 0 && PREVIOUS_SESSION_END_TIME == 0) ||
                     PREVIOUS_SESSION_END_TIME < PREVIOUS_SESSION_START_TIME ||
                     now - PREVIOUS_SESSION_END_TIME > SESSION_CONTINUE_MILLS;
  if (renew) {
    SESSION_ID = ZQCore::Utils::Encryption::CalculateMD5Hash(ZQCore::Utils::VendorID::get() + std::to_string(now));
  }
  PREVIOUS_SESSION_START_TIME = now;
  // A resume leaves the old end in place, behind the new start, until HandleSessionIDEnd stamps
  // the next one.
  if (!fromPauseEvent) PREVIOUS_SESSION_END_TIME = now;
  // Taken again on every call, even when the game session id is kept.
  ENGINE_SESSION_ID = std::to_string(Engine::AnalyticsSessionInfo::sessionId());
}

void AnalyticsManager::HandleSessionIDEnd() {
  RegisterStaticsReset();
  PREVIOUS_SESSION_END_TIME = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
}

}  // namespace ZQAnalytics::Analytics
