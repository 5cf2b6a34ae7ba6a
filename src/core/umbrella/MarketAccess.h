/*
 * Gives callers two views of one market manager: MarketAccess covers currency, products, purchases
 * and lootboxes, while the LegacyAccess it holds by value covers inventory items. Each class keeps
 * its own raw manager pointer, null at first, with no public way to set it. Umbrella, a friend of
 * both, fills the two pointers together when the market entry is registered.
 */
#pragma once
// The facade's market entry, and its inventory queries in LegacyAccess (reached as Deprecated()).
#include <string>
#include <vector>

#include "core/services/IMarketManager.h"

namespace ZQCore {

class LegacyAccess {
 public:
  using M = Services::IMarketManager;

  M::InventoryItem GetInventoryItemWithClientID(const std::string& clientID);
  M::InventoryItem GetInventoryItemWithCode(const std::string& code);
  M::InventoryGroup GetInventoryItemGroupWithGroupID(const std::string& groupID);
  M::ItemRarity GetInventoryItemRarietyWithClientID(const std::string& clientID);
  M::ItemRarity GetInventoryItemRarietyWithID(const std::string& id);
  std::vector<M::InventoryItem> GetInventoryItemsByCategory(const std::string& category);
  std::vector<M::InventoryItem> GetInventoryItemsByRarity(const std::string& rarity);
  std::string GetInventoryCategoryCode(const std::string& categoryID);
  std::vector<M::Product> GetAllShopProducts(const std::string& category, bool includeInactive);
  void DoInventoryTransaction(M::InventoryItem invItem, int count);
  bool PlayerOwnsInventoryItem(M::InventoryItem invItem);
  int GetPlayerInventoryQuantityOfInventoryItem(M::InventoryItem item);

 private:
  // The pointer below is private and has no setter, so registration through this friend is what
  // connects the object.
  friend class Umbrella;

  // Borrowed, not owned: the class has no destructor that deletes it. It must name the same
  // manager as the pointer in MarketAccess.
  Services::IMarketManager* m_marketManager = nullptr;
};

class MarketAccess {
 public:
  using M = Services::IMarketManager;

  // Returns the member itself, so a reference taken before registration starts to reach the
  // manager once the pointer is filled in.
  LegacyAccess& Deprecated() { return m_legacyAccess; }

  int GetBalanceForCurrency(const std::string& currencyCode);
  bool CanAffordProduct(M::Product product);
  void DoCurrencyTransaction(const std::string& currencyCode, int amount, const std::string& description);
  bool HasPurchasedNoAds();
  bool HasPurchasedProduct(M::Product product);
  bool HasPurchasedProductWithClientID(const std::string& clientID);
  bool ShowIAPS();
  M::Product GetProductWithClientID(const std::string& clientID);
  M::Product GetProductWithCode(const std::string& code);
  M::Currency GetCurrencyWithCode(const std::string& code);
  void BuyNoAds(M::PurchaseCallback finishedCallback);
  void BuyProduct(M::Product product, M::PurchaseCallback finishedCallback);
  bool TryToShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopups);
  std::vector<M::Product> GetAllShopProducts(const std::string& category, bool includeInactive);
  void PurchaseLootbox(const std::string& productCode, M::LootboxPurchaseCallback purchaseCompletedCallback);
  void ConsumeLootboxes(const std::vector<std::string>& productCodes, bool isReward,
                        M::LootboxConsumeCallback consumeCompletedCallback);

 private:
  friend class Umbrella;

  LegacyAccess m_legacyAccess;
  // Not shared with m_legacyAccess, which has its own copy; code that sets one must set the other.
  Services::IMarketManager* m_marketManager = nullptr;
};

}  // namespace ZQCore
