#pragma once
// The back-end inventory catalogue (items with their groups, categories and rarities) and the
// player's back-end inventory. Ownership and quantities combine the back end's quantity with the
// journal's unsent entries. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/InventoryServer.h"

namespace ZQServer::Requests {
class Inventory;
class Product;
}  // namespace ZQServer::Requests

namespace ZQMarket {

class MutationHistoryManager;

class InventoryItemManager final : public ZQServer::Requests::InventoryServer::IDelegate {
 public:
  using Handler = ZQServer::Requests::InventoryServer::Handler;
  using Item = std::shared_ptr<ZQServer::Requests::InventoryItem>;
  using Group = std::shared_ptr<ZQServer::Requests::InventoryGroup>;
  using Category = std::shared_ptr<ZQServer::Requests::InventoryCategory>;
  using Rarity = std::shared_ptr<ZQServer::Requests::ItemRarity>;
  using Inventory = std::shared_ptr<ZQServer::Requests::Inventory>;
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  static constexpr const char* CURRENCY_OBJECT_TYPE = "currency";
  static constexpr const char* PURCHASE_CONTEXT = "purchase from product ";

  InventoryItemManager() = default;
  ~InventoryItemManager() override;
  InventoryItemManager(const InventoryItemManager&) = delete;
  InventoryItemManager& operator=(const InventoryItemManager&) = delete;

  // Keeps the journal (which must outlive this manager) and asks for the catalogue and the
  // inventory, and again whenever the back end creates a new player.
  void Initialise(MutationHistoryManager* mutationHistoryManager);

  void InventorySuccess(Handler handler) override;
  void InventoryCacheSuccess(Handler handler) override;
  void FailedInventory() override {}
  void SetInventoryItems(std::vector<Item> inventoryitems, std::vector<Group> inventoryGroups,
                         std::vector<Category> inventoryCategories, std::vector<Rarity> itemRarities) override;
  void FailedInventoryItems() override {}

  // The kept answer's first hit, else its inventory helper; none without an answer.
  Inventory GetInventoryObject() const;

  bool GetPlayerOwnsInventoryItem(const Item& item) const;
  // Every granted code of the product is held; false without side effects.
  bool HasPurchasedProduct(const Product& product) const;
  int32_t GetPlayerInventoryQuantityOfInventoryItem(const Item& item) const;

  Item GetInventoryItem(const std::string& code) const;
  Item GetInventoryItemWithClientID(const std::string& clientID) const;
  Group GetInventoryItemGroupWithGroupID(const std::string& groupID) const;
  Rarity GetInventoryItemRarietyWithID(const std::string& id) const;
  Rarity GetInventoryItemRarietyWithClientID(const std::string& clientID) const;
  std::vector<Item> GetInventoryItemsByRarity(const std::string& rarity) const;
  std::vector<Item> GetInventoryItemsByCategory(const std::string& categoryCode) const;
  // "" when no category has that object id.
  std::string GetCategoryCode(const std::string& categoryID) const;
  const std::vector<Item>& GetInventoryItems() const { return m_inventoryItems; }

  // Journals the product's currencies and items; each granted item is reported to analytics.
  void PurchaseInventoryItemsAndCurrenciesFromProduct(const Product& product);

 private:
  void RequestInventory();
  // Held when the back-end quantity or the journal's sum is non-zero, negative included.
  bool IsHeld(const std::string& code) const;

  std::unique_ptr<ZQServer::Requests::InventoryServer> m_inventoryServer;
  std::vector<Item> m_inventoryItems;
  std::map<std::string, Item> m_inventoryItemsByCode;
  std::map<std::string, Group> m_inventoryGroups;         // by object id
  std::map<std::string, Category> m_inventoryCategories;  // by code
  std::vector<Rarity> m_itemRarities;
  Handler m_responseObjectHandler;
  MutationHistoryManager* m_mutationHistoryManager = nullptr;
};

}  // namespace ZQMarket
