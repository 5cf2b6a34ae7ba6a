#pragma once
// The single entry point of the store and economy: it creates and wires the catalogue, the bank,
// the inventory, the journal, the special offers and the lootboxes, and answers every question
// about money and ownership. Until the back end answers, balances are the journal's sums alone,
// look-ups answer none and ownership tests false. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/services/IMarketManager.h"
#include "economy/BankManager.h"
#include "economy/InventoryItemManager.h"
#include "economy/LootboxManager.h"
#include "economy/MutationHistoryManager.h"
#include "economy/ProductManager.h"
#include "economy/SpecialOfferManager.h"

namespace ZQMarket {

class MarketManager : public ZQCore::Services::IMarketManager {
 public:
  MarketManager();
  ~MarketManager() override;

  void Initialise(IDelegate* del) override;

  // None before Initialise.
  MutationHistoryManager* GetMutationHistoryManager() const { return m_mutationHistoryManager.get(); }
  BankManager* GetBankManager() const { return m_bankManager.get(); }
  InventoryItemManager* GetInventoryItemManager() const { return m_inventoryItemManager.get(); }
  ProductManager* GetProductManager() const { return m_productManager.get(); }
  SpecialOfferManager* GetSpecialOfferManager() const { return m_specialOfferManager.get(); }
  LootboxManager* GetLootboxManager() const { return m_lootboxManager.get(); }

  // The back end's balance plus the unsent journal, never below 0.
  int GetBalanceForCurrency(const std::string& currencyCode) override;
  // Each cost with a currency is checked alone against its balance.
  bool CanAffordProduct(Product product) override;
  void DoCurrencyTransaction(const std::string& currencyCode, int amount, const std::string& description) override;
  bool HasPurchasedNoAds() override;
  bool HasPurchasedProduct(Product product) override;
  bool HasPurchasedProductWithClientID(const std::string& clientID) override;
  bool ShowIAPS() override { return true; }
  Product GetProductWithClientID(const std::string& clientID) override;
  Product GetProductWithCode(const std::string& code) override;
  Currency GetCurrencyWithCode(const std::string& code) override;
  // Without a product of the settings' ad-removal client id nothing happens and nothing calls back.
  void BuyNoAds(PurchaseCallback finishedCallback) override;
  void BuyProduct(Product product, PurchaseCallback finishedCallback) override;
  bool TryToShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopups) override;
  std::vector<Product> GetAllShopProducts(const std::string& category, bool includeInactive) override;
  std::vector<Product> GetAllShopProducts(bool includeInactive);
  void PurchaseLootbox(const std::string& productCode, LootboxPurchaseCallback purchaseCompletedCallback) override;
  void ConsumeLootboxes(const std::vector<std::string>& productCodes, bool isReward,
                        LootboxConsumeCallback consumeCompletedCallback) override;

  InventoryItem GetInventoryItemWithClientID(const std::string& clientID) override;
  InventoryItem GetInventoryItemWithCode(const std::string& code) override;
  InventoryGroup GetInventoryItemGroupWithGroupID(const std::string& groupID) override;
  ItemRarity GetInventoryItemRarietyWithClientID(const std::string& clientID) override;
  ItemRarity GetInventoryItemRarietyWithID(const std::string& id) override;
  std::vector<InventoryItem> GetInventoryItemsByCategory(const std::string& category) override;
  std::vector<InventoryItem> GetInventoryItemsByRarity(const std::string& rarity) override;
  std::string GetInventoryCategoryCode(const std::string& categoryID) override;
  void DoInventoryTransaction(InventoryItem item, int count) override;
  bool PlayerOwnsInventoryItem(InventoryItem item) override;
  int GetPlayerInventoryQuantityOfInventoryItem(InventoryItem item) override;

 private:
  // The journal is declared first so that it outlives the inventory, which holds it; the managers
  // that hold others come after them.
  std::unique_ptr<MutationHistoryManager> m_mutationHistoryManager;
  std::unique_ptr<BankManager> m_bankManager;
  std::unique_ptr<InventoryItemManager> m_inventoryItemManager;
  std::unique_ptr<SpecialOfferManager> m_specialOfferManager;
  std::unique_ptr<ProductManager> m_productManager;
  std::unique_ptr<LootboxManager> m_lootboxManager;
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQMarket
