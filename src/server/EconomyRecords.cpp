/*
 * Ties the JSON keys of the economy data to record fields, and answers common questions about
 * inventories and products. Records that are documents run the ServerObjectDocument mapping first
 * and then add their own keys, while nested parts such as costs and side effects add only their
 * own. The helpers at the end read filled records without changing them, and give a fixed answer
 * where a list, slot or code is missing.
 */
#include "server/EconomyRecords.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace ZQServer::Requests {

// Does not run the document mapping, so these three keys are all that is bound for a rule.
void PurchaseRule::AddMappings() {
  AddMapping("product_code", &PurchaseRule::productCode);
  AddMapping("multiplier", &PurchaseRule::multiplier);
  AddMapping("quantity", &PurchaseRule::quantity);
}

void Bank::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("balances", &Bank::balances);
}

void Currency::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("purchase_rules", &Currency::purchaseRules);
  AddMapping("name", &Currency::name);
  AddMapping("plural", &Currency::plural);
  AddMapping("code", &Currency::code);
  AddMapping("gifted_at_registration", &Currency::giftedAtRegistration);
  AddMapping("image_url", &Currency::imageUrl);
}

void Inventory::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("balances", &Inventory::balances);
  AddMapping("player_id", &Inventory::playerID);
}

// Category, group and rarity are bound as identifiers, not as nested records; a caller that needs
// their names has to look them up.
void InventoryItem::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &InventoryItem::name);
  AddMapping("description", &InventoryItem::description);
  AddMapping("consumable", &InventoryItem::consumable);
  AddMapping("client_id", &InventoryItem::clientID);
  AddMapping("item_category_id", &InventoryItem::categoryID);
  AddMapping("inventory_group_id", &InventoryItem::groupId);
  AddMapping("image_url", &InventoryItem::imageURL);
  AddMapping("code", &InventoryItem::code);
  AddMapping("purchase_rules", &InventoryItem::purchaseRules);
  AddMapping("max_quantity", &InventoryItem::maxQuantity);
  AddMapping("item_rarity_id", &InventoryItem::itemRarityID);
}

void InventoryGroup::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &InventoryGroup::name);
  AddMapping("description", &InventoryGroup::description);
  AddMapping("code", &InventoryGroup::code);
  AddMapping("image_url", &InventoryGroup::imageURL);
  // Registered through AddPersistedField, like the two price fields of Product, whereas
  // InventoryItem binds the same key with AddMapping. Keep the two calls apart when copying lines
  // between records.
  AddPersistedField("consumable", &InventoryGroup::consumable);
}

void InventoryCategory::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &InventoryCategory::name);
  AddMapping("code", &InventoryCategory::code);
}

void ProductCategory::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &ProductCategory::name);
  AddMapping("code", &ProductCategory::code);
}

void ItemRarity::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &ItemRarity::name);
  AddMapping("description", &ItemRarity::description);
  AddMapping("code", &ItemRarity::code);
  AddMapping("weight", &ItemRarity::weight);
  AddMapping("payback", &ItemRarity::payback);
}

void MutationHistoryData::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("current_mutation_index", &MutationHistoryData::currentMutationIndex);
}

void InventoryTransaction::AddMappings() {
  ServerObjectDocument::AddMappings();
  // The code comes from "resource_code" here, but the field of the same name in
  // InventoryConsumptionOperation comes from "item_code".
  AddMapping("resource_code", &InventoryTransaction::itemCode);
  // No key carries the change itself; it is the new quantity minus the original, so going from 5
  // to 3 is -2.
  AddMapping("new_quantity", &InventoryTransaction::newQuantity);
  AddMapping("original_quantity", &InventoryTransaction::originalQuantity);
}

void InventoryConsumptionOperation::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("item_code", &InventoryConsumptionOperation::itemCode);
  AddMapping("consume", &InventoryConsumptionOperation::consumeCount);
  AddMapping("consumption_successful", &InventoryConsumptionOperation::consumptionSuccessful);
  AddMapping("transactions", &InventoryConsumptionOperation::transactions);
}

// The outer level of a nested result: "operations" here, and "transactions" inside an operation.
void ConsumptionOperations::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("operations", &ConsumptionOperations::operations);
}

