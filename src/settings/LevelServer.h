#pragma once
// The level list: its request builder and the level manager's adaptor. The reply carries the levels
// as hits and the level order as a helper object. Main thread.
#include <memory>
#include <vector>

#include "server/BaseOptions.h"
#include "server/BaseServer.h"
#include "server/Request.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace SwervixServerObject {

class LevelRequest {
 public:
  LevelRequest() = delete;
  // GET "swervix/levels", kept for disk, answered from the cached documents the searches find.
  static void GetLevels(const ZQServer::Requests::BaseOptions& options, ZQServer::Server::CacheSearchCriteria cacheSearch,
                        std::vector<ZQServer::Server::CacheSearchCriteria> helperCacheSearch,
                        ZQServer::Server::ErrorCallback error, ZQServer::Server::ResponseCallback success,
                        ZQServer::Server::ResponseCallback cache);
};

class LevelServer : public ZQServer::Requests::BaseServer {
 public:
  using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetLevelsSuccess(Handler handler) = 0;
    virtual void GetLevelsFail(const ZQCore::Json::Table& error) = 0;
  };

  static constexpr int32_t LEVELS_CACHE_TIMEOUT = 5000;  // ms

  // A null delegate hears nothing.
  explicit LevelServer(IDelegate* myDelegate);

  // The cached documents, when found, reach the delegate first and the fetched ones after.
  void GetLevels();
  void GetLevelsSuccessCallback(Handler handler);
  void CacheCallBack(Handler handler);
  // A failed fetch is dropped: the level manager keeps the list it has.
  void GetLevelsFailedCallback(const ZQCore::Json::Table& error);

 private:
  IDelegate* m_delegate;
};

}  // namespace SwervixServerObject
