/*
 * Sends a purchase or a consumption to the back end and turns its answer into one callback. Each
 * operation keeps its caller's callback in a member that doubles as the busy mark: set when the
 * request starts, emptied when it ends. Both replies and errors meet in an Ended method, where a
 * null handler means failure. On success the managers receive the reply first, the events follow,
 * and the caller hears last, so it finds the new state in place.
 */
#include "economy/LootboxManager.h"

#include <utility>

#include "core/json/Value.h"
#include "economy/BankManager.h"
#include "economy/InventoryItemManager.h"
#include "economy/MarketEvents.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRequests.h"
#include "server/ResponseObjectHandler.h"

namespace ZQMarket {

using ZQCore::Json::Table;
using ZQServer::Requests::LootboxRequest;

void LootboxManager::Initialise(InventoryItemManager* inventoryManager, BankManager* bankManager) {
  m_inventoryManager = inventoryManager;
  m_bankManager = bankManager;
}

// A cached answer is no outcome of this purchase: it is the reply to an earlier one, and taking it
// would report success and then drop the real result. Only the fresh reply or the error ends a call.
void LootboxManager::Purchase(const std::string& productCode, PurchaseCallback callback) {
  if (m_purchaseCompletedCallback) return;
  m_purchaseCompletedCallback = std::move(callback);
  // An empty callback would leave the slot looking free and let a second purchase start, so a
  // do-nothing one takes its place.
  if (!m_purchaseCompletedCallback) m_purchaseCompletedCallback = [](const std::string&, bool) {};
  std::weak_ptr<const int> life = m_life;
  LootboxRequest::Purchase(
      ZQServer::Requests::LootboxPurchaseOptions(), productCode,
      [this, life, productCode](const Table&) {
        if (!life.expired()) PurchaseEnded(productCode, nullptr);
      },
      [this, life, productCode](Handler reply) {
        // Success without a handler gets a fresh one, because PurchaseEnded reads null as failure.
        if (!life.expired())
          PurchaseEnded(productCode, reply ? reply : std::make_shared<ZQServer::Server::ResponseObjectHandler>());
      },
      [](const Handler&) {});
}

void LootboxManager::PurchaseEnded(const std::string& code, const Handler& reply) {
  // The slot is emptied before the callback runs, so the callback may itself start the next
  // purchase. The explicit null is needed because a moved-from std::function has no guaranteed
  // state.
  PurchaseCallback callback = std::move(m_purchaseCompletedCallback);
  m_purchaseCompletedCallback = nullptr;
  if (reply) {
    if (m_inventoryManager) m_inventoryManager->SetResponseObjectHandler(reply);
    MarketEvents::SendInventoryFetchedEvent();
  }
  if (callback) callback(code, reply != nullptr);
}

void LootboxManager::Consume(const std::vector<std::string>& productCodes, bool isReward, ConsumeCallback callback) {
  if (m_consumeCompletedCallback) return;
  m_consumeCompletedCallback = std::move(callback);
  if (!m_consumeCompletedCallback)
    m_consumeCompletedCallback = [](const std::vector<std::string>&, bool, const std::vector<InventoryTransaction>&) {};
  std::weak_ptr<const int> life = m_life;
  LootboxRequest::Consume(
      ZQServer::Requests::LootboxConsumeOptions(productCodes, isReward),
      [this, life, productCodes](const Table&) {
        if (!life.expired()) ConsumeEnded(productCodes, nullptr);
      },
      [this, life, productCodes](Handler reply) {
        if (!life.expired())
          ConsumeEnded(productCodes, reply ? reply : std::make_shared<ZQServer::Server::ResponseObjectHandler>());
      },
      [](const Handler&) {});
}

void LootboxManager::ConsumeEnded(const std::vector<std::string>& codes, const Handler& reply) {
  ConsumeCallback callback = std::move(m_consumeCompletedCallback);
  m_consumeCompletedCallback = nullptr;
  // Stays empty on failure, so the caller gets success false and no rows.
  std::vector<InventoryTransaction> rows;
  if (reply) {
    if (m_inventoryManager) m_inventoryManager->SetResponseObjectHandler(reply);
    MarketEvents::SendInventoryFetchedEvent();
    if (m_bankManager) {
      m_bankManager->SetResponseObjectHandler(reply);
      MarketEvents::SendBankFetchedEvent();
    }
    const auto operations = reply->GetHelperObject<ZQServer::Requests::ConsumptionOperations>();
    if (operations && operations->operations) {
      // Flattens the operations into one list in reply order, passing over null records: two
      // operations with 2 and 1 transactions give 3 rows.
      for (const auto& operation : *operations->operations) {
        if (!operation || !operation->transactions) continue;
        for (const auto& transaction : *operation->transactions)
          if (transaction)
            rows.push_back({transaction->itemCode, transaction->originalQuantity, transaction->newQuantity});
      }
    }
  }
  if (callback) callback(codes, reply != nullptr, rows);
}

}  // namespace ZQMarket