// GetCostAtIndex returns the value of such an entry and GetCostCurrencyAtIndex its related code,
// so these two keys decide what a product appears to cost.
void Product::Cost::AddMappings() {
  AddMapping("value", &Cost::value);
  AddMapping("related_object_type", &Cost::relatedObjectType);
  AddMapping("related_code", &Cost::relatedCode);
  AddMapping("id", &Cost::id);
}

// The quantity and related code feed GetCurrencyQuantity and GetInventoryItemCodes; neither helper
// looks at the related object type.
void Product::SideEffect::AddMappings() {
  AddMapping("quantity", &SideEffect::quantity);
  AddMapping("related_object_type", &SideEffect::relatedObjectType);
  AddMapping("related_code", &SideEffect::relatedCode);
  AddMapping("related_object_id", &SideEffect::relatedObjectID);
}

// A fixed set of numbered texts, so a further one needs both a field and a line here. Product
// binds "description_2" and "description_3" at its own level too, and those are separate values.
void Product::Descriptions::AddMappings() {
  AddMapping("description_1", &Descriptions::description1);
  AddMapping("description_2", &Descriptions::description2);
  AddMapping("description_3", &Descriptions::description3);
  AddMapping("description_4", &Descriptions::description4);
  AddMapping("banner_text_1", &Descriptions::bannerText1);
  AddMapping("banner_text_2", &Descriptions::bannerText2);
  AddMapping("rosette_text_1", &Descriptions::rosetteText1);
  AddMapping("rosette_text_2", &Descriptions::rosetteText2);
}

void Product::ExtraData::AddMappings() {
  AddMapping("cost_url", &ExtraData::costUrl);
  AddMapping("cost_facebook_share", &ExtraData::costFacebookShare);
  AddMapping("cost_facebook_invite", &ExtraData::costFacebookInvite);
  AddMapping("cost_facebook_like", &ExtraData::costFacebookLike);
  AddMapping("cost_twitter_follow", &ExtraData::costTwitterFollow);
  AddMapping("cost_challenge_count", &ExtraData::costChallengeCount);
  AddMapping("cost_point_count", &ExtraData::costPointCount);
  AddMapping("cost_star_count", &ExtraData::costStarCount);
  // This key and the next are in camel case among snake-case neighbours; the spelling is part of
  // the data format and must not be evened out.
  AddMapping("rewardVideoRequirement", &ExtraData::rewardVideoRequirement);
  AddMapping("levelUnlockRequirement", &ExtraData::levelUnlockRequirement);
}

void Product::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("client_id", &Product::clientID);
  AddMapping("consumable", &Product::consumable);
  AddMapping("active", &Product::active);
  AddMapping("code", &Product::code);
  AddMapping("name", &Product::name);
  AddMapping("image_url", &Product::imageUrl);
  AddMapping("currencyCode", &Product::currencyCode);
  AddMapping("priceCountry", &Product::priceCountry);
  AddMapping("description", &Product::description);
  AddMapping("description_2", &Product::description2);
  AddMapping("description_3", &Product::description3);
  // The field is called category but is filled from "category_id".
  AddMapping("category_id", &Product::category);
  AddMapping("sub_category", &Product::subcategory);
  AddMapping("product_type", &Product::productType);
  AddMapping("order", &Product::order);
  // The helpers below treat this list and the side effects as possibly absent, and their slots as
  // possibly empty; new code that walks them needs both checks.
  AddMapping("costs", &Product::costs);
  AddMapping("side_effects", &Product::sideEffects);
  AddMapping("extra_data", &Product::extraData);
  AddMapping("descriptions", &Product::descriptions);
  AddMapping("show_in_shop", &Product::showInShop);
  // The price and its localized text are registered as persisted fields, unlike the rest of the
  // product, which goes through AddMapping.
  AddPersistedField("localizedPrice", &Product::localizedPrice);
  AddPersistedField("price", &Product::price);
}

void ProductSpecialOffer::Trigger::AddMappings() {
  AddMapping("condition_type", &Trigger::conditionType);
  AddMapping("value", &Trigger::value);
}

