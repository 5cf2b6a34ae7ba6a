/*
 * Issues the player's creation, fetch and single-field updates through PlayersRequest and routes
 * the answers to one delegate. Creation and fetch use the back-end client passed in, while the
 * updates need only the player's id. A fetch and an update made through SendUpdate both end in
 * HandlePlayer, so the delegate cannot tell them apart by the call; creation ends in
 * PlayerCreated. Acquisition data is sent without callbacks and never reaches the delegate.
 */
#include "server/PlayerServer.h"

#include <stdexcept>
#include <utility>

#include "analytics/FirebaseManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/TypeName.h"
#include "server/ResponseObjectHandler.h"

namespace ZQServer::Requests {

PlayerServer::PlayerServer(IDelegate* del) : BaseServer(Engine::FullTypeName<PlayerServer>()), m_delegate(del) {}

// `onPlayer` is a plain function pointer, so the lambdas given to it cannot capture anything; the
// delegate reaches them as an argument instead.
Server::ResponseCallback PlayerServer::ToPlayer(void (*onPlayer)(IDelegate&, std::shared_ptr<Player>, Handler)) {
  return ToDelegate(m_delegate, [onPlayer](IDelegate& d, Handler answer) {
    // A null answer and an answer without a player at index 0 take the same path to Error(), so
    // `onPlayer` can rely on a non-null player.
    std::shared_ptr<Player> player = answer ? answer->GetHitFromIndex<Player>(0) : nullptr;
    if (!player) {
      d.Error();
      return;
    }
    onPlayer(d, std::move(player), std::move(answer));
  });
}

// Creation errors go through NewPlayerError, which logs before it tells the delegate; a failed
// fetch goes straight to Error().
void PlayerServer::CreatePlayer(ZQCore::Services::IServer* server, std::optional<ZQCore::Json::Table> clientABGroups) {
  PlayersRequest::CreateUser(
      server, ZQCore::Umbrella::Core().DeviceGetLanguageCode(),
      WhileAlive([this](const ZQCore::Json::Table& error) { NewPlayerError(error); }),
      ToPlayer([](IDelegate& d, std::shared_ptr<Player> player, Handler) { d.PlayerCreated(std::move(player)); }),
      nullptr, std::move(clientABGroups));
}

void PlayerServer::GetPlayer(ZQCore::Services::IServer* server, const std::string& authPlayerID) {
  PlayersRequest::UsersOptions options;
  // The id travels twice: in the address, as users/<id>, and as the one entry of "player_ids".
  options.m_playerIDs = {authPlayerID};
  PlayersRequest::GetUsers(
      server, authPlayerID, options, ToDelegate(m_delegate, [](IDelegate& d, const ZQCore::Json::Table&) { d.Error(); }),
      ToPlayer([](IDelegate& d, std::shared_ptr<Player> player, Handler answer) {
        d.HandlePlayer(std::move(player), std::move(answer));
      }),
      nullptr);
}

// Each caller fills one field of the options and empty fields are not written, so an update leaves
// the player's other fields out. An empty value still sends the PUT, just without its key.
void PlayerServer::SendUpdate(const std::string& authPlayerID, const PlayersRequest::UpdateOptions& options) {
  PlayersRequest::UpdateUser(
      authPlayerID, options, ToDelegate(m_delegate, [](IDelegate& d, const ZQCore::Json::Table&) { d.Error(); }),
      ToPlayer([](IDelegate& d, std::shared_ptr<Player> player, Handler answer) {
        d.HandlePlayer(std::move(player), std::move(answer));
      }),
      nullptr);
}

void PlayerServer::UpdatePlayer(const std::string& authPlayerID, const std::string& countryCode) {
  PlayersRequest::UpdateOptions options;
  options.m_countryCode = countryCode;
  SendUpdate(authPlayerID, options);
}

void PlayerServer::UpdatePlayerAdvertisingID(const std::string& authPlayerID, const std::string& advertisingID) {
  PlayersRequest::UpdateOptions options;
  options.m_advertisingID = advertisingID;
  SendUpdate(authPlayerID, options);
}

void PlayerServer::UpdatePlayerVendorID(const std::string& authPlayerID, const std::string& vendorID) {
  PlayersRequest::UpdateOptions options;
  options.m_vendorID = vendorID;
  SendUpdate(authPlayerID, options);
}

void PlayerServer::UpdatePlayerNotificationToken(const std::string& authPlayerID, const std::string& token) {
  PlayersRequest::UpdateOptions options;
  options.m_notificationToken = token;
  SendUpdate(authPlayerID, options);
}

void PlayerServer::UpdateAcquisition(const std::string& playerID, std::shared_ptr<Player::Acquisition> acquisition) {
  PlayersRequest::UpdatePlayerAcquisitionDataOptions options;
  options.m_playerID = playerID;
  options.m_acquisition = std::move(acquisition);
  PlayersRequest::UpdatePlayerAcquisitionData(options, nullptr, nullptr);
}

void PlayerServer::NewPlayerError(const ZQCore::Json::Table& error) {
  const ZQCore::Json::Value* codeValue = error.Find("code");
  // No code results both when the key is absent and when AsInt yields nothing, and the log then
  // shows -2 for either.
  const std::optional<int32_t> code = codeValue ? codeValue->AsInt() : std::nullopt;
  const ZQCore::Json::Value* statusValue = error.Find("status");
  const std::string* status = statusValue ? statusValue->AsText() : nullptr;
  ZQCore::Firebase::FirebaseManager::LogMessage("NewPlayerError code: " + std::to_string(code.value_or(-2)) +
                                                ", status: " + (status ? *status : std::string("none")));
  ZQCore::Firebase::FirebaseManager::LogException(std::runtime_error("NewPlayerError"));
  // This call does not pass through ToDelegate, so the null delegate has to be checked here.
  if (m_delegate) m_delegate->Error();
}

}  // namespace ZQServer::Requests
