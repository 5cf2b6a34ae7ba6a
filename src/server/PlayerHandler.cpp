/*
 * Creates or fetches this installation's player at start-up, keeps the current record, and passes
 * on what arrives later: push tokens, advertising identifiers and segment ids. Initialise wires
 * the events and starts the request; the replies come back through HandlePlayer or PlayerCreated,
 * which both store the record before announcing it. Storing the first player also starts the
 * advertising identifier lookup, whose result is hashed and compared with that record. Segments
 * arrive separately and don't depend on a player.
 */
#include "server/PlayerHandler.h"

#include <cctype>
#include <utility>

#include "analytics/AdvertisingIDSchema.h"
#include "analytics/PlayerCreatedSchema.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/services/IClientABTestSystem.h"
#include "core/services/IServer.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/AppDelegateLoudspeaker.h"
#include "core/utils/Encryption.h"
#include "core/utils/JSON.h"
#include "engine/Log.h"
#include "server/AuthDetails.h"
#include "server/GDPRConsentRecord.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"

namespace ZQServer::Player {

using Requests::Player;

PlayerHandler::PlayerHandler() = default;
PlayerHandler::~PlayerHandler() = default;

void PlayerHandler::Initialise(ZQCore::Services::IServer* server,
                               ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager,
                               ZQCore::Services::IClientABTestSystem* clientABTestSystem) {
  m_server = server;
  m_deviceSettingsManager = Engine::Ref<ZQCore::Utils::DeviceSettingsManager>(deviceSettingsManager);
  // Must exist before the player is requested below, and before any event handler that sends an
  // update can run.
  m_playerServer = std::make_unique<Requests::PlayerServer>(this);

  // The handlers capture a raw `this`, so each checks this weak token first and does nothing once
  // m_life has gone.
  const std::weak_ptr<int> life = m_life;
  ZQCore::Utils::AppDelegateLoudspeaker::RegisteredForRemoteNotifications.Add(this, [this, life](const std::string& token) {
    if (!life.expired()) GotNotificationToken(token);
  });
  ZQCore::Utils::DeviceSettings::IDFAReceived.Add(this, [this, life](bool trackingEnabled) {
    if (!life.expired()) HandleIDFAReceived(trackingEnabled);
  });
  Events::ServerEvents::ExtraData.Add(this, [this, life](const ZQCore::Json::Table& extraData) {
    if (!life.expired()) UpdatePlayerSegments(extraData);
  });

  CreateOrGetPlayer(clientABTestSystem);
}

void PlayerHandler::CreateOrGetPlayer(ZQCore::Services::IClientABTestSystem* clientABTestSystem) {
  if (!m_server) return;
  const std::string& playerId = m_server->GetAuthDetails().authPlayerId;
  // An empty id means no player is known on this device yet, so one is created.
  if (playerId.empty()) {
    CreatePlayer(clientABTestSystem);
  } else {
    m_playerServer->GetPlayer(m_server, playerId);
  }
}

void PlayerHandler::CreatePlayer(ZQCore::Services::IClientABTestSystem* clientABTestSystem) {
  // Stays none without a test system, which differs from passing an empty table of groups.
  std::optional<ZQCore::Json::Table> groups;
  if (clientABTestSystem) groups = clientABTestSystem->AssignGroups();
  m_playerServer->CreatePlayer(m_server, std::move(groups));
}

void PlayerHandler::HandlePlayer(std::shared_ptr<Player> player, Requests::PlayerServer::Handler reply) {
  // A null player leaves the current record in place, though the consent update and the event
  // below still happen.
  SetPlayer(player);
  std::shared_ptr<Requests::GDPRConsentRecord> consent;
  if (reply) consent = reply->GetHelperObject<Requests::GDPRConsentRecord>();
  // Called even when no consent was found, so a null replaces the earlier record. It comes before
  // the event so that listeners already see the new consent.
  ZQCore::Umbrella::GDPR().SetConsentRecord(std::move(consent));
  Events::ServerEvents::SendGotPlayerEvent(player);
}

void PlayerHandler::PlayerCreated(std::shared_ptr<Player> player) {
  ZQCore::Umbrella::Analytics().AddEvent(ZQCore::AnalyticsAccess::Closed(
      std::make_shared<ZQAnalytics::Analytics::PlayerCreatedSchema>(player->country, m_segmentIDs, player->reinstall)));
  // The record is stored before the event, so a listener that asks for the country code gets the
  // new player's.
  SetPlayer(player);
  Events::ServerEvents::SendNewPlayerEvent(player);
}

void PlayerHandler::SetPlayer(std::shared_ptr<Player> player) {
  if (!player) return;
  m_player = std::move(player);
  if (!m_requestedAdvertisingIDThisBoot) RequestAdvertisingID();
}

void PlayerHandler::HandleIDFAReceived(bool /*trackingEnabled*/) { RequestAdvertisingID(); }

void PlayerHandler::RequestAdvertisingID() {
  // Set before the device check, so a missing device still counts as a request and SetPlayer won't
  // ask again; an IDFA event still can.
  m_requestedAdvertisingIDThisBoot = true;
  ZQCore::Utils::DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  if (!device || !device->Settings()) return;
  const std::weak_ptr<int> life = m_life;
  device->Settings()->RunAdvertisingIdPlugin([this, life](const std::string& id, bool trackingEnabled) {
    if (!life.expired()) GotAdvertisingIdentifier(id, trackingEnabled);
  });
}

// Hashes the upper-cased identifier, so letter case makes no difference: "ab-1" and "AB-1" give
// the same hash. An empty identifier is treated like an all-zero one and is not sent to the player
// record.
void PlayerHandler::GotAdvertisingIdentifier(const std::string& advertisingId, bool /*trackingEnabled*/) {
  std::string upper = advertisingId;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string hash = ZQCore::Utils::Encryption::CalculateMD5Hash(upper);
  if (m_player) {
    // An unchanged hash ends the call here, with neither an update nor an analytics event.
    if (m_player->advertisingID == hash) return;
    // The all-zero identifier of a device that limits tracking is not sent.
    if (advertisingId.find_first_not_of("0-") != std::string::npos) {
      m_playerServer->UpdatePlayerAdvertisingID(m_player->objectID, hash);
    }
  }
  // Also reached without a player, or when the update above was skipped for an all-zero
  // identifier.
  SendADIDEvent(hash);
}

void PlayerHandler::SendADIDEvent(const std::string& hash) {
  ZQCore::Umbrella::Analytics().AddEvent(
      ZQCore::AnalyticsAccess::Closed(std::make_shared<ZQAnalytics::Analytics::AdvertisingIDSchema>(hash)));
}

void PlayerHandler::GotNotificationToken(const std::string& token) {
  // A token that arrives before the player is dropped here, not kept for later.
  if (m_player && token != m_player->pushNotificationToken) {
    m_playerServer->UpdatePlayerNotificationToken(m_player->objectID, token);
  }
}

void PlayerHandler::UpdatePlayerSegments(const ZQCore::Json::Table& extraData) {
  const ZQCore::Json::Value* segments = extraData.Find("segment_ids");
  // A missing key means no news, so the segments stay; an explicit null below clears them.
  if (!segments) return;
  if (segments->IsNull()) {
    m_segmentIDs.reset();
  } else if (const ZQCore::Json::List* list = segments->AsList()) {
    // An empty list leaves the ids present but empty, unlike null. Both join to the same empty
    // text, but the player-created event is handed the optional itself.
    m_segmentIDs.emplace();
    for (const ZQCore::Json::Value& entry : *list) {
      // Text entries are kept as they are, without the quotes that JSON encoding would add; other
      // values are stored in their JSON form.
      m_segmentIDs->push_back(entry.AsText() ? *entry.AsText() : JSON::JsonEncode(entry));
    }
  } else {
    Engine::Log::Warning("PlayerHandler: \"segment_ids\" is neither a list nor null; the segments stay as they were");
    return;
  }
  // Rebuilt after a null as well, so the stored text is overwritten when the segments are cleared.
  m_segmentId = CreateSegmentIdString();
  ZQCore::Umbrella::Core().SetString(GAME_SEGMENT_ID, m_segmentId);
}

std::string PlayerHandler::GetSegmentId() { return ZQCore::Umbrella::Core().GetString(GAME_SEGMENT_ID, m_segmentId); }

std::string PlayerHandler::CreateSegmentIdString() const {
  std::string joined;
  if (!m_segmentIDs) return joined;
  // The comma goes before every id but the first: "a" and "b" give "a,b". Commas inside an id are
  // not escaped.
  for (size_t i = 0; i < m_segmentIDs->size(); ++i) joined += (i ? "," : "") + (*m_segmentIDs)[i];
  return joined;
}

// None means there is no player yet; a player whose country is unset gives an empty string
// instead.
std::optional<std::string> PlayerHandler::GetCountryCode() {
  if (!m_player) return std::nullopt;
  return m_player->country;
}

}  // namespace ZQServer::Player
