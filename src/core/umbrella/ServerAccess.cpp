/*
 * Forwards back-end calls to the three managers that Umbrella::InitialiseServerUmbrella stores.
 * Most go through ForwardPresent, which runs the lambda on the manager, or logs the operation name
 * and returns a default value when the pointer is null. The segment and country queries test the
 * player handler themselves and answer nullopt without logging.
 */
#include "core/umbrella/ServerAccess.h"

#include <utility>

#include "core/umbrella/MissingManager.h"
#include "server/AuthDetails.h"

namespace ZQCore {

using Detail::ForwardPresent;
using Services::IServer;

// Without a server the returned key is an empty string and none of the three callbacks is called;
// the arguments are just destroyed.
std::string ServerAccess::AddRequest(ZQServer::Server::Request request, std::string groupId,
                                     ZQServer::Server::ErrorCallback errorCallback,
                                     ZQServer::Server::ResponseCallback finishedCallback,
                                     ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                                     float responseTimeout) {
  // Capturing by reference is sound because ForwardPresent calls the lambda before it returns, and
  // at most once, so each argument is moved from only once.
  return ForwardPresent(m_server, "ServerAccess.AddRequest", [&](IServer& server) {
    return server.QueueRequest(std::move(request), std::move(groupId), std::move(errorCallback),
                               std::move(finishedCallback), std::move(cacheCallback), cacheTimeout,
                               responseTimeout);
  });
}

bool ServerAccess::HasRequestsInProgress() {
  return ForwardPresent(m_server, "ServerAccess.HasRequestsInProgress",
                        [](IServer& server) { return server.HasRequestsInProgress(); });
}

void ServerAccess::FlushQueue() {
  ForwardPresent(m_server, "ServerAccess.FlushQueue", [](IServer& server) { server.FlushQueue(); });
}

void ServerAccess::WriteOutCache() {
  ForwardPresent(m_server, "ServerAccess.WriteOutCache",
                 [](IServer& server) { server.WriteOutCache(false); });
}

// False has two meanings: the server holds an empty player ID, or there is no server. HasServer()
// tells them apart.
bool ServerAccess::GetHasAuthPlayer() {
  return ForwardPresent(m_server, "ServerAccess.GetHasAuthPlayer",
                        [](IServer& server) { return !server.GetAuthDetails().authPlayerId.empty(); });
}

bool ServerAccess::GetRequestsFrozen() {
  return ForwardPresent(m_server, "ServerAccess.GetRequestsFrozen",
                        [](IServer& server) { return server.GetAuthDetails().freezeRequests; });
}

std::string ServerAccess::GetPlayerID() {
  return ForwardPresent(m_server, "ServerAccess.GetPlayerID",
                        [](IServer& server) { return server.GetAuthDetails().authPlayerId; });
}

std::string ServerAccess::GetInstallID() {
  return ForwardPresent(m_server, "ServerAccess.GetInstallID",
                        [](IServer& server) { return server.GetAuthDetails().authInstallId; });
}

// The platform ID is the game edition ID of the auth details; no separate platform field is read.
std::string ServerAccess::GetPlatformID() {
  return ForwardPresent(m_server, "ServerAccess.GetPlatformID",
                        [](IServer& server) { return server.GetAuthDetails().authGameEditionId; });
}

bool ServerAccess::GetIsLiveEnvironment() {
  return ForwardPresent(m_server, "ServerAccess.GetIsLiveEnvironment",
                        [](IServer& server) { return server.IsCurrentEnvironmentLive(); });
}

// Without a server this returns 0, which as an epoch time is the start of 1970, so test
// HasServer() before comparing times.
int64_t ServerAccess::GetServerAdjustedEpochTimeMills() {
  return ForwardPresent(m_server, "ServerAccess.GetServerAdjustedEpochTimeMills",
                        [](IServer& server) { return server.GetServerAdjustedEpochTimeMills(); });
}

// Converts the same millisecond count as the method above. Without a server the conversion is
// skipped too, so the result is a default-constructed DateTime and not the conversion of 0.
Utils::DateTime ServerAccess::GetServerAdjustedEpochDateTime() {
  return ForwardPresent(m_server, "ServerAccess.GetServerAdjustedEpochDateTime", [](IServer& server) {
    return Utils::TimeUtils::GetDateTimeFromEpochTime(server.GetServerAdjustedEpochTimeMills());
  });
}

// Depends on the A/B test system's own pointer, so HasServer() says nothing about whether this can
// answer.
std::optional<std::string> ServerAccess::GetClientABGroupIDFromTestID(const std::string& testID) {
  return ForwardPresent(
      m_clientABTestSystem, "ServerAccess.GetClientABGroupIDFromTestID",
      [&](Services::IClientABTestSystem& system) { return system.GetGroupIDFromTestID(testID); });
}

// A missing player handler is treated as an ordinary case here: the caller gets nullopt and the
// log stays quiet.
std::optional<std::string> ServerAccess::GetGameSegmentId() {
  if (!m_playerHandler) return std::nullopt;
  return m_playerHandler->GetSegmentId();
}

std::optional<std::string> ServerAccess::GetPlayerCountryCode() {
  if (!m_playerHandler) return std::nullopt;
  return m_playerHandler->GetCountryCode();
}

}  // namespace ZQCore
