#pragma once
// The records in which the back end delivers the economy: currencies and balances, inventory items
// with their groups, categories and rarities, the player's inventory, products with their costs and
// side effects, product categories, special offers, purchase rules, consumption results and the
// acknowledgement of journalled balance changes; and two helpers over products and inventories.
// No key here is uploadable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/ServerObjectDocument.h"

namespace ZQServer::Requests {

// Also nested in currencies and inventory items. A document that maps only its own keys: it never
// reads the identity keys, so its objectID stays empty and its updatedOn 0.
class PurchaseRule : public ServerObjectDocument {
 public:
  std::string productCode;
  std::int32_t multiplier = 0;
  std::int32_t quantity = 0;

 protected:
  void AddMappings() override;
};

// The player's balances: currency code -> amount.
class Bank : public ServerObjectDocument {
 public:
  Dictionary<std::int32_t> balances;

 protected:
  void AddMappings() override;
};

class Currency : public ServerObjectDocument {
 public:
  Array<std::shared_ptr<PurchaseRule>> purchaseRules;
  std::string name;
  std::string plural;
  std::string code;
  std::int32_t giftedAtRegistration = 0;
  std::string imageUrl;

 protected:
  void AddMappings() override;
};

// The player's inventory: item code -> quantity.
class Inventory : public ServerObjectDocument {
 public:
  Dictionary<std::int32_t> balances;
  std::string playerID;

 protected:
  void AddMappings() override;
};

class InventoryItem : public ServerObjectDocument {
 public:
  std::string name;
  std::string description;
  bool consumable = false;
  std::string clientID;
  std::string categoryID;
  std::string groupId;
  std::string imageURL;
  std::string code;
  Array<std::shared_ptr<PurchaseRule>> purchaseRules;
  std::int32_t maxQuantity = 0;
  std::string itemRarityID;

 protected:
  void AddMappings() override;
};

class InventoryGroup : public ServerObjectDocument {
 public:
  std::string name;
  std::string description;
  std::string code;
  std::string imageURL;
  // No key fills it; the cache files keep it.
  bool consumable = false;

 protected:
  void AddMappings() override;
};

class InventoryCategory : public ServerObjectDocument {
 public:
  std::string name;
  std::string code;

 protected:
  void AddMappings() override;
};

// The same keys as InventoryCategory, but a class of its own: a cache search for one never finds
// the other.
class ProductCategory : public ServerObjectDocument {
 public:
  std::string name;
  std::string code;

 protected:
  void AddMappings() override;
};

class ItemRarity : public ServerObjectDocument {
 public:
  std::string name;
  std::string description;
  std::string code;
  float weight = 0;
  std::int32_t payback = 0;

 protected:
  void AddMappings() override;
};

// The index of the last journalled balance change that the back end has applied.
class MutationHistoryData : public ServerObjectDocument {
 public:
  std::int32_t currentMutationIndex = 0;

 protected:
  void AddMappings() override;
};

// One changed balance; read only inside a consumption operation.
class InventoryTransaction : public ServerObjectDocument {
 public:
  std::string itemCode;
  std::int32_t newQuantity = 0;
  std::int32_t originalQuantity = 0;

 protected:
  void AddMappings() override;
};

// One consumed item; read only inside ConsumptionOperations.
class InventoryConsumptionOperation : public ServerObjectDocument {
 public:
  std::string itemCode;
  std::int32_t consumeCount = 0;
  bool consumptionSuccessful = false;
  Array<std::shared_ptr<InventoryTransaction>> transactions;

 protected:
  void AddMappings() override;
};

// The reply to consuming inventory items.
class ConsumptionOperations : public ServerObjectDocument {
 public:
  Array<std::shared_ptr<InventoryConsumptionOperation>> operations;

 protected:
  void AddMappings() override;
};

class Product : public ServerObjectDocument {
 public:
  // One price of the product.
  class Cost : public ServerObjectBase {
   public:
    std::int32_t value = 0;
    std::string relatedObjectType;
    std::string relatedCode;  // for example a currency code
    std::string id;

