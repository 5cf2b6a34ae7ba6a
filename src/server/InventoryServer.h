#pragma once
// The inventory manager's adaptor: the player's inventory and the item catalogue.
#include <cstdint>
#include <memory>
#include <vector>

#include "server/BaseServer.h"

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQServer::Requests {

class InventoryItem;
class InventoryGroup;
class InventoryCategory;
class ItemRarity;

class InventoryServer : public BaseServer {
 public:
  using Handler = std::shared_ptr<Server::ResponseObjectHandler>;

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void InventorySuccess(Handler handler) = 0;
    virtual void InventoryCacheSuccess(Handler handler) = 0;
    virtual void FailedInventory() = 0;
    // The items by hit position (empty where the hit is missing or not an item), and the helpers of
    // each class.
    virtual void SetInventoryItems(std::vector<std::shared_ptr<InventoryItem>> inventoryitems,
                                   std::vector<std::shared_ptr<InventoryGroup>> inventoryGroups,
                                   std::vector<std::shared_ptr<InventoryCategory>> inventoryCategories,
                                   std::vector<std::shared_ptr<ItemRarity>> itemRarities) = 0;
    virtual void FailedInventoryItems() = 0;
  };

  // A null delegate hears nothing.
  explicit InventoryServer(IDelegate* del);

  void GetInventory(int32_t cacheTime);
  // Fresh and cached answers alike reach SetInventoryItems.
  void GetInventoryItems(int32_t cacheTime);

 private:
  IDelegate* m_delegate;
};

}  // namespace ZQServer::Requests
