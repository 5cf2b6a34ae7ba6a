#include "server/Server.h"

#include "core/utils/TimeUtils.h"

namespace ZQServer::Server {

std::string Server::QueueRequest(Request, std::string, ErrorCallback, ResponseCallback, ResponseCallback,
                                 int64_t, float) {
  return {};
}

int64_t Server::GetServerAdjustedEpochTimeMills() const {
  return ZQCore::Utils::TimeUtils::GetEpochTimeMills() + m_lastServerTimeOffset;
}

}  // namespace ZQServer::Server
