/*
 * Puts currency balances, shop products, lootboxes and the player's inventory behind one abstract
 * interface. Lookups turn a client id, code or group id into a shared record, and callers pass
 * product and item records on to the ownership, purchase and transaction calls. Product purchases
 * and lootbox operations report their outcome through callbacks, while currency and inventory
 * transactions return nothing.
 */
#pragma once
// What start-up and the facade call on the market. Records may be none (an empty pointer).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/InventoryTransaction.h"
#include "economy/PurchaseResult.h"

namespace ZQServer::Requests {
class Currency;
class InventoryGroup;
class InventoryItem;
class ItemRarity;
class Product;
}  // namespace ZQServer::Requests

namespace ZQCore::Services {

class IMarketManager {
 public:
  using Product = std::shared_ptr<ZQServer::Requests::Product>;
  using Currency = std::shared_ptr<ZQServer::Requests::Currency>;
  using InventoryItem = std::shared_ptr<ZQServer::Requests::InventoryItem>;
  using InventoryGroup = std::shared_ptr<ZQServer::Requests::InventoryGroup>;
  using ItemRarity = std::shared_ptr<ZQServer::Requests::ItemRarity>;
  using InventoryTransaction = ZQMarket::InventoryTransaction;

  using PurchaseCallback = std::function<void(Product product, ZQMarket::PurchaseResult result)>;
  using LootboxPurchaseCallback = std::function<void(const std::string& code, bool success)>;
  using LootboxConsumeCallback = std::function<void(const std::vector<std::string>& codes, bool success,
                                                    const std::vector<InventoryTransaction>& transactions)>;

  // The market scene interface.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetSpecialOfferPrefab() = 0;  // template path
  };

  // Lets an implementation be destroyed correctly through a pointer to this interface, as the
  // default creator's unique_ptr does.
  virtual ~IMarketManager() = default;

  virtual void Initialise(IDelegate* del) = 0;

  // Balances are int here but int64_t in IBaseBank, so check the range before moving an amount
  // across: 3000000000 fits the bank's type but not a 32-bit int.
  virtual int GetBalanceForCurrency(const std::string& currencyCode) = 0;
  virtual bool CanAffordProduct(Product product) = 0;
  virtual void DoCurrencyTransaction(const std::string& currencyCode, int amount,
                                     const std::string& description) = 0;
  virtual bool HasPurchasedNoAds() = 0;
  virtual bool HasPurchasedProduct(Product product) = 0;
  virtual bool HasPurchasedProductWithClientID(const std::string& clientID) = 0;
  virtual bool ShowIAPS() = 0;
  // The result can be an empty pointer, so test it before reading the record. Client ids and codes
  // are both plain strings, so the compiler cannot catch one passed for the other.
  virtual Product GetProductWithClientID(const std::string& clientID) = 0;
  virtual Product GetProductWithCode(const std::string& code) = 0;
  virtual Currency GetCurrencyWithCode(const std::string& code) = 0;
  virtual void BuyNoAds(PurchaseCallback finishedCallback) = 0;
  virtual void BuyProduct(Product product, PurchaseCallback finishedCallback) = 0;
  virtual bool TryToShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopups) = 0;
  virtual std::vector<Product> GetAllShopProducts(const std::string& category, bool includeInactive) = 0;
  // Takes the product's code rather than its record, and the callback receives a code too, so one
  // handler can serve several purchases.
  virtual void PurchaseLootbox(const std::string& productCode,
                               LootboxPurchaseCallback purchaseCompletedCallback) = 0;
  // The callback gets its codes and transactions by reference; copy them if they must outlive the
  // call.
  virtual void ConsumeLootboxes(const std::vector<std::string>& productCodes, bool isReward,
                                LootboxConsumeCallback consumeCompletedCallback) = 0;

  virtual InventoryItem GetInventoryItemWithClientID(const std::string& clientID) = 0;
  virtual InventoryItem GetInventoryItemWithCode(const std::string& code) = 0;
  virtual InventoryGroup GetInventoryItemGroupWithGroupID(const std::string& groupID) = 0;
  virtual ItemRarity GetInventoryItemRarietyWithClientID(const std::string& clientID) = 0;
  virtual ItemRarity GetInventoryItemRarietyWithID(const std::string& id) = 0;
  // The returned vector belongs to the caller, but its elements are shared pointers, so a change
  // to a record shows to every other holder of it.
  virtual std::vector<InventoryItem> GetInventoryItemsByCategory(const std::string& category) = 0;
  virtual std::vector<InventoryItem> GetInventoryItemsByRarity(const std::string& rarity) = 0;
  virtual std::string GetInventoryCategoryCode(const std::string& categoryID) = 0;
  // Nothing is returned, so the call itself does not tell the caller whether the count changed.
  virtual void DoInventoryTransaction(InventoryItem item, int count) = 0;
  virtual bool PlayerOwnsInventoryItem(InventoryItem item) = 0;
  virtual int GetPlayerInventoryQuantityOfInventoryItem(InventoryItem item) = 0;
};

}  // namespace ZQCore::Services
