/*
 * Builds the requests on the "users" endpoint and hands them to the queue with their callbacks.
 * Creation and sign-in put their data in the unsigned payload, since they address no existing
 * player in the URI; fetch and updates name the player there and write the rest into the signed
 * args. The request is moved into the queue call, so everything must be set on it before that. The
 * one piece of shared state is the static new-user hook, which CreateUser consults when its answer
 * arrives.
 */
#include "server/PlayersRequest.h"

#include <utility>

#include "core/services/IServer.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/VendorID.h"
#include "engine/Statics.h"

namespace ZQServer::Requests {
namespace {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

// QueueItem arms no timer for a response timeout of zero or less, so with -1 these requests are
// not given up for a slow answer.
constexpr float NO_RESPONSE_TIMEOUT = -1;
constexpr const char* USERS = "users";

// Fields not set here keep the defaults of Request, so each caller states only what differs. An
// empty `uriObject` means the call addresses the collection and not one player.
Server::Request Users(std::string method, std::string uriObject) {
  Server::Request request;
  request.method = std::move(method);
  request.endpoint = USERS;
  request.uriObject = std::move(uriObject);
  return request;
}

// Leaves the key out instead of writing an empty text, so an update carries just the fields it
// changes. It also means that an empty string cannot be used to clear a value the back end already
// holds.
void SetWhenNotEmpty(Table& args, const char* key, const std::string& value) {
  if (!value.empty()) args.Set(key, Value(value));
}

}  // namespace

// ---- options

void PlayersRequest::UsersOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  // With no ids the key is still written, as an empty list.
  List ids;
  for (const std::string& id : m_playerIDs) ids.push_back(Value(id));
  args.Set("player_ids", Value(std::move(ids)));
}

void PlayersRequest::UpdateOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  SetWhenNotEmpty(args, "country", m_countryCode);
  SetWhenNotEmpty(args, "facebook_auth_code", m_facebookAuthCode);
  SetWhenNotEmpty(args, "facebook_id", m_facebookID);
  SetWhenNotEmpty(args, "facebook_business_token", m_facebookBusinessToken);
  SetWhenNotEmpty(args, "name", m_name);
  SetWhenNotEmpty(args, "push_notification_token", m_notificationToken);
  SetWhenNotEmpty(args, "advertising_id", m_advertisingID);
  SetWhenNotEmpty(args, "vendor_id", m_vendorID);
  SetWhenNotEmpty(args, "adjust_id", m_adjustID);
}

void PlayersRequest::UpdatePlayerAcquisitionDataOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  if (m_acquisition) args.Set("acquisition", Value(m_acquisition->GenerateHashTable(false)));
}

// Unlike UpdateOptions, this writes every key even when its field is empty, so a field the caller
// forgot arrives as an empty text and not as a missing key.
Table PlayersRequest::FBAuthOptions::GeneratePayload() const {
  Table payload;
  payload.Set("auth_player_id", Value(m_authPlayer));
  payload.Set("facebook_id", Value(m_facebookID));
  payload.Set("facebook_business_token", Value(m_businessToken));
  payload.Set("facebook_auth_code", Value(m_authToken));
  payload.Set("install_id", Value(m_installID));
  payload.Set("locale", Value(m_locale));
  payload.Set("game_id", Value(m_gameID));
  payload.Set("game_edition_id", Value(m_gameEditionID));
  payload.Set("game_edition_version", Value(m_gameEditionVersion));
  return payload;
}

// ---- requests

void PlayersRequest::CreateUser(ZQCore::Services::IServer* server, std::optional<std::string> locale,
                                Server::ErrorCallback errorCallback, Server::ResponseCallback successCallback,
                                Server::ResponseCallback cacheCallback, std::optional<Table> abGroupHashTable) {
  // Without a client nothing is queued and neither callback runs, so a caller must not count on
  // hearing back.
  if (!server) return;
  Server::Request request = Users("POST", "");
  request.forceDoRequest = true;
  request.unAuthPayload.Set("locale", locale ? Value(std::move(*locale)) : Value());
  if (abGroupHashTable) request.unAuthPayload.Set("client_ab_groups", Value(std::move(*abGroupHashTable)));
  request.unAuthPayload.Set("vendor_id", Value(ZQCore::Utils::VendorID::get()));
  // The caller's callback is moved into this wrapper, which is what the queue keeps; the hook is
  // deliberately not captured with it.
  auto finished = [success = std::move(successCallback)](std::shared_ptr<Server::ResponseObjectHandler> answer) {
    // Read when the answer comes: the hook is the one installed then.
    if (s_newUserCreatedServerCallback) s_newUserCreatedServerCallback(answer);
    // The move empties `answer`, so it has to stay after the hook, which reads the same pointer.
    if (success) success(std::move(answer));
  };
  server->QueueRequest(std::move(request), "", std::move(errorCallback), std::move(finished), std::move(cacheCallback),
                       0, NO_RESPONSE_TIMEOUT);
}

