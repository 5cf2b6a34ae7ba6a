#pragma once
// The player handler's adaptor: turns the "users" answers into calls on its delegate. An answer
// without a player as its first hit is an error for the delegate. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "core/json/Value.h"
#include "server/BaseServer.h"
#include "server/Player.h"
#include "server/PlayersRequest.h"

namespace ZQCore::Services {
class IServer;
}
namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class PlayerServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void HandlePlayer(std::shared_ptr<Player> player, Handler reply) = 0;
    virtual void PlayerCreated(std::shared_ptr<Player> player) = 0;
    virtual void Error() = 0;
  };

  // A null delegate hears nothing.
  explicit PlayerServer(IDelegate* del);

  // The locale is the device's language code.
  void CreatePlayer(ZQCore::Services::IServer* server, std::optional<ZQCore::Json::Table> clientABGroups);
  void GetPlayer(ZQCore::Services::IServer* server, const std::string& authPlayerID);
  void UpdatePlayer(const std::string& authPlayerID, const std::string& countryCode);
  void UpdatePlayerAdvertisingID(const std::string& authPlayerID, const std::string& advertisingID);
  void UpdatePlayerVendorID(const std::string& authPlayerID, const std::string& vendorID);
  void UpdatePlayerNotificationToken(const std::string& authPlayerID, const std::string& token);
  // Both outcomes are ignored.
  void UpdateAcquisition(const std::string& playerID, std::shared_ptr<Player::Acquisition> acquisition);

  // The crash-reporter line "NewPlayerError code: <code>, status: <status>" (-2 and "none" when the
  // error lacks them) and a non-fatal exception "NewPlayerError"; then Error().
  void NewPlayerError(const ZQCore::Json::Table& error);

 private:
  void SendUpdate(const std::string& authPlayerID, const PlayersRequest::UpdateOptions& options);
  // Hit 0 as a player to `onPlayer`, else Error().
  Server::ResponseCallback ToPlayer(void (*onPlayer)(IDelegate&, std::shared_ptr<Player>, Handler));

  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
