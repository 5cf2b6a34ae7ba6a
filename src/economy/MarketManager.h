#pragma once
// The single entry point of the store and economy. Its catalogue, bank, inventory and journal are
// not fetched yet, so balances read 0, look-ups answer none, ownership tests false and purchases
// never call back.
#include <string>
#include <vector>

#include "core/services/IMarketManager.h"

namespace ZQMarket {

class MarketManager : public ZQCore::Services::IMarketManager {
 public:
  void Initialise(IDelegate* del) override { m_delegate = del; }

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
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQMarket
