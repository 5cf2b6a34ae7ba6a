#pragma once
// The quest list's request builder. The reply carries the quests as hits and their order as a helper
// object. Main thread.
#include <vector>

#include "server/BaseOptions.h"
#include "server/Request.h"

namespace ZQServer::Requests {

class NimbaRequests {
 public:
  NimbaRequests() = delete;

  class QuestsOptions : public BaseOptions {};

  // GET "quests", kept for disk, answered from the cached documents the searches find.
  static void Quests(const QuestsOptions& options, Server::CacheSearchCriteria hitSearch,
                     std::vector<Server::CacheSearchCriteria> helperSearches, Server::ErrorCallback error,
                     Server::ResponseCallback success, Server::ResponseCallback cache);
};

}  // namespace ZQServer::Requests
