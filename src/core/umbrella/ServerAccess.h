#pragma once
// The facade's back-end entry: the back-end client, the client A/B test system and the player handler.
#include <cstdint>
#include <optional>
#include <string>

#include "core/services/IClientABTestSystem.h"
#include "core/services/IPlayerHandler.h"
#include "core/services/IServer.h"
#include "core/utils/TimeUtils.h"

namespace ZQCore {

class ServerAccess {
 public:
  // Returns the request key.
  std::string AddRequest(ZQServer::Server::Request request, std::string groupId,
                         ZQServer::Server::ErrorCallback errorCallback,
                         ZQServer::Server::ResponseCallback finishedCallback,
                         ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                         float responseTimeout);
  void WriteOutCache();
  // Whether a back-end client is registered; the calls below assume one.
  bool HasServer() const { return m_server != nullptr; }
  // An exchange has been started and has not ended yet.
  bool HasRequestsInProgress();
  // One queue pass now, without waiting for the next tick.
  void FlushQueue();
  bool GetHasAuthPlayer();
  // Whether the back-end client holds the requests that obey the freeze.
  bool GetRequestsFrozen();
  std::string GetPlayerID();
  std::string GetInstallID();
  std::string GetPlatformID();
  bool GetIsLiveEnvironment();
  int64_t GetServerAdjustedEpochTimeMills();
  Utils::DateTime GetServerAdjustedEpochDateTime();
  std::optional<std::string> GetClientABGroupIDFromTestID(const std::string& testID);
  std::optional<std::string> GetGameSegmentId();
  std::optional<std::string> GetPlayerCountryCode();

 private:
  friend class Umbrella;

  Services::IServer* m_server = nullptr;
  Services::IClientABTestSystem* m_clientABTestSystem = nullptr;
  Services::IPlayerHandler* m_playerHandler = nullptr;
};

}  // namespace ZQCore