void ProductSpecialOffer::AddMappings() {
  ServerObjectDocument::AddMappings();
  // The offer names its products by code and does not contain them.
  AddMapping("product_code", &ProductSpecialOffer::productCode);
  AddMapping("old_product_code", &ProductSpecialOffer::oldProductCode);
  AddMapping("category_id", &ProductSpecialOffer::categoryID);
  AddMapping("image_url", &ProductSpecialOffer::imageURL);
  AddMapping("title", &ProductSpecialOffer::title);
  AddMapping("subtitle", &ProductSpecialOffer::subtitle);
  AddMapping("body", &ProductSpecialOffer::body);
  AddMapping("current_pricing_descriptor", &ProductSpecialOffer::currentPricingDescriptor);
  AddMapping("previous_pricing_descriptor", &ProductSpecialOffer::previousPricingDescriptor);
  AddMapping("locations", &ProductSpecialOffer::locations);
  AddMapping("triggers", &ProductSpecialOffer::triggers);
  AddMapping("repeat_count", &ProductSpecialOffer::repeatCount);
  // Timer, sessions and boots are three separate cooldown values; nothing here combines them or
  // puts one before another.
  AddMapping("cooldown_timer", &ProductSpecialOffer::cooldownTimer);
  AddMapping("cooldown_sessions", &ProductSpecialOffer::cooldownSessions);
  AddMapping("cooldown_boots", &ProductSpecialOffer::cooldownBoots);
}

// ---- Helpers ----

std::int32_t InventoryExtensions::GetInventoryItemBalance(const Inventory& inventory, std::string_view code) {
  // A code that is not in the balances gives a null pointer, so an item never held and one held
  // with quantity 0 both read as 0.
  const std::int32_t* quantity = inventory.balances.Find(code);
  return quantity ? *quantity : 0;
}

namespace {

// The cost at `index`, nullptr outside the list or for an empty slot.
const Product::Cost* CostAt(const Product& product, int index) {
  // The list is tested before its size is read. With two costs, indices 0 and 1 pass, while -1 and
  // 2 give nullptr.
  if (index < 0 || !product.costs || static_cast<std::size_t>(index) >= product.costs->size()) return nullptr;
  // A borrowed pointer, valid only while the product keeps this entry.
  return (*product.costs)[static_cast<std::size_t>(index)].get();
}

}  // namespace

// Looks at the first cost only; a product with several needs GetCostAtIndex for the others.
std::int32_t ProductExtensions::GetCost(const Product& product) { return GetCostAtIndex(product, 0); }

std::string ProductExtensions::GetCostCurrency(const Product& product) { return GetCostCurrencyAtIndex(product, 0); }

std::int32_t ProductExtensions::GetCostAtIndex(const Product& product, int costIndex) {
  const Product::Cost* cost = CostAt(product, costIndex);
  // -1 marks a missing cost and leaves 0 free for a real cost of nothing. Test for it before
  // comparing with a balance, since any balance of 0 or more would seem to cover it.
  return cost ? cost->value : -1;
}

std::string ProductExtensions::GetCostCurrencyAtIndex(const Product& product, int costIndex) {
  const Product::Cost* cost = CostAt(product, costIndex);
  // Empty text means either no cost at that index or a cost without a code; GetCostAtIndex helps
  // to tell them apart.
  return cost ? cost->relatedCode : std::string();
}

// Lists codes in side-effect order and keeps duplicates. The type is not checked, so a side effect
// that grants currency puts its code in the list as well.
std::vector<std::string> ProductExtensions::GetInventoryItemCodes(const Product& product) {
  std::vector<std::string> codes;
  if (!product.sideEffects) return codes;
  for (const auto& sideEffect : *product.sideEffects) {
    // Empty slots are skipped, so positions can shift: with the second of three slots empty, the
    // third slot's code is entry 1 of the result.
    if (sideEffect) codes.push_back(sideEffect->relatedCode);
  }
  return codes;
}

// Adds up all side effects with this code, so two entries of 100 and 50 give 150. The comparison
// is exact, including case, and no match gives 0.
std::int32_t ProductExtensions::GetCurrencyQuantity(const Product& product, std::string_view currencyCode) {
  if (!product.sideEffects) return 0;
  // Summed wide and held to the 32-bit range, so that hostile quantities cannot overflow.
  std::int64_t sum = 0;
  for (const auto& sideEffect : *product.sideEffects) {
    if (sideEffect && sideEffect->relatedCode == currencyCode) sum += sideEffect->quantity;
  }
  // Two entries of 2000000000 add up to 4000000000 and are returned as 2147483647. The explicit
  // 64-bit type makes the 32-bit limits widen to match the sum; without it the arguments would
  // have different types and the call would not compile.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace ZQServer::Requests
