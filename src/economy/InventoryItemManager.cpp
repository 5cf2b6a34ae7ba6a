/*
 * Keeps the item catalogue and the player's inventory reply, and answers ownership, quantity and
 * lookup questions from them. Catalogue replies replace the stored lists and maps as a whole,
 * while the inventory is taken from the kept reply handler at each query. Held quantities also
 * draw on the mutation journal, which is where a product's grants are written, so a purchase
 * counts before the back end reports it. Initialise supplies the journal and the server adaptor;
 * the code copes with either being absent.
 */
#include "economy/InventoryItemManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analytics/EconomySchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"
#include "economy/MutationHistoryManager.h"
#include "server/EconomyRecords.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"

namespace ZQMarket {

using ZQServer::Events::ServerEvents;

InventoryItemManager::~InventoryItemManager() { ServerEvents::NewPlayer.Remove(this); }

void InventoryItemManager::Initialise(MutationHistoryManager* mutationHistoryManager) {
  // Set before the requests go out, so that a reply handled early already finds the journal in
  // place.
  m_mutationHistoryManager = mutationHistoryManager;
  m_inventoryServer = std::make_unique<ZQServer::Requests::InventoryServer>(this);
  RequestInventory();
  ServerEvents::NewPlayer.Add(this, [this](const std::shared_ptr<ZQServer::Requests::Player>&) { RequestInventory(); });
}

void InventoryItemManager::RequestInventory() {
  if (!m_inventoryServer) return;
  // Two separate requests: the catalogue comes back through SetInventoryItems, the player's own
  // inventory through the success callbacks.
  m_inventoryServer->GetInventoryItems(0);
  m_inventoryServer->GetInventory(0);
}

void InventoryItemManager::InventorySuccess(Handler handler) {
  m_responseObjectHandler = std::move(handler);
  MarketEvents::SendInventoryFetchedEvent();
}

// Replaces the kept reply without an event, unlike InventorySuccess, so listeners are told only of
// a fresh inventory.
void InventoryItemManager::InventoryCacheSuccess(Handler handler) { m_responseObjectHandler = std::move(handler); }

// Takes the complete catalogue, not an update: what is missing from the reply is gone afterwards.
// Null entries are skipped, and the lookups rely on that when they dereference without a check.
void InventoryItemManager::SetInventoryItems(std::vector<Item> inventoryitems, std::vector<Group> inventoryGroups,
                                             std::vector<Category> inventoryCategories,
                                             std::vector<Rarity> itemRarities) {
  m_inventoryItems.clear();
  m_inventoryItemsByCode.clear();
  for (Item& item : inventoryitems) {
    if (!item) continue;
    // The map takes its copy before the pointer is moved into the list; in the opposite order it
    // would store null. If two items share a code, the map keeps the later one and the list keeps
    // both.
    m_inventoryItemsByCode[item->code] = item;
    m_inventoryItems.push_back(std::move(item));
  }
  m_inventoryGroups.clear();
  for (Group& group : inventoryGroups)
    if (group) m_inventoryGroups[group->objectID] = std::move(group);
  m_inventoryCategories.clear();
  for (Category& category : inventoryCategories)
    if (category) m_inventoryCategories[category->code] = std::move(category);
  m_itemRarities.clear();
  for (Rarity& rarity : itemRarities)
    if (rarity) m_itemRarities.push_back(std::move(rarity));
  // Sent once all four collections are replaced, so a listener sees items, groups, categories and
  // rarities from the same reply.
  MarketEvents::SendInventoryItemsFetchedEvent();
}

InventoryItemManager::Inventory InventoryItemManager::GetInventoryObject() const {
  if (!m_responseObjectHandler) return nullptr;
  if (Inventory hit = m_responseObjectHandler->GetHitFromIndex<ZQServer::Requests::Inventory>(0)) return hit;
  return m_responseObjectHandler->GetHelperObject<ZQServer::Requests::Inventory>();
}

// The two sources are tested one after the other and not added up, so a non-zero figure in either
// is enough. The journal is consulted only if the back end shows nothing.
bool InventoryItemManager::IsHeld(const std::string& code) const {
  if (const Inventory inventory = GetInventoryObject();
      inventory && ZQServer::Requests::InventoryExtensions::GetInventoryItemBalance(*inventory, code) != 0)
    return true;
  return m_mutationHistoryManager && m_mutationHistoryManager->GetInventoryItemBalance(code) != 0;
}

bool InventoryItemManager::GetPlayerOwnsInventoryItem(const Item& item) const { return item && IsHeld(item->code); }

bool InventoryItemManager::HasPurchasedProduct(const Product& product) const {
  if (!product) return false;
  const std::vector<std::string> codes = ZQServer::Requests::ProductExtensions::GetInventoryItemCodes(*product);
  // Without this test a product that grants no items would pass the loop below and count as
  // purchased.
  if (codes.empty()) return false;
  for (const std::string& code : codes)
    if (!IsHeld(code)) return false;
  return true;
}

// Back-end quantity plus unsent journal changes: 5 held and -2 journalled gives 3. The sum is made
// in 64 bits and then clamped, so 2147483647 plus 1 stays at 2147483647.
int32_t InventoryItemManager::GetPlayerInventoryQuantityOfInventoryItem(const Item& item) const {
  if (!item) return 0;
  const Inventory inventory = GetInventoryObject();
  const int64_t held =
      inventory ? ZQServer::Requests::InventoryExtensions::GetInventoryItemBalance(*inventory, item->code) : 0;
  const int64_t journalled = m_mutationHistoryManager ? m_mutationHistoryManager->GetInventoryMutation(item->code) : 0;
  return static_cast<int32_t>(std::clamp<int64_t>(held + journalled, INT32_MIN, INT32_MAX));
}

InventoryItemManager::Item InventoryItemManager::GetInventoryItem(const std::string& code) const {
  auto found = m_inventoryItemsByCode.find(code);
  return found == m_inventoryItemsByCode.end() ? nullptr : found->second;
}

// Searches the list in catalogue order and returns the first match, as there is no map by client
// id.
InventoryItemManager::Item InventoryItemManager::GetInventoryItemWithClientID(const std::string& clientID) const {
  for (const Item& item : m_inventoryItems)
    if (item->clientID == clientID) return item;
  return nullptr;
}

InventoryItemManager::Group InventoryItemManager::GetInventoryItemGroupWithGroupID(const std::string& groupID) const {
  auto found = m_inventoryGroups.find(groupID);
  return found == m_inventoryGroups.end() ? nullptr : found->second;
}

InventoryItemManager::Rarity InventoryItemManager::GetInventoryItemRarietyWithID(const std::string& id) const {
  for (const Rarity& rarity : m_itemRarities)
    if (rarity->objectID == id) return rarity;
  return nullptr;
}

InventoryItemManager::Rarity InventoryItemManager::GetInventoryItemRarietyWithClientID(
    const std::string& clientID) const {
  for (const Item& item : m_inventoryItems) {
    if (item->clientID != clientID) continue;
    // An item whose rarity id is unknown does not end the search; a later item with the same
    // client id may still supply one.
    if (Rarity rarity = GetInventoryItemRarietyWithID(item->itemRarityID)) return rarity;
  }
  return nullptr;
}

std::vector<InventoryItemManager::Item> InventoryItemManager::GetInventoryItemsByRarity(
    const std::string& rarity) const {
  // Borrowed from m_itemRarities, which stays unchanged for the length of this call. Items refer
  // to a rarity by object id, so the code has to be translated first.
  const ZQServer::Requests::ItemRarity* named = nullptr;
  for (const Rarity& candidate : m_itemRarities)
    if (candidate->code == rarity) named = candidate.get();  // the last of a shared code
  std::vector<Item> items;
  if (!named) return items;
  for (const Item& item : m_inventoryItems)
    if (item->itemRarityID == named->objectID) items.push_back(item);
  return items;
}

std::vector<InventoryItemManager::Item> InventoryItemManager::GetInventoryItemsByCategory(
    const std::string& categoryCode) const {
  std::vector<Item> items;
  // The map is keyed by category code but items carry the category's object id, hence the detour
  // through the found entry. An unknown code gives an empty list.
  auto found = m_inventoryCategories.find(categoryCode);
  if (found == m_inventoryCategories.end()) return items;
  for (const Item& item : m_inventoryItems)
    if (item->categoryID == found->second->objectID) items.push_back(item);
  return items;
}

// The reverse lookup has to walk the whole map, because its key is the code. Should several
// categories share an object id, the last in code order is returned.
std::string InventoryItemManager::GetCategoryCode(const std::string& categoryID) const {
  std::string code;
  for (const auto& [key, category] : m_inventoryCategories)
    if (category->objectID == categoryID) code = category->code;
  return code;
}

// Goes through the product's side effects one by one, skipping null ones; a product without any
// changes nothing.
void InventoryItemManager::PurchaseInventoryItemsAndCurrenciesFromProduct(const Product& product) {
  if (!product || !product->sideEffects) return;
  for (const auto& sideEffect : *product->sideEffects) {
    if (!sideEffect) continue;
    // Only this type is treated as money; a side effect of any other type is journalled as an
    // inventory item.
    if (sideEffect->relatedObjectType == CURRENCY_OBJECT_TYPE) {
      if (m_mutationHistoryManager)
        m_mutationHistoryManager->DoBankTransaction(sideEffect->relatedCode, sideEffect->quantity,
                                                    std::string(MutationHistoryManager::NO_DESCRIPTION));
      // Leaves before the analytics call below, which reports items only.
      continue;
    }
    if (m_mutationHistoryManager)
      m_mutationHistoryManager->DoInventoryTransaction(sideEffect->relatedCode, sideEffect->quantity);
    // Not tied to the journal: the item is reported even when no journal is set. The context is
    // the fixed prefix followed by the product's code.
    ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::GameItemSchema>(
        sideEffect->relatedCode, sideEffect->quantity, PURCHASE_CONTEXT + product->code));
  }
}

}  // namespace ZQMarket
