/*
 * Requests the player's bank and the currency catalogue from the back end and answers lookups from
 * the replies. The bank stays inside the kept reply handler and is dug out anew for each balance
 * query, while the currencies are moved into a list of their own. Until Initialise has created the
 * server adaptor, requests do nothing and lookups give null or 0.
 */
#include "economy/BankManager.h"

#include <utility>

#include "economy/MarketEvents.h"
#include "server/EconomyRecords.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"

namespace ZQMarket {

using ZQServer::Events::ServerEvents;

BankManager::~BankManager() { ServerEvents::NewPlayer.Remove(this); }

void BankManager::Initialise() {
  m_bankServer = std::make_unique<ZQServer::Requests::BankServer>(this);
  RequestBank();
  // Registered under this object's address, which is the key the destructor uses to remove it.
  ServerEvents::NewPlayer.Add(this, [this](const std::shared_ptr<ZQServer::Requests::Player>&) { RequestBank(); });
}

void BankManager::RequestBank() {
  if (!m_bankServer) return;
  m_bankServer->GetBank(0);
  m_bankServer->GetCurrencies();
}

void BankManager::GetBankSuccess(Handler handler) {
  m_responseObjectHandler = std::move(handler);
  MarketEvents::SendBankFetchedEvent();
}

// A cached reply is kept without an event; GetBankSuccess is the one that announces.
void BankManager::GetBankCacheSuccess(Handler handler) { m_responseObjectHandler = std::move(handler); }

void BankManager::GetCurrenciesSuccess(std::vector<Currency> currencies) {
  // Replaced, never appended: a cached and then a fresh answer leave one entry per currency.
  m_currencies.clear();
  // Null entries are dropped here, which lets GetCurrencyWithCode dereference each entry
  // unchecked.
  for (Currency& currency : currencies)
    if (currency) m_currencies.push_back(std::move(currency));
  // One event per kept currency, so an empty catalogue sends none.
  for (size_t i = 0; i < m_currencies.size(); ++i) MarketEvents::SendEventCurrencyUpdate();
}

BankManager::Bank BankManager::GetBankObjectFromCache() const {
  if (!m_responseObjectHandler) return nullptr;
  if (Bank hit = m_responseObjectHandler->GetHitFromIndex<ZQServer::Requests::Bank>(0)) return hit;
  return m_responseObjectHandler->GetHelperObject<ZQServer::Requests::Bank>();
}

int32_t BankManager::GetCurrencyBalance(const std::string& currencyCode) const {
  const Bank bank = GetBankObjectFromCache();
  if (!bank) return 0;
  const int32_t* balance = bank->balances.Find(currencyCode);
  return balance ? *balance : 0;
}

BankManager::Currency BankManager::GetCurrencyWithCode(const std::string& code) const {
  for (const Currency& currency : m_currencies)
    if (currency->code == code) return currency;
  return nullptr;
}

}  // namespace ZQMarket
