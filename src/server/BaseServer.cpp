/*
 * Forms each request group from the class name and the counter: the first adaptor's ends in 0, the
 * next one's in 1.
 */
#include "server/BaseServer.h"

#include "engine/Statics.h"

namespace ZQServer::Requests {

BaseServer::BaseServer(const std::string& className) {
  if (s_instanceId == 0) Engine::Statics::RegisterReset(&s_instanceId, [] { s_instanceId = 0; });
  m_requestGroupId = className + std::to_string(s_instanceId);
  ++s_instanceId;
}

}  // namespace ZQServer::Requests
