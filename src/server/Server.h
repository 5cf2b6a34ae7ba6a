#pragma once
// The back-end client. There is no queue or transport yet: a request is neither sent nor answered,
// and the environment stays unchosen.
#include <cstdint>
#include <string>

#include "core/services/IServer.h"
#include "server/AuthDetails.h"

namespace ZQServer::Server {

enum class ServerEnviromentID : int32_t { UNKNOWN = 0, STAGING = 1, UAT = 2, LIVE = 3, NUM = 4 };

class Server : public ZQCore::Services::IServer {
 public:
  void Initialise(IDelegate* del) override { m_delegate = del; }
  // Nothing is queued: the key is empty and no callback runs.
  std::string QueueRequest(Request request, std::string groupId, ErrorCallback errorCallback,
                           ResponseCallback finishedCallback, ResponseCallback cacheCallback,
                           int64_t cacheTimeout, float responseTimeout) override;
  void WriteOutCache(bool /*threaded*/) override {}
  const ZQServer::Server::AuthDetails& GetAuthDetails() const override { return m_authDetails; }
  bool IsCurrentEnvironmentLive() const override { return m_currentEnviroment == ServerEnviromentID::LIVE; }
  // Device epoch milliseconds plus the back end's last known clock offset.
  int64_t GetServerAdjustedEpochTimeMills() const override;
  void DoOnApplicationPause(bool /*pause*/) override {}
  void DoOnApplicationQuit() override {}

 private:
  int64_t m_lastServerTimeOffset = 0;
  ServerEnviromentID m_currentEnviroment = ServerEnviromentID::UNKNOWN;
  ZQServer::Server::AuthDetails m_authDetails;
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQServer::Server
