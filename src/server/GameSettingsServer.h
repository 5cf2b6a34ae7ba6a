#pragma once
// The settings manager's adaptor: the remote settings document.
#include <cstdint>
#include <memory>

#include "server/BaseServer.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class GameSettingsServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetGameSettingsSuccess(Handler handler) = 0;
    virtual void GetGameSettingsCache(Handler handler) = 0;
    virtual void GetGameSettingsFail() = 0;
  };

  // A null delegate hears nothing.
  explicit GameSettingsServer(IDelegate* del);

  void GetGameSettings(int32_t cacheTimeout);

 private:
  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