void PlayersRequest::GetUsers(ZQCore::Services::IServer* server, const std::string& authPlayerID,
                              const UsersOptions& requestOptions, Server::ErrorCallback errorCallback,
                              Server::ResponseCallback successCallback, Server::ResponseCallback cacheCallback) {
  // As in CreateUser, a null client ends the call without an error callback.
  if (!server) return;
  Server::Request request = Users("GET", authPlayerID);
  request.cacheToDisk = false;
  request.ignoreFrozenRequestsFlag = true;
  requestOptions.UpdateArgs(request.requestData.args);
  server->QueueRequest(std::move(request), requestOptions.requestGroupId, std::move(errorCallback),
                       std::move(successCallback), std::move(cacheCallback), requestOptions.cacheTimeOut,
                       NO_RESPONSE_TIMEOUT);
}

void PlayersRequest::UpdateUser(const std::string& authPlayerID, const UpdateOptions& requestOptions,
                                Server::ErrorCallback errorCallback, Server::ResponseCallback successCallback,
                                Server::ResponseCallback cacheCallback) {
  Server::Request request = Users("PUT", authPlayerID);
  request.cacheToDisk = false;
  requestOptions.UpdateArgs(request.requestData.args);
  ZQCore::Umbrella::Server().AddRequest(std::move(request), requestOptions.requestGroupId, std::move(errorCallback),
                                        std::move(successCallback), std::move(cacheCallback),
                                        requestOptions.cacheTimeOut, NO_RESPONSE_TIMEOUT);
}

void PlayersRequest::UpdatePlayerAcquisitionData(const UpdatePlayerAcquisitionDataOptions& options,
                                                 Server::ErrorCallback errorCallback,
                                                 Server::ResponseCallback successCallback) {
  // The player id goes into the address alone, because UpdateArgs writes just the acquisition
  // record. For the id "42" this is PUT users/42 with "acquisition" in the args.
  Server::Request request = Users("PUT", options.m_playerID);
  options.UpdateArgs(request.requestData.args);
  ZQCore::Umbrella::Server().AddRequest(std::move(request), options.requestGroupId, std::move(errorCallback),
                                        std::move(successCallback), nullptr, 0, NO_RESPONSE_TIMEOUT);
}

void PlayersRequest::FacebookaAuthenticate(const FBAuthOptions& options, Server::ErrorCallback errorCallback,
                                           Server::ResponseCallback successCallback,
                                           Server::ResponseCallback cacheCallback) {
  Server::Request request = Users("POST", "");
  request.action = "facebook-authenticate";
  request.unAuthPayload = options.GeneratePayload();
  // The identity fields went into the unsigned payload above; only the common options belong in
  // the signed args. The qualified call runs the base version without virtual dispatch.
  options.BaseOptions::UpdateArgs(request.requestData.args);
  ZQCore::Umbrella::Server().AddRequest(std::move(request), "", std::move(errorCallback), std::move(successCallback),
                                        std::move(cacheCallback), 0, NO_RESPONSE_TIMEOUT);
}

// There is a single hook, so a second call replaces the first. An empty callback removes it, since
// CreateUser tests the hook before calling it.
void PlayersRequest::SetNewUserCreatedServerCallback(NewUserCreatedCallback callback) {
  // The hook is static and outlives its installer; the registered reset empties it and so releases
  // whatever the callback captured.
  Engine::Statics::RegisterReset(&s_newUserCreatedServerCallback, [] { s_newUserCreatedServerCallback = nullptr; });
  s_newUserCreatedServerCallback = std::move(callback);
}

}  // namespace ZQServer::Requests
