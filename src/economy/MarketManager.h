#pragma once
// The single entry point of the store and economy. It creates and initialises the journal, the bank
// and the inventory; its answers do not read them yet, so balances read 0, look-ups answer none,
// ownership tests false and purchases never call back.
#include <memory>
#include <string>
#include <vector>

#include "core/services/IMarketManager.h"
#include "economy/BankManager.h"
#include "economy/InventoryItemManager.h"
#include "economy/MutationHistoryManager.h"

namespace ZQMarket {

class MarketManager : public ZQCore::Services::IMarketManager {
 public:
  void Initialise(IDelegate* del) override;

  // None before Initialise.
  MutationHistoryManager* GetMutationHistoryManager() const { return m_mutationHistoryManager.get(); }
  BankManager* GetBankManager() const { return m_bankManager.get(); }
  InventoryItemManager* GetInventoryItemManager() const { return m_inventoryItemManager.get(); }

  int GetBalanceForCurrency(const std::string&) override { return 0; }
  bool CanAffordProduct(Product) override { return false; }
  void DoCurrencyTransaction(const std::string&, int, const std::string&) override {}
  bool HasPurchasedNoAds() override { return false; }
  bool HasPurchasedProduct(Product) override { return false; }
  bool HasPurchasedProductWithClientID(const std::string&) override { return false; }
  bool ShowIAPS() override { return true; }
  Product GetProductWithClientID(const std::string&) override { return nullptr; }
  Product GetProductWithCode(const std::string&) override { return nullptr; }
  Currency GetCurrencyWithCode(const std::string&) override { return nullptr; }
  void BuyNoAds(PurchaseCallback) override {}
  void BuyProduct(Product, PurchaseCallback) override {}
  bool TryToShowSpecialOfferAtLocation(const std::string&, bool) override { return false; }
  std::vector<Product> GetAllShopProducts(const std::string&, bool) override { return {}; }
  void PurchaseLootbox(const std::string&, LootboxPurchaseCallback) override {}
  void ConsumeLootboxes(const std::vector<std::string>&, bool, LootboxConsumeCallback) override {}

  InventoryItem GetInventoryItemWithClientID(const std::string&) override { return nullptr; }
  InventoryItem GetInventoryItemWithCode(const std::string&) override { return nullptr; }
  InventoryGroup GetInventoryItemGroupWithGroupID(const std::string&) override { return nullptr; }
  ItemRarity GetInventoryItemRarietyWithClientID(const std::string&) override { return nullptr; }
  ItemRarity GetInventoryItemRarietyWithID(const std::string&) override { return nullptr; }
  std::vector<InventoryItem> GetInventoryItemsByCategory(const std::string&) override { return {}; }
  std::vector<InventoryItem> GetInventoryItemsByRarity(const std::string&) override { return {}; }
  std::string GetInventoryCategoryCode(const std::string&) override { return {}; }
  void DoInventoryTransaction(InventoryItem, int) override {}
  bool PlayerOwnsInventoryItem(InventoryItem) override { return false; }
  int GetPlayerInventoryQuantityOfInventoryItem(InventoryItem) override { return 0; }

 private:
  // The journal is declared first so that it outlives the inventory, which holds it.
  std::unique_ptr<MutationHistoryManager> m_mutationHistoryManager;
  std::unique_ptr<BankManager> m_bankManager;
  std::unique_ptr<InventoryItemManager> m_inventoryItemManager;
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQMarket
