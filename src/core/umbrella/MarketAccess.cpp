/*
 * Implements the two market entries, LegacyAccess for inventory queries and transactions and
 * MarketAccess for currency, purchases, offers and lootboxes. Every method follows one path: it
 * wraps a single market manager call in a lambda and hands it, with the manager and an operation
 * name, to ForwardPresent. The lambdas take the manager by reference and do no null check, so that
 * case belongs to ForwardPresent. They also capture parameters by reference, so they must run
 * before the method returns and must not be stored.
 */
#include "core/umbrella/MarketAccess.h"

#include <utility>

#include "core/umbrella/MissingManager.h"

namespace ZQCore {

using Detail::ForwardPresent;
using M = Services::IMarketManager;

// The result is returned by value, so callers hold their own item. Nothing is cached here, and a
// repeated lookup asks the manager again.
M::InventoryItem LegacyAccess::GetInventoryItemWithClientID(const std::string& clientID) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemWithClientID",
                        [&](M& market) { return market.GetInventoryItemWithClientID(clientID); });
}

// Codes and client IDs are both plain strings, so the compiler does not notice when one is passed
// to the other's lookup.
M::InventoryItem LegacyAccess::GetInventoryItemWithCode(const std::string& code) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemWithCode",
                        [&](M& market) { return market.GetInventoryItemWithCode(code); });
}

M::InventoryGroup LegacyAccess::GetInventoryItemGroupWithGroupID(const std::string& groupID) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemGroupWithGroupID",
                        [&](M& market) { return market.GetInventoryItemGroupWithGroupID(groupID); });
}

// The spelling "Rariety" is shared with the manager's interface, so a rename has to change both
// sides together.
M::ItemRarity LegacyAccess::GetInventoryItemRarietyWithClientID(const std::string& clientID) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemRarietyWithClientID",
                        [&](M& market) { return market.GetInventoryItemRarietyWithClientID(clientID); });
}

M::ItemRarity LegacyAccess::GetInventoryItemRarietyWithID(const std::string& id) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemRarietyWithID",
                        [&](M& market) { return market.GetInventoryItemRarietyWithID(id); });
}

// The category string is passed on as given; an empty or unknown one is for the manager to
// interpret.
std::vector<M::InventoryItem> LegacyAccess::GetInventoryItemsByCategory(const std::string& category) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemsByCategory",
                        [&](M& market) { return market.GetInventoryItemsByCategory(category); });
}

std::vector<M::InventoryItem> LegacyAccess::GetInventoryItemsByRarity(const std::string& rarity) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryItemsByRarity",
                        [&](M& market) { return market.GetInventoryItemsByRarity(rarity); });
}

std::string LegacyAccess::GetInventoryCategoryCode(const std::string& categoryID) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetInventoryCategoryCode",
                        [&](M& market) { return market.GetInventoryCategoryCode(categoryID); });
}

// MarketAccess has a method of the same name that makes the same manager call. Only the operation
// name differs, so a change to one usually belongs in the other too.
std::vector<M::Product> LegacyAccess::GetAllShopProducts(const std::string& category, bool includeInactive) {
  return ForwardPresent(m_marketManager, "LegacyAccess.GetAllShopProducts",
                        [&](M& market) { return market.GetAllShopProducts(category, includeInactive); });
}

// The item is a by-value parameter, so the move empties only this method's copy and not the
// caller's. Capturing by reference is what makes the move work: a by-value capture would be const
// in this lambda, and std::move would then copy. The count goes on unchecked, including zero and
// negative values.
void LegacyAccess::DoInventoryTransaction(M::InventoryItem invItem, int count) {
  ForwardPresent(m_marketManager, "LegacyAccess.DoInventoryTransaction",
                 [&](M& market) { market.DoInventoryTransaction(std::move(invItem), count); });
}

bool LegacyAccess::PlayerOwnsInventoryItem(M::InventoryItem invItem) {
  return ForwardPresent(m_marketManager, "LegacyAccess.PlayerOwnsInventoryItem",
                        [&](M& market) { return market.PlayerOwnsInventoryItem(std::move(invItem)); });
}

// Takes a whole item, not an ID, so callers holding only a client ID must first look the item up.
int LegacyAccess::GetPlayerInventoryQuantityOfInventoryItem(M::InventoryItem item) {
  return ForwardPresent(
      m_marketManager, "LegacyAccess.GetPlayerInventoryQuantityOfInventoryItem",
      [&](M& market) { return market.GetPlayerInventoryQuantityOfInventoryItem(std::move(item)); });
}

int MarketAccess::GetBalanceForCurrency(const std::string& currencyCode) {
  return ForwardPresent(m_marketManager, "MarketAccess.GetBalanceForCurrency",
                        [&](M& market) { return market.GetBalanceForCurrency(currencyCode); });
}

