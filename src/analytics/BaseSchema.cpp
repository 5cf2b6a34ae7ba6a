/*
 * Fills and stamps the parameter table of an event while remembering which keys its own class set.
 * One flag, m_settingOwn, separates the two: it is off during the base constructor, on for the
 * derived class, and switched off again around each stamp. Taking the table goes through the
 * virtual ApplySpecialParams, where open events add their join id from a map shared by all of
 * them.
 */
#include "analytics/BaseSchema.h"

#include <algorithm>
#include <utility>

#include "analytics/AnalyticsManager.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Application.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/Identifiers.h"
#include "engine/Statics.h"

namespace ZQAnalytics::Analytics {
namespace {

using Kinds = AnalyticParameterTypes;
using ZQCore::Umbrella;
using ZQCore::Utils::TimeUtils;

constexpr const char* QUORVO_SDK_VERSION = "6.0.6";
constexpr const char* GAME_INFO_ID = "swervix";

// The back end gives the empty text for an id it does not have yet; without a back end there is none.
std::optional<std::string> Present(std::string id) {
  if (id.empty()) return std::nullopt;
  return id;
}

}  // namespace

BaseSchema::BaseSchema() {
  SetDictValue<Kinds::EventInfoCreated>(TimeUtils::GetEpochTimeMills());
  SetDictValue<Kinds::EventInfoCreatedNTP>(TimeUtils::GetEpochTimeMillsNTP());
  SetDictValue<Kinds::EventInfoTimezoneOffset>(TimeUtils::GetUTCOffsetHours());
  SetDictValue<Kinds::AppSessionID>(AnalyticsManager::GetEngineSessionID());
  SetDictValue<Kinds::GameSessionID>(AnalyticsManager::GetGameSessionID());
  SetDictValue<Kinds::GameDeviceVersion>(ZQCore::Utils::Application::GetApplicationVersion());
  SetDictValue<Kinds::QuorvoSdkVersion>(QUORVO_SDK_VERSION);
  SetDictValue<Kinds::GameInfoID>(GAME_INFO_ID);
  if (Umbrella::IsRegistered(Umbrella::Entry::Server)) {
    ZQCore::ServerAccess& server = Umbrella::Server();
    // An empty id becomes an empty optional, which SetDictValue ignores, so the key is left out
    // instead of being sent as "".
    SetDictValue<Kinds::GamePlayerID>(Present(server.GetPlayerID()));
    SetDictValue<Kinds::AppInstallID>(Present(server.GetInstallID()));
    SetDictValue<Kinds::GameDevicePlatform>(Present(server.GetPlatformID()));
    if (std::optional<std::string> segment = server.GetGameSegmentId(); segment && !segment->empty()) {
      SetDictValue<Kinds::GameSegmentId>(*segment);
    }
  }
  SetDictValue<Kinds::GameVendorID>(ZQCore::Utils::VendorID::get());
  // From here on, values count as the event's own; moving this up would put envelope keys into
  // OwnParameters.
  m_settingOwn = true;
}

void BaseSchema::Store(const std::string& key, ZQCore::Json::Value value) {
  m_dataDict.Set(key, std::move(value));
  // A key is listed once however often it is set, and stays listed when a stamp later overwrites
  // its value.
  if (m_settingOwn && std::find(m_ownKeys.begin(), m_ownKeys.end(), key) == m_ownKeys.end()) {
    m_ownKeys.push_back(key);
  }
}

ZQCore::Json::Table BaseSchema::OwnParameters() const {
  ZQCore::Json::Table own;
  for (const auto& [key, value] : m_dataDict) {
    if (std::find(m_ownKeys.begin(), m_ownKeys.end(), key) != m_ownKeys.end()) own.Set(key, value);
  }
  return own;
}

void BaseSchema::ApplySpecialParams() {
  // The old flag is saved and restored, not just set to true, so stamping leaves the caller's
  // state as it was.
  const bool settingOwn = std::exchange(m_settingOwn, false);
  SetDictValue<Kinds::EventInfoType>(m_eventName);
  if (Umbrella::IsRegistered(Umbrella::Entry::Server)) {
    // Picks up a player id that arrived after construction. If the id is now empty, the value
    // stored earlier stays.
    SetDictValue<Kinds::GamePlayerID>(Present(Umbrella::Server().GetPlayerID()));
  }
  SetDictValue<Kinds::EventInfoSubmitted>(TimeUtils::GetEpochTimeMills());
  m_settingOwn = settingOwn;
}

void BaseSchema::StampJoinId(const std::optional<std::string>& joinId) {
  const bool settingOwn = std::exchange(m_settingOwn, false);
  SetDictValue<Kinds::EventJointID>(joinId);
  m_settingOwn = settingOwn;
}

ZQCore::Json::Table& BaseSchema::GetDataDictionary() {
  ApplySpecialParams();
  return m_dataDict;
}

ZQCore::Json::Table BaseSchema::GetDataHastable() {
  // Each take stamps again, so copies taken at different moments can differ in their submit time.
  ApplySpecialParams();
  return m_dataDict;
}

void OpenSchema::ApplySpecialParams() {
  BaseSchema::ApplySpecialParams();
  if (!RequiresJoinKey()) return;
  const std::optional<std::string> key = GetUniqueKeyForJoin();
  if (!key) return;
  // If SetAsNewInstance has not run for this key, JointKey gives none and the table is left
  // without a new join id.
  StampJoinId(JointKey(*key));
}

void OpenSchema::SetAsNewInstance() {
  const std::optional<std::string> key = GetUniqueKeyForJoin();
  if (!key) return;
  Engine::Statics::RegisterReset(&s_jointKeys, [] { s_jointKeys.clear(); });
  // Replaces any id under the key. Events already held pick up the new one at their next stamping,
  // since the id is looked up then and not stored at creation.
  s_jointKeys[*key] = Engine::Identifiers::NewGuid();
}

std::optional<std::string> OpenSchema::JointKey(const std::string& uniqueKey) {
  auto found = s_jointKeys.find(uniqueKey);
  if (found == s_jointKeys.end()) return std::nullopt;
  return found->second;
}

}  // namespace ZQAnalytics::Analytics