   protected:
    void AddMappings() override;
  };

  // One thing that buying the product grants.
  class SideEffect : public ServerObjectBase {
   public:
    std::int32_t quantity = 0;
    std::string relatedObjectType;
    std::string relatedCode;  // a currency code or an item code
    std::string relatedObjectID;

   protected:
    void AddMappings() override;
  };

  // Display texts.
  class Descriptions : public ServerObjectBase {
   public:
    std::string description1;
    std::string description2;
    std::string description3;
    std::string description4;
    std::string bannerText1;
    std::string bannerText2;
    std::string rosetteText1;
    std::string rosetteText2;

   protected:
    void AddMappings() override;
  };

  // Alternative costs and unlock requirements.
  class ExtraData : public ServerObjectBase {
   public:
    std::string costUrl;
    bool costFacebookShare = false;
    bool costFacebookInvite = false;
    bool costFacebookLike = false;
    bool costTwitterFollow = false;
    std::int32_t costChallengeCount = 0;
    std::int32_t costPointCount = 0;
    std::int32_t costStarCount = 0;
    std::int32_t rewardVideoRequirement = 0;
    std::int32_t levelUnlockRequirement = 0;

   protected:
    void AddMappings() override;
  };

  std::string clientID;
  bool consumable = false;
  bool active = false;
  std::string code;
  std::string name;
  std::string imageUrl;
  std::string currencyCode;
  std::string priceCountry;
  std::string description;
  std::string description2;
  std::string description3;
  std::string category;
  std::string subcategory;
  std::string productType;
  std::int32_t order = 0;
  Array<std::shared_ptr<Cost>> costs;
  Array<std::shared_ptr<SideEffect>> sideEffects;
  std::shared_ptr<ExtraData> extraData;
  std::shared_ptr<Descriptions> descriptions;
  bool showInShop = false;
  // Set by the store, never by a reply; the cache files keep them. The price is its decimal text.
  std::string localizedPrice;
  std::string price;

 protected:
  void AddMappings() override;
};

class ProductSpecialOffer : public ServerObjectDocument {
 public:
  class Trigger : public ServerObjectBase {
   public:
    std::string conditionType;
    std::int64_t value = 0;

   protected:
    void AddMappings() override;
  };

  std::string productCode;
  std::string oldProductCode;
  std::string categoryID;
  std::string imageURL;
  std::string title;
  std::string subtitle;
  std::string body;
  std::string currentPricingDescriptor;
  std::string previousPricingDescriptor;
  Array<std::string> locations;
  Array<std::shared_ptr<Trigger>> triggers;
  std::int32_t repeatCount = 0;
  std::int64_t cooldownTimer = 0;
  std::int32_t cooldownSessions = 0;
  std::int32_t cooldownBoots = 0;

 protected:
  void AddMappings() override;
};

class InventoryExtensions {
 public:
  InventoryExtensions() = delete;

  // The quantity under `code`; 0 when the inventory lists none.
  static std::int32_t GetInventoryItemBalance(const Inventory& inventory, std::string_view code);
};

class ProductExtensions {
 public:
  ProductExtensions() = delete;

  // The first cost's value; -1 without costs.
  static std::int32_t GetCost(const Product& product);
  // The first cost's related code; "" without costs.
  static std::string GetCostCurrency(const Product& product);
  // -1 and "" for an index outside the costs.
  static std::int32_t GetCostAtIndex(const Product& product, int costIndex);
  static std::string GetCostCurrencyAtIndex(const Product& product, int costIndex);
  // The related code of every side effect, in order, whatever it relates to.
  static std::vector<std::string> GetInventoryItemCodes(const Product& product);
  // The quantities of the side effects whose related code is exactly `currencyCode`, summed.
  static std::int32_t GetCurrencyQuantity(const Product& product, std::string_view currencyCode);
};

}  // namespace ZQServer::Requests
