#pragma once
// The "users" requests: create, fetch and update the player, its acquisition data, and the
// social-network sign-in. Creation and fetch go straight to the back-end client they are given; the
// others through the facade. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "server/BaseOptions.h"
#include "server/Player.h"
#include "server/Request.h"

namespace ZQCore::Services {
class IServer;
}

namespace ZQServer::Requests {

class PlayersRequest {
 public:
  PlayersRequest() = delete;

  using NewUserCreatedCallback = std::function<void(const std::shared_ptr<Server::ResponseObjectHandler>&)>;

  class UsersOptions : public BaseOptions {
   public:
    std::vector<std::string> m_playerIDs;
    // + "player_ids".
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  class UpdateOptions : public BaseOptions {
   public:
    std::string m_countryCode;
    std::string m_facebookBusinessToken;
    std::string m_name;
    std::string m_notificationToken;
    std::string m_facebookID;
    std::string m_facebookAuthCode;
    std::string m_advertisingID;
    std::string m_vendorID;
    std::string m_adjustID;
    // + each field that is not empty, in the back end's order: "country", "facebook_auth_code",
    // "facebook_id", "facebook_business_token", "name", "push_notification_token", "advertising_id",
    // "vendor_id", "adjust_id".
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  class UpdatePlayerAcquisitionDataOptions : public BaseOptions {
   public:
    std::string m_playerID;
    std::shared_ptr<Player::Acquisition> m_acquisition;
    // + "acquisition": every key of the record (none when there is no record).
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  class FBAuthOptions : public BaseOptions {
   public:
    std::string m_authPlayer;
    std::string m_facebookID;
    std::string m_businessToken;
    std::string m_authToken;
    std::string m_installID;
    std::string m_locale;
    std::string m_gameID;
    std::string m_gameEditionID;
    std::string m_gameEditionVersion;
    // The identity-side table of the sign-in.
    ZQCore::Json::Table GeneratePayload() const;
  };

  // POST "users", sent before any player exists. The payload carries "locale" (null when none),
  // "client_ab_groups" (only when given) and "vendor_id". On success the new-user hook runs first,
  // then `successCallback`, with the same answer.
  static void CreateUser(ZQCore::Services::IServer* server, std::optional<std::string> locale,
                         Server::ErrorCallback errorCallback, Server::ResponseCallback successCallback,
                         Server::ResponseCallback cacheCallback, std::optional<ZQCore::Json::Table> abGroupHashTable);
  // GET "users/<id>", never kept for disk, answered while requests are frozen.
  static void GetUsers(ZQCore::Services::IServer* server, const std::string& authPlayerID,
                       const UsersOptions& requestOptions, Server::ErrorCallback errorCallback,
                       Server::ResponseCallback successCallback, Server::ResponseCallback cacheCallback);
  // PUT "users/<id>".
  static void UpdateUser(const std::string& authPlayerID, const UpdateOptions& requestOptions,
                         Server::ErrorCallback errorCallback, Server::ResponseCallback successCallback,
                         Server::ResponseCallback cacheCallback);
  // PUT "users/<the options' player id>".
  static void UpdatePlayerAcquisitionData(const UpdatePlayerAcquisitionDataOptions& options,
                                          Server::ErrorCallback errorCallback, Server::ResponseCallback successCallback);
  // POST "users/facebook-authenticate".
  static void FacebookaAuthenticate(const FBAuthOptions& options, Server::ErrorCallback errorCallback,
                                    Server::ResponseCallback successCallback, Server::ResponseCallback cacheCallback);

  // The back-end client installs its new-player hook here at start-up.
  static void SetNewUserCreatedServerCallback(NewUserCreatedCallback callback);
  static bool HasNewUserCreatedServerCallback() { return static_cast<bool>(s_newUserCreatedServerCallback); }

 private:
  static inline NewUserCreatedCallback s_newUserCreatedServerCallback;
};

}  // namespace ZQServer::Requests
