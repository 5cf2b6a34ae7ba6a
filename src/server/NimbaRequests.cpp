/*
 * Builds the GET request for the quest list and queues it on the shared server with the caller's
 * cache searches and callbacks. Nothing is kept here between calls.
 */
#include "server/NimbaRequests.h"

#include <utility>

#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQServer::Requests {

void NimbaRequests::Quests(const QuestsOptions& options, Server::CacheSearchCriteria hitSearch,
                           std::vector<Server::CacheSearchCriteria> helperSearches, Server::ErrorCallback error,
                           Server::ResponseCallback success, Server::ResponseCallback cache) {
  Server::Request request;
  request.method = "GET";
  request.endpoint = "quests";
  request.cacheToDisk = true;
  request.hitCacheSearch = std::move(hitSearch);
  request.helperCacheSearch = std::move(helperSearches);
  // The arguments must be filled in before the request is moved into the queue. The group id and
  // cache timeout travel beside it.
  options.UpdateArgs(request.requestData.args);
  ZQCore::Umbrella::Server().AddRequest(std::move(request), options.requestGroupId, std::move(error),
                                        std::move(success), std::move(cache), options.cacheTimeOut, -1);
}

}  // namespace ZQServer::Requests
