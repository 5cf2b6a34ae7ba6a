/*
 * Passes the outcome of a campaign request to an interface its user implements, with separate
 * methods for a fresh reply, a cached reply and a failure.
 */
#pragma once
// The older cross-promotion manager's adaptor: its campaigns.
#include <cstdint>
#include <memory>

#include "server/BaseServer.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class CrossPromotionServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetCrossPromotionSuccess(Handler handler) = 0;
    virtual void GetCrossPromotionCache(Handler handler) = 0;
    virtual void GetCrossPromotionFailed() = 0;
  };

  // A null delegate hears nothing.
  explicit CrossPromotionServer(IDelegate* del);

  void GetCrossPromotion(int32_t cacheTimeout);

 private:
  // Not owned. It must outlive this adaptor, because the callback guard watches the adaptor's life
  // and not the delegate's.
  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
