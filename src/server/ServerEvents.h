#pragma once
// How the rest of the system learns about the player and about the extra data the back end sends
// with its replies.
#include <memory>

#include "core/events/HubEvent.h"
#include "core/json/Value.h"

namespace ZQServer::Requests {
class Player;
}

namespace ZQServer::Events {

class ServerEvents {
 public:
  ServerEvents() = delete;

  using PlayerEvent = ZQCore::Events::HubEvent<const std::shared_ptr<Requests::Player>&>::Listener;
  using ExtraDataEvent = ZQCore::Events::HubEvent<const ZQCore::Json::Table&>::Listener;

  // The back end has created the player and its identity is saved.
  static inline constinit ZQCore::Events::HubEvent<const std::shared_ptr<Requests::Player>&> NewPlayer;
  // The existing player was fetched or updated.
  static inline constinit ZQCore::Events::HubEvent<const std::shared_ptr<Requests::Player>&> GotPlayer;
  // A successful reply carried an "extra_data" table.
  static inline constinit ZQCore::Events::HubEvent<const ZQCore::Json::Table&> ExtraData;

  static void SendNewPlayerEvent(const std::shared_ptr<Requests::Player>& player) { NewPlayer.Send(player); }
  static void SendGotPlayerEvent(const std::shared_ptr<Requests::Player>& player) { GotPlayer.Send(player); }
  static void SendExtraDataEvent(const ZQCore::Json::Table& dataToSend) { ExtraData.Send(dataToSend); }
};

}  // namespace ZQServer::Events
