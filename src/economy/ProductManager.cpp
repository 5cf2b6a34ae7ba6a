/*
 * Fetches the product catalogue, keeps it in memory, answers look-ups over it and runs purchases
 * paid from the market's balances. Cached and fresh replies both end in Rebuild, which replaces
 * categories, offers and products and then announces the fetch. Look-ups and shop lists read what
 * the last Rebuild left, so they find nothing before the first reply. A purchase runs from
 * BuyProduct to its callback within one call, with m_finishedCallback as the single waiting slot
 * and m_purchaseInProgress as the guard against re-entry.
 */
#include "economy/ProductManager.h"

#include <algorithm>
#include <utility>

#include "analytics/EconomySchemas.h"
#include "analytics/FirebaseManager.h"
#include "core/services/IMarketManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/InventoryItemManager.h"
#include "economy/MarketEvents.h"
#include "economy/SpecialOfferManager.h"
#include "server/EconomyRecords.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"

namespace ZQMarket {

using ZQServer::Events::ServerEvents;
using ZQServer::Requests::ProductCategory;
using ZQServer::Requests::ProductSpecialOffer;

// The NewPlayer listener captures this, so it has to be removed before the object goes.
ProductManager::~ProductManager() { ServerEvents::NewPlayer.Remove(this); }

void ProductManager::Initialise(InventoryItemManager* inventoryItemManager, SpecialOfferManager* specialOfferManager) {
  m_inventoryItemManager = inventoryItemManager;
  m_specialOfferManager = specialOfferManager;
  // Has to exist before RequestProducts, which does nothing without it.
  m_productServer = std::make_unique<ZQServer::Requests::ProductServer>(this);
  RequestProducts();
  ServerEvents::NewPlayer.Add(this, [this](const std::shared_ptr<ZQServer::Requests::Player>&) { RequestProducts(); });
}

void ProductManager::RequestProducts() {
  if (m_productServer) m_productServer->GetProducts(0);
}

void ProductManager::GetProductsCacheSuccess(Handler handler) { Rebuild(handler); }

void ProductManager::GetProductsSuccess(Handler handler) { Rebuild(handler); }

// A null handler leaves the previous catalogue in place and announces nothing.
void ProductManager::Rebuild(const Handler& handler) {
  if (!handler) return;
  m_productCategories.clear();
  // Keyed by object id because that is what a product's category field holds; of two entries with
  // one id the later wins.
  for (Category& category : handler->GetHelperObjects<ProductCategory>())
    if (category) m_productCategories[category->objectID] = std::move(category);

  m_nimbaProducts.clear();
  if (m_specialOfferManager) m_specialOfferManager->SetSpecialOffers(handler->GetHelperObjects<ProductSpecialOffer>());
  // Null hits are dropped here, which is why the look-ups dereference the stored products without
  // a check.
  for (int i = 0; i < handler->GetNumHits(); ++i)
    if (Product product = handler->GetHitFromIndex<ZQServer::Requests::Product>(i))
      m_nimbaProducts.push_back(std::move(product));
  // Sent last, so that listeners who query the manager see the complete new catalogue.
  MarketEvents::SendProductsFetchedEvent();
}

ProductManager::Product ProductManager::GetProductWithClientID(const std::string& clientID) const {
  for (const Product& product : m_nimbaProducts)
    if (product->clientID == clientID) return product;
  return nullptr;
}

// A linear scan in reply order: the first product with the code wins, and an unknown code gives
// null.
ProductManager::Product ProductManager::GetProductWithCode(const std::string& code) const {
  for (const Product& product : m_nimbaProducts)
    if (product->code == code) return product;
  return nullptr;
}

// A null category means no filter. The filter compares category codes while products refer to
// object ids, so a product in category "c1" is listed under "gems" when the category with id "c1"
// has that code.
std::vector<ProductManager::Product> ProductManager::ShopProducts(const std::string* category,
                                                                  bool includeInactive) const {
  std::vector<Product> shop;
  for (const Product& product : m_nimbaProducts) {
    if (!product->showInShop || (!product->active && !includeInactive)) continue;
    auto found = m_productCategories.find(product->category);
    // A product whose category did not arrive is left out, even when no filter is given.
    if (found == m_productCategories.end()) continue;
    if (category && found->second->code != *category) continue;
    shop.push_back(product);
  }
  std::stable_sort(shop.begin(), shop.end(), [](const Product& a, const Product& b) { return a->order < b->order; });
  return shop;
}

std::vector<ProductManager::Product> ProductManager::GetAllShopProducts(const std::string& category,
                                                                        bool includeInactive) const {
  return ShopProducts(&category, includeInactive);
}

std::vector<ProductManager::Product> ProductManager::GetAllShopProducts(bool includeInactive) const {
  return ShopProducts(nullptr, includeInactive);
}

void ProductManager::BuyProduct(const Product& product, PurchaseCallback callback) {
  // Leaves before the callback is stored, so a purchase already waiting keeps its own callback.
  if (!product) return;
  ZQCore::Firebase::FirebaseManager::LogMessage("Purchase initiated for product " + product->code);
  m_finishedCallback = std::move(callback);
  // The replacing callback hears the outcome of the purchase under way.
  if (m_purchaseInProgress) return;
  PurchaseWithSoftCurrency(product);
}

// Grants the goods first, then takes the costs, and reports last. The result reaches the buyer's
// callback through Finish before the purchase events go out.
void ProductManager::PurchaseWithSoftCurrency(const Product& product) {
  if (!m_market.CanAffordProduct(product)) {
    m_purchaseInProgress = nullptr;
    Finish(nullptr, PurchaseResult::CANNOT_AFFORD);
    return;
  }
  // Set before the grant and the debits, since a BuyProduct call made from inside them must not
  // start a second purchase.
  m_purchaseInProgress = product;
  if (m_inventoryItemManager) m_inventoryItemManager->PurchaseInventoryItemsAndCurrenciesFromProduct(product);
  // CanAffordProduct has made sure the list exists and holds a cost.
  const auto& costs = *product->costs;
  // A debit is a negative transaction: a cost of 50 is passed as -50.
  for (const auto& cost : costs)
    if (cost) m_market.DoCurrencyTransaction(cost->relatedCode, -cost->value, product->name);
  // Analytics gets the first cost alone. Its balance is read after the debits, and the value is
  // widened before its sign changes so that the negation is done in 64 bits.
  if (const auto& first = costs.front()) {
    ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::CurrencyTransactionSchema>(
        ZQAnalytics::Analytics::CurrencyTransactionSchema::CurrencyType::SOFT, first->relatedCode,
        -static_cast<int64_t>(first->value), m_market.GetBalanceForCurrency(first->relatedCode),
        SOFT_CURRENCY_PURCHASE));
  }
  // Cleared before Finish, so that the callback can start another purchase at once.
  m_purchaseInProgress = nullptr;
  Finish(product, PurchaseResult::SUCCESS);
  MarketEvents::SendProductPurchasedEvent();
  MarketEvents::SendProductPurchasedWithProduct(product);
}

void ProductManager::Finish(Product product, PurchaseResult result) {
  // Dropped before the call, so a callback that buys again keeps its own.
  PurchaseCallback callback = std::move(m_finishedCallback);
  // A moved-from std::function has no guaranteed state, so the slot is emptied explicitly.
  m_finishedCallback = nullptr;
  if (callback) callback(std::move(product), result);
}

}  // namespace ZQMarket
