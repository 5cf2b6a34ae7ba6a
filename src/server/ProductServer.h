#pragma once
// The product manager's adaptor: the product catalogue with its categories and special offers.
#include <cstdint>
#include <memory>

#include "server/BaseServer.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class ProductServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetProductsCacheSuccess(Handler handler) = 0;
    virtual void GetProductsSuccess(Handler handler) = 0;
    virtual void GetProductsFail() = 0;
  };

  // A null delegate hears nothing.
  explicit ProductServer(IDelegate* del);

  void GetProducts(int32_t cacheTime);

 private:
  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
