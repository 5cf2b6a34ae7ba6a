/*
 * Creates the bank, the inventory and the journal, and loads the journal before the inventory
 * receives a plain pointer to it.
 */
#include "economy/MarketManager.h"

namespace ZQMarket {

void MarketManager::Initialise(IDelegate* del) {
  m_delegate = del;
  m_bankManager = std::make_unique<BankManager>();
  m_inventoryItemManager = std::make_unique<InventoryItemManager>();
  m_mutationHistoryManager = std::make_unique<MutationHistoryManager>();
  m_mutationHistoryManager->Initialise();
  m_bankManager->Initialise();
  m_inventoryItemManager->Initialise(m_mutationHistoryManager.get());
}

}  // namespace ZQMarket
