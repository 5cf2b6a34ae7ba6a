#pragma once
// Buys lootbox products and consumes lootbox items on the back end, which decides the contents; its
// answers replace the inventory's and the bank's views. At most one purchase and one consumption
// wait at a time. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/InventoryTransaction.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQMarket {

class BankManager;
class InventoryItemManager;

class LootboxManager {
 public:
  using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;
  using PurchaseCallback = std::function<void(const std::string& code, bool success)>;
  using ConsumeCallback = std::function<void(const std::vector<std::string>& codes, bool success,
                                             const std::vector<InventoryTransaction>& transactions)>;

  LootboxManager() = default;
  LootboxManager(const LootboxManager&) = delete;
  LootboxManager& operator=(const LootboxManager&) = delete;

  // Both must outlive this manager; the bank may be none.
  void Initialise(InventoryItemManager* inventoryManager, BankManager* bankManager);

  // Dropped, its callback never called, while another purchase waits.
  void Purchase(const std::string& productCode, PurchaseCallback callback);
  // Dropped, its callback never called, while another consumption waits.
  void Consume(const std::vector<std::string>& productCodes, bool isReward, ConsumeCallback callback);

 private:
  void PurchaseEnded(const std::string& code, const Handler& reply);
  void ConsumeEnded(const std::vector<std::string>& codes, const Handler& reply);

  InventoryItemManager* m_inventoryManager = nullptr;
  BankManager* m_bankManager = nullptr;
  PurchaseCallback m_purchaseCompletedCallback;
  ConsumeCallback m_consumeCompletedCallback;
  // Replies hold it weakly: one that arrives after the manager is gone does nothing.
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

}  // namespace ZQMarket