// This only asks; it reserves nothing, so the balance may have changed by the time a purchase is
// made.
bool MarketAccess::CanAffordProduct(M::Product product) {
  return ForwardPresent(m_marketManager, "MarketAccess.CanAffordProduct",
                        [&](M& market) { return market.CanAffordProduct(std::move(product)); });
}

// Sign and size of the amount are not checked here: a call with -50 reaches the manager as -50.
void MarketAccess::DoCurrencyTransaction(const std::string& currencyCode, int amount,
                                         const std::string& description) {
  ForwardPresent(m_marketManager, "MarketAccess.DoCurrencyTransaction",
                 [&](M& market) { market.DoCurrencyTransaction(currencyCode, amount, description); });
}

bool MarketAccess::HasPurchasedNoAds() {
  return ForwardPresent(m_marketManager, "MarketAccess.HasPurchasedNoAds",
                        [](M& market) { return market.HasPurchasedNoAds(); });
}

bool MarketAccess::HasPurchasedProduct(M::Product product) {
  return ForwardPresent(m_marketManager, "MarketAccess.HasPurchasedProduct",
                        [&](M& market) { return market.HasPurchasedProduct(std::move(product)); });
}

// Saves callers from fetching the product first, as HasPurchasedProduct needs the full Product
// value.
bool MarketAccess::HasPurchasedProductWithClientID(const std::string& clientID) {
  return ForwardPresent(m_marketManager, "MarketAccess.HasPurchasedProductWithClientID",
                        [&](M& market) { return market.HasPurchasedProductWithClientID(clientID); });
}

bool MarketAccess::ShowIAPS() {
  return ForwardPresent(m_marketManager, "MarketAccess.ShowIAPS",
                        [](M& market) { return market.ShowIAPS(); });
}

M::Product MarketAccess::GetProductWithClientID(const std::string& clientID) {
  return ForwardPresent(m_marketManager, "MarketAccess.GetProductWithClientID",
                        [&](M& market) { return market.GetProductWithClientID(clientID); });
}

M::Product MarketAccess::GetProductWithCode(const std::string& code) {
  return ForwardPresent(m_marketManager, "MarketAccess.GetProductWithCode",
                        [&](M& market) { return market.GetProductWithCode(code); });
}

M::Currency MarketAccess::GetCurrencyWithCode(const std::string& code) {
  return ForwardPresent(m_marketManager, "MarketAccess.GetCurrencyWithCode",
                        [&](M& market) { return market.GetCurrencyWithCode(code); });
}

// The outcome is reported through the callback, since the method itself returns nothing. The
// callback is moved into the manager call, so it is gone from this method afterwards and the
// lambda must not run twice.
void MarketAccess::BuyNoAds(M::PurchaseCallback finishedCallback) {
  ForwardPresent(m_marketManager, "MarketAccess.BuyNoAds",
                 [&](M& market) { market.BuyNoAds(std::move(finishedCallback)); });
}

// Product and callback are separate objects, so the order in which the two moves are evaluated
// does not matter.
void MarketAccess::BuyProduct(M::Product product, M::PurchaseCallback finishedCallback) {
  ForwardPresent(m_marketManager, "MarketAccess.BuyProduct",
                 [&](M& market) { market.BuyProduct(std::move(product), std::move(finishedCallback)); });
}

// The bool is the manager's answer, passed back unchanged; the location and the popup flag are not
// examined here.
bool MarketAccess::TryToShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopups) {
  return ForwardPresent(m_marketManager, "MarketAccess.TryToShowSpecialOfferAtLocation", [&](M& market) {
    return market.TryToShowSpecialOfferAtLocation(location, allowOverOtherPopups);
  });
}

std::vector<M::Product> MarketAccess::GetAllShopProducts(const std::string& category, bool includeInactive) {
  return ForwardPresent(m_marketManager, "MarketAccess.GetAllShopProducts",
                        [&](M& market) { return market.GetAllShopProducts(category, includeInactive); });
}

// The product code is only lent for the duration of the call, while the callback is handed over by
// move.
void MarketAccess::PurchaseLootbox(const std::string& productCode,
                                   M::LootboxPurchaseCallback purchaseCompletedCallback) {
  ForwardPresent(m_marketManager, "MarketAccess.PurchaseLootbox", [&](M& market) {
    market.PurchaseLootbox(productCode, std::move(purchaseCompletedCallback));
  });
}

// The list is passed by reference without copying or filtering, so empty lists and repeated codes
// reach the manager as they are: {"a", "a"} arrives as two entries.
void MarketAccess::ConsumeLootboxes(const std::vector<std::string>& productCodes, bool isReward,
                                    M::LootboxConsumeCallback consumeCompletedCallback) {
  ForwardPresent(m_marketManager, "MarketAccess.ConsumeLootboxes", [&](M& market) {
    market.ConsumeLootboxes(productCodes, isReward, std::move(consumeCompletedCallback));
  });
}

}  // namespace ZQCore
