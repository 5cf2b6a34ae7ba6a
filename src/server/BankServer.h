#pragma once
// The bank manager's adaptor: the player's balances and the currency catalogue.
#include <cstdint>
#include <memory>
#include <vector>

#include "server/BaseServer.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class Currency;

class BankServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetBankSuccess(Handler handler) = 0;
    virtual void GetBankCacheSuccess(Handler handler) = 0;
    virtual void GetBankFail() = 0;
    // One entry per hit position; empty where the hit is missing or not a currency.
    virtual void GetCurrenciesSuccess(std::vector<std::shared_ptr<Currency>> currencies) = 0;
    virtual void GetCurrenciesFail() = 0;
  };

  // A null delegate hears nothing.
  explicit BankServer(IDelegate* del);

  void GetBank(int32_t cacheTime);
  // Fresh and cached answers alike reach GetCurrenciesSuccess.
  void GetCurrencies();

 private:
  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
