/*
 * Fetches the player's inventory and the item catalogue through the Economy requests and reports
 * to one delegate. Both calls pass search criteria for the record classes they expect, so the
 * cache is searched for the same types. The inventory answer goes on as a raw handler, while the
 * catalogue answer is unpacked into typed lists first.
 */
#include "server/InventoryServer.h"

#include "engine/TypeName.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRequests.h"
#include "server/AdaptorHelpers.h"

namespace ZQServer::Requests {
using ZQCore::Json::Table;

InventoryServer::InventoryServer(IDelegate* del)
    : BaseServer(Engine::FullTypeName<InventoryServer>()), m_delegate(del) {}

void InventoryServer::GetInventory(int32_t cacheTime) {
  BaseOptions options;
  options.cacheTimeOut = cacheTime;
  options.requestGroupId = m_requestGroupId;
  Economy::GetInventory(options, SearchFor<Inventory>(), {SearchFor<Inventory>()},
                        ToDelegate(m_delegate, [](IDelegate& d, const Table&) { d.FailedInventory(); }),
                        ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.InventorySuccess(std::move(h)); }),
                        ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.InventoryCacheSuccess(std::move(h)); }));
}

void InventoryServer::GetInventoryItems(int32_t cacheTime) {
  BaseOptions options;
  options.cacheTimeOut = cacheTime;
  options.requestGroupId = m_requestGroupId;
  // One callback serves both fresh and cached answers, so the delegate can't tell them apart.
  auto answered = ToDelegate(m_delegate, [](IDelegate& d, Handler h) {
    std::vector<std::shared_ptr<InventoryGroup>> groups;
    std::vector<std::shared_ptr<InventoryCategory>> categories;
    std::vector<std::shared_ptr<ItemRarity>> rarities;
    // Without a handler the three helper lists stay empty, yet the delegate is still called.
    if (h) {
      groups = h->GetHelperObjects<InventoryGroup>();
      categories = h->GetHelperObjects<InventoryCategory>();
      rarities = h->GetHelperObjects<ItemRarity>();
    }
    d.SetInventoryItems(HitsByPosition<InventoryItem>(h), std::move(groups), std::move(categories),
                        std::move(rarities));
  });
  // The helper classes searched for here match those unpacked above; a new helper class needs
  // adding in both places.
  Economy::GetInventoryItems(
      options, SearchFor<InventoryItem>(),
      {SearchFor<InventoryGroup>(), SearchFor<InventoryCategory>(), SearchFor<ItemRarity>()},
      ToDelegate(m_delegate, [](IDelegate& d, const Table&) { d.FailedInventoryItems(); }), answered, answered);
}

}  // namespace ZQServer::Requests
