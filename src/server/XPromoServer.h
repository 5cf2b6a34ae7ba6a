#pragma once
// The cross-promotion ad manager's adaptor: its campaign query.
#include <memory>
#include <string>

#include "server/BaseServer.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class XPromoServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetXPromoFromServerSuccess(Handler handler) = 0;
    virtual void GetXPromoCacheFromServer(Handler handler) = 0;
    virtual void GetXPromoFromServerFail() = 0;
  };

  // A null delegate hears nothing.
  explicit XPromoServer(IDelegate* del);

  void GetXPromo(const std::string& quorvoSDKVersion);

 private:
  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
