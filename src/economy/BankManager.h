#pragma once
// The player's back-end bank (one balance per currency code, as last answered by the back end or its
// object cache) and the currency catalogue. Balances are read from the kept answer when asked, so
// a later write of the cache (the journal upload's reply) shows at once. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/BankServer.h"

namespace ZQServer::Requests {
class Bank;
}

namespace ZQMarket {

class BankManager final : public ZQServer::Requests::BankServer::IDelegate {
 public:
  using Handler = ZQServer::Requests::BankServer::Handler;
  using Bank = std::shared_ptr<ZQServer::Requests::Bank>;
  using Currency = std::shared_ptr<ZQServer::Requests::Currency>;

  BankManager() = default;
  ~BankManager() override;
  BankManager(const BankManager&) = delete;
  BankManager& operator=(const BankManager&) = delete;

  // Asks for the bank and the currencies, and again whenever the back end creates a new player.
  void Initialise();

  void GetBankSuccess(Handler handler) override;
  void GetBankCacheSuccess(Handler handler) override;
  void GetBankFail() override {}
  void GetCurrenciesSuccess(std::vector<Currency> currencies) override;
  void GetCurrenciesFail() override {}

  // The kept answer's first hit, else its bank helper; none without an answer.
  Bank GetBankObjectFromCache() const;
  // 0 without a bank or an entry for the code.
  int32_t GetCurrencyBalance(const std::string& currencyCode) const;
  Currency GetCurrencyWithCode(const std::string& code) const;
  const std::vector<Currency>& GetCurrencies() const { return m_currencies; }

 private:
  void RequestBank();

  // Dropping the adaptor silences its outstanding replies.
  std::unique_ptr<ZQServer::Requests::BankServer> m_bankServer;
  Handler m_responseObjectHandler;
  std::vector<Currency> m_currencies;
};

}  // namespace ZQMarket
