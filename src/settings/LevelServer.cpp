/*
 * Fetches the level list and passes the replies to one delegate. GetLevels fills the options,
 * LevelRequest turns them into a request for the shared server client, and the answer returns
 * through one of three callbacks. Cached and fetched documents both end in the delegate's
 * GetLevelsSuccess, so a delegate has to cope with more than one call per GetLevels.
 */
#include "settings/LevelServer.h"

#include <utility>

#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/TypeName.h"
#include "server/AdaptorHelpers.h"
#include "settings/LevelDocuments.h"

namespace SwervixServerObject {

using ZQServer::Server::CacheSearchCriteria;

void LevelRequest::GetLevels(const ZQServer::Requests::BaseOptions& options, CacheSearchCriteria cacheSearch,
                             std::vector<CacheSearchCriteria> helperCacheSearch, ZQServer::Server::ErrorCallback error,
                             ZQServer::Server::ResponseCallback success, ZQServer::Server::ResponseCallback cache) {
  ZQServer::Server::Request request;
  request.method = "GET";
  request.endpoint = "swervix/levels";
  request.cacheToDisk = true;
  request.hitCacheSearch = std::move(cacheSearch);
  request.helperCacheSearch = std::move(helperCacheSearch);
  // Has to run before AddRequest, which takes the request by move.
  options.UpdateArgs(request.requestData.args);
  ZQCore::Umbrella::Server().AddRequest(std::move(request), options.requestGroupId, std::move(error),
                                        std::move(success), std::move(cache), options.cacheTimeOut, -1);
}

LevelServer::LevelServer(IDelegate* myDelegate)
    : BaseServer(Engine::FullTypeName<LevelServer>()), m_delegate(myDelegate) {}

void LevelServer::GetLevels() {
  ZQServer::Requests::BaseOptions options;
  options.cacheTimeOut = LEVELS_CACHE_TIMEOUT;
  options.requestGroupId = m_requestGroupId;
  // The level order is searched for as a helper object, so the cache is asked for both halves of
  // the reply. The callbacks capture this and may come after the object is gone, hence the
  // WhileAlive wrappers.
  LevelRequest::GetLevels(
      options, ZQServer::Requests::SearchFor<Level>(), {ZQServer::Requests::SearchFor<LevelOrder>()},
      WhileAlive([this](const ZQCore::Json::Table& error) { GetLevelsFailedCallback(error); }),
      WhileAlive([this](Handler handler) { GetLevelsSuccessCallback(std::move(handler)); }),
      WhileAlive([this](Handler handler) { CacheCallBack(std::move(handler)); }));
}

void LevelServer::GetLevelsSuccessCallback(Handler handler) {
  if (m_delegate) m_delegate->GetLevelsSuccess(std::move(handler));
}

void LevelServer::CacheCallBack(Handler handler) {
  if (m_delegate) m_delegate->GetLevelsSuccess(std::move(handler));
}

void LevelServer::GetLevelsFailedCallback(const ZQCore::Json::Table& /*error*/) {}

}  // namespace SwervixServerObject
