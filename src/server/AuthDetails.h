#pragma once
// The back-end client's persisted identity (install, edition, player and signing key) and the
// identity payload with its signature that travels with every back-end request.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/Value.h"

namespace ZQServer::Server {

class Request;
class ResponseObjectHandler;

// The core of the identity payload; the payload itself is built as a table.
struct AuthPayload {
  std::string install_id;
  std::string game_id;
  std::string game_edition_id;
  std::string game_edition_version;
  std::string request_data;
};

// Empty text stands for no value. authCreationKey and facebookAccessToken are credentials: they live
// in the protected store only and are never logged.
class AuthDetails {
 public:
  static constexpr const char* GAME_ID = "swervix";
  static constexpr const char* NEW_INSTALL_EDITION_ID = "android";

  std::string authCreationKey;
  std::string authPlayerId;
  std::string authInstallId;
  std::string authGameEditionId;
  std::string authGameEditionVersion;
  std::string facebookAccessToken;
  std::string authResourceVariant;  // only ever read
  bool freezeRequests = false;

  // Credentials an older version kept in the preference store move to the protected store here. A
  // player without its creation key loads as no identity at all (logged), so start-up makes a new
  // installation instead of sending unsigned requests for ever.
  void LoadFromPlayerPreferences();
  // False when a store could not be written (the failure is logged).
  bool SaveToPlayerPreferences();
  // A new player's identifier and creation key, from its creation reply.
  bool SaveAuth(std::string_view playerId, std::string_view creationKey);
  // The same from the creation reply: its first ordered id and its creation key.
  bool SaveAuth(const ResponseObjectHandler& reply);
  void initAuthInstallId(int32_t seed);
  // First start: a random install identifier and the new-installation edition, saved.
  void NewInstall();
  // Clears the whole preference store and the protected store.
  void Logout();

  // The payload of one send of `request` to `uri` (no query). Sets the request data's uri, and on the
  // first signed send keeps the signature in request.requestHash, so every resend carries it unchanged.
  ZQCore::Json::Table CreateAuthPayload(Request& request, std::string_view uri) const;
};

}  // namespace ZQServer::Server
