// The economy records: every key of every class read into its field and written back in declaration
// order, the purchase rule's missing identity keys, the product's unmapped fields, a product reply
// through the handler, the shared records in the cache file, and the product and inventory helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "server/ServerCache.h"
#include "server/CrossPromotionRecords.h"
#include "server/DocumentIdentity.h"
#include "server/EconomyRecords.h"
#include "server/RecordSamples.h"
#include "server/ResponseObjectHandler.h"
#include "server/SharedRecords.h"
#include "server/XPromoRecords.h"

namespace {

using namespace ZQServer::Requests;
using ServerTest::Data;
using ServerTest::ExpectSampleIdentity;
using ServerTest::ExpectSamplesRead;
using ServerTest::Sample;
namespace Samples = ServerTest::Samples;

using EconomyRecords = ServerTest::SharedRecordsTest;

TEST_F(EconomyRecords, EverySampleReadsIntoItsFields) {
  // A failed ASSERT inside this lambda leaves only the lambda, so the calling check continues with
  // its remaining fields.
  const auto rule = [](const std::shared_ptr<PurchaseRule>& r, const char* code, int multiplier, int quantity) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->productCode, code);
    EXPECT_EQ(r->multiplier, multiplier);
    EXPECT_EQ(r->quantity, quantity);
  };
  // Each sample pairs a class name and its JSON with a callback that checks the resulting fields.
  // The values differ from field to field wherever the type allows, so that a key mapped to the
  // wrong member is noticed.
  ExpectSamplesRead({
      Sample<Bank>("Bank", Samples::kBank,
                   [&](const Bank& r) {
                     ExpectSampleIdentity(r, "bank1", "bank");
                     EXPECT_EQ(r.balances, (Dictionary<std::int32_t>{{"coin", 150}, {"gem", 2}}));
                   }),
      Sample<Currency>("Currency", Samples::kCurrency,
                       [&](const Currency& r) {
                         ExpectSampleIdentity(r, "cur1", "currency");
                         // The list is optional and its elements are pointers, so presence and
                         // size are asserted before the first element is used. Otherwise a failed
                         // read would end the run instead of failing one check.
                         ASSERT_TRUE(r.purchaseRules);
                         ASSERT_EQ(r.purchaseRules->size(), 1u);
                         rule((*r.purchaseRules)[0], "pack", 2, 3);
                         EXPECT_EQ(r.name, "Coin");
                         EXPECT_EQ(r.plural, "Coins");
                         EXPECT_EQ(r.code, "coin");
                         EXPECT_EQ(r.giftedAtRegistration, 100);
                         EXPECT_EQ(r.imageUrl, "http://c/i.png");
                       }),
      Sample<Inventory>("Inventory", Samples::kInventory,
                        [&](const Inventory& r) {
                          ExpectSampleIdentity(r, "inv1", "base_inventory");
                          EXPECT_EQ(r.balances, (Dictionary<std::int32_t>{{"car_red", 1}, {"boost", 4}}));
                          EXPECT_EQ(r.playerID, "p1");
                        }),
      Sample<InventoryItem>("InventoryItem", Samples::kInventoryItem,
                            [&](const InventoryItem& r) {
                              ExpectSampleIdentity(r, "item1", "inventory_item");
                              EXPECT_EQ(r.name, "Red car");
                              EXPECT_EQ(r.description, "Fast");
                              EXPECT_TRUE(r.consumable);
                              EXPECT_EQ(r.clientID, "client-7");
                              EXPECT_EQ(r.categoryID, "cat1");
                              EXPECT_EQ(r.groupId, "grp1");
                              EXPECT_EQ(r.imageURL, "http://c/car.png");
                              EXPECT_EQ(r.code, "car_red");
                              ASSERT_TRUE(r.purchaseRules);
                              ASSERT_EQ(r.purchaseRules->size(), 1u);
                              rule((*r.purchaseRules)[0], "car_pack", 1, 5);
                              EXPECT_EQ(r.maxQuantity, 9);
                              EXPECT_EQ(r.itemRarityID, "rare1");
                            }),
      Sample<InventoryGroup>("InventoryGroup", Samples::kInventoryGroup,
                             [&](const InventoryGroup& r) {
                               ExpectSampleIdentity(r, "grp1", "inventory_group");
                               EXPECT_EQ(r.name, "Cars");
                               EXPECT_EQ(r.description, "All cars");
                               EXPECT_EQ(r.code, "cars");
                               EXPECT_EQ(r.imageURL, "http://c/cars.png");
                               // This field is not filled from reply data, so it keeps its default
                               // here. It is the cache file that carries it, as later tests show.
                               EXPECT_FALSE(r.consumable);
                             }),
      Sample<InventoryCategory>("InventoryCategory", Samples::kInventoryCategory,
                                [&](const InventoryCategory& r) {
                                  ExpectSampleIdentity(r, "cat1", "inventory_item_category");
                                  EXPECT_EQ(r.name, "Vehicles");
                                  EXPECT_EQ(r.code, "vehicles");
                                }),
      Sample<ProductCategory>("ProductCategory", Samples::kProductCategory,
                              [&](const ProductCategory& r) {
                                ExpectSampleIdentity(r, "pcat1", "product_category");
                                EXPECT_EQ(r.name, "Offers");
                                EXPECT_EQ(r.code, "offers");
                              }),
      Sample<ItemRarity>("ItemRarity", Samples::kItemRarity,
                         [&](const ItemRarity& r) {
                           ExpectSampleIdentity(r, "rare1", "item_rarity");
                           EXPECT_EQ(r.name, "Rarity.Rare");
                           EXPECT_EQ(r.description, "Hard to find");
                           EXPECT_EQ(r.code, "rare");
                           // An exact comparison is fine because 0.25 has an exact float
                           // representation.
                           EXPECT_EQ(r.weight, 0.25f);
                           EXPECT_EQ(r.payback, 7);
                         }),
      Sample<PurchaseRule>("PurchaseRule", Samples::kPurchaseRule,
                           [&](const PurchaseRule& r) {
                             // No identity check here: this class does not read those keys, which
                             // has a test of its own below.
                             EXPECT_EQ(r.productCode, "pack");
                             EXPECT_EQ(r.multiplier, 2);
                             EXPECT_EQ(r.quantity, 3);
                           }),
      Sample<MutationHistoryData>("MutationHistoryData", Samples::kMutationHistoryData,
                                  [&](const MutationHistoryData& r) {
                                    ExpectSampleIdentity(r, "mh1", "mutation_history_data");
                                    EXPECT_EQ(r.currentMutationIndex, 42);
                                  }),
      Sample<ConsumptionOperations>(
          "ConsumptionOperations", Samples::kConsumptionOperations,
          [&](const ConsumptionOperations& r) {
            ExpectSampleIdentity(r, "ops1", "consume_response_operation");
            ASSERT_TRUE(r.operations);
            ASSERT_EQ(r.operations->size(), 1u);
            // The first dereference opens the optional list and the outer one follows the pointer
            // stored in it.
            const InventoryConsumptionOperation& op = *(*r.operations)[0];
            EXPECT_EQ(op.objectID, "op1");
            EXPECT_EQ(op.objectType, "op");
            // Nested records have identity values different from their parent's, so a parent's
            // time copied into a child would be caught. The value also needs 64 bits.
            EXPECT_EQ(op.updatedOn, 10000000006);
            EXPECT_EQ(op.itemCode, "boost");
            EXPECT_EQ(op.consumeCount, 2);
            EXPECT_TRUE(op.consumptionSuccessful);
            ASSERT_TRUE(op.transactions);
            ASSERT_EQ(op.transactions->size(), 1u);
            const InventoryTransaction& tx = *(*op.transactions)[0];
            EXPECT_EQ(tx.objectID, "t1");
            EXPECT_EQ(tx.deletedOn, 10000000007);
            EXPECT_EQ(tx.itemCode, "boost");
            // The numbers agree with the operation above: 4 held, 2 consumed, 2 left.
            EXPECT_EQ(tx.newQuantity, 2);
            EXPECT_EQ(tx.originalQuantity, 4);
          }),
      Sample<Product>("Product", Samples::kProduct,
                      [&](const Product& r) {
                        ExpectSampleIdentity(r, "prod1", "product");
                        EXPECT_EQ(r.clientID, "com.swervix.pack");
                        EXPECT_TRUE(r.consumable);
                        EXPECT_TRUE(r.active);
                        EXPECT_EQ(r.code, "pack");
                        EXPECT_EQ(r.name, "Coin pack");
                        EXPECT_EQ(r.imageUrl, "http://c/pack.png");
                        EXPECT_EQ(r.currencyCode, "GBP");
                        EXPECT_EQ(r.priceCountry, "GB");
                        EXPECT_EQ(r.description, "d1");
                        EXPECT_EQ(r.description2, "d2");
                        EXPECT_EQ(r.description3, "d3");
                        EXPECT_EQ(r.category, "pcat1");
                        EXPECT_EQ(r.subcategory, "coins");
                        EXPECT_EQ(r.productType, "iap");
                        EXPECT_EQ(r.order, 3);
                        ASSERT_TRUE(r.costs);
                        ASSERT_EQ(r.costs->size(), 2u);
                        // Checking the second entry shows that the list keeps its order and that
                        // reading does not stop after the first element.
                        const Product::Cost& cost = *(*r.costs)[1];
                        EXPECT_EQ(cost.value, 5);
                        EXPECT_EQ(cost.relatedObjectType, "currency");
                        EXPECT_EQ(cost.relatedCode, "gem");
                        EXPECT_EQ(cost.id, "cost2");
                        ASSERT_TRUE(r.sideEffects);
                        ASSERT_EQ(r.sideEffects->size(), 2u);
                        const Product::SideEffect& effect = *(*r.sideEffects)[1];
                        EXPECT_EQ(effect.quantity, 1);
                        EXPECT_EQ(effect.relatedObjectType, "inventory_item");
                        EXPECT_EQ(effect.relatedCode, "car_red");
                        EXPECT_EQ(effect.relatedObjectID, "item1");
                        ASSERT_TRUE(r.extraData);
                        EXPECT_EQ(r.extraData->costUrl, "http://c/cost");
                        EXPECT_TRUE(r.extraData->costFacebookShare);
                        EXPECT_TRUE(r.extraData->costFacebookInvite);
                        EXPECT_TRUE(r.extraData->costFacebookLike);
                        EXPECT_TRUE(r.extraData->costTwitterFollow);
                        EXPECT_EQ(r.extraData->costChallengeCount, 1);
                        EXPECT_EQ(r.extraData->costPointCount, 2);
                        EXPECT_EQ(r.extraData->costStarCount, 3);
                        EXPECT_EQ(r.extraData->rewardVideoRequirement, 4);
                        EXPECT_EQ(r.extraData->levelUnlockRequirement, 5);
                        ASSERT_TRUE(r.descriptions);
                        const Product::Descriptions& texts = *r.descriptions;
                        // Joining the eight texts checks them all at once: a missing text or two
                        // swapped keys would change the resulting string.
                        EXPECT_EQ(texts.description1 + texts.description2 + texts.description3 + texts.description4 +
                                      texts.bannerText1 + texts.bannerText2 + texts.rosetteText1 + texts.rosetteText2,
                                  "abcdefgh");
                        EXPECT_TRUE(r.showInShop);
                        // These two members have no key in the reply, so they stay empty until the
                        // client fills them.
                        EXPECT_EQ(r.localizedPrice, "");
                        EXPECT_EQ(r.price, "");
                      }),
      Sample<ProductSpecialOffer>("ProductSpecialOffer", Samples::kProductSpecialOffer,
                                  [&](const ProductSpecialOffer& r) {
                                    ExpectSampleIdentity(r, "offer1", "product_special_offer");
                                    EXPECT_EQ(r.productCode, "pack_sale");
                                    EXPECT_EQ(r.oldProductCode, "pack");
                                    EXPECT_EQ(r.categoryID, "pcat1");
                                    EXPECT_EQ(r.imageURL, "http://c/sale.png");
                                    EXPECT_EQ(r.title, "Sale");
                                    EXPECT_EQ(r.subtitle, "Today only");
                                    EXPECT_EQ(r.body, "Half price");
                                    EXPECT_EQ(r.currentPricingDescriptor, "now");
                                    EXPECT_EQ(r.previousPricingDescriptor, "before");
                                    EXPECT_EQ(r.locations, (std::vector<std::string>{"shop", "start"}));
                                    ASSERT_TRUE(r.triggers);
                                    ASSERT_EQ(r.triggers->size(), 1u);
                                    EXPECT_EQ((*r.triggers)[0]->conditionType, "level");
                                    // Larger than 32 bits can hold, so a trigger value narrowed on
                                    // the way in would fail here.
                                    EXPECT_EQ((*r.triggers)[0]->value, 10000000010);
                                    EXPECT_EQ(r.repeatCount, 2);
                                    // Also beyond 32 bits, unlike the session and boot counters
                                    // next to it, so the timer must stay a 64-bit field.
                                    EXPECT_EQ(r.cooldownTimer, 86400000000);
                                    EXPECT_EQ(r.cooldownSessions, 3);
                                    EXPECT_EQ(r.cooldownBoots, 4);
                                  }),
  });
}

TEST_F(EconomyRecords, APurchaseRuleNeverReadsTheIdentityKeys) {
  // The quantity in the same table is read normally, which shows that the blank identity fields
  // come from the class's mappings and not from a failed read.
  const auto rule = Read<PurchaseRule>(
      R"({"object_id": "r1", "object_type": "purchase_rule", "updated_on": 99, "created_on": 5, "quantity": 1})");
  EXPECT_EQ(rule->objectID, "");
  EXPECT_EQ(rule->objectType, "");
  EXPECT_EQ(rule->updatedOn, 0);
  EXPECT_EQ(rule->createdOn, 0);
  EXPECT_EQ(rule->quantity, 1);
  // Nor when it is made by the registry, or partially read.
  auto made = ZQServer::Server::ServerObjectFactory::CreateInstance("purchase_rule");
  made->ParseResponse(Data(R"({"object_id": "r2", "updated_on": 7})"), false);
  // Populate() follows the partial read so that a later pass over the same data would also be
  // caught if it picked up the identity keys.
  made->Populate();
  EXPECT_EQ(made->GetObjectID(), "");
  EXPECT_EQ(made->updatedOn, 0);
}

TEST_F(EconomyRecords, ReplyDataNeverFillsTheUnmappedFields) {
  // Both spellings of the localized price are offered, so neither the member name nor the usual
  // key style may reach the field.
  const auto product = Read<Product>(R"({"object_id": "p", "price": "0.99", "localizedPrice": "£0.99",
                                         "localized_price": "£0.99"})");
  EXPECT_EQ(product->price, "");
  EXPECT_EQ(product->localizedPrice, "");
  const auto group = Read<InventoryGroup>(R"({"object_id": "g", "consumable": true})");
  EXPECT_FALSE(group->consumable);

  // From here the values are set in code, as a client would set them, to see which of the two
  // output tables carries them.
  product->price = "0.99";
  // The two escapes are the UTF-8 bytes of the pound sign. The literal is split because a hex
  // escape takes every hex digit that follows, so a directly attached 0 would become part of it.
  product->localizedPrice = "\xC2\xA3"
                            "0.99";
  group->consumable = true;
  // The raw pointers are borrowed from product and group, which outlive the loop, and let two
  // unrelated record classes share the same checks.
  for (const auto& [record, names] :
       std::vector<std::pair<ServerObjectBase*, std::vector<std::string>>>{
           {product.get(), {"price", "localizedPrice"}}, {group.get(), {"consumable"}}}) {
    for (const std::string& name : names) {
      // The plain table must omit these fields, while the cache table must include them; otherwise
      // a value set by the client would be lost at the next start.
      EXPECT_FALSE(record->GenerateHashTable(false).Contains(name)) << name;
      EXPECT_TRUE(record->GenerateCacheTable().Contains(name)) << name;
    }
  }
}

TEST_F(EconomyRecords, AProductReplyDecodesIntoTheTypedClasses) {
  // The handler holds its cache weakly, so this shared pointer has to live as long as the answer
  // is used.
  const auto cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
  // Builds a complete reply from the samples: one hit, the list giving its position, and two
  // helper objects of different types.
  std::string resources = R"({"hits": {"prod1": )" + std::string(Samples::kProduct) + R"(}, "order": ["prod1"],
      "helper_objects": {"pcat1": )" + std::string(Samples::kProductCategory) +
                          R"(, "offer1": )" + std::string(Samples::kProductSpecialOffer) + "}}";
  const ZQServer::Server::ResponseObjectHandler answer(Data(resources), cache);
  // Index 0 refers to the "order" list, whose only entry names prod1, and the hit is then returned
  // as its own class.
  const auto product = answer.GetHitFromIndex<Product>(0);
  ASSERT_TRUE(product);
  EXPECT_EQ(ProductExtensions::GetCost(*product), 100);
  EXPECT_EQ(ProductExtensions::GetCostCurrency(*product), "coin");
  EXPECT_EQ(product->extraData->levelUnlockRequirement, 5);
  EXPECT_EQ(product->descriptions->rosetteText2, "h");
  // The currency code "coin" is listed too: the helper collects the code of each side effect
  // without filtering by the related object type.
  EXPECT_EQ(ProductExtensions::GetInventoryItemCodes(*product), (std::vector<std::string>{"coin", "car_red"}));
  const auto categories = answer.GetHelperObjects<ProductCategory>();
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories[0]->code, "offers");
  const auto offer = answer.GetHelperObject<ProductSpecialOffer>();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->productCode, "pack_sale");
  // The entry exists but holds a special offer, so asking for it as a category gives null and not
  // an object of the wrong class.
  EXPECT_EQ(answer.GetHelperObject<ProductCategory>("offer1"), nullptr);
  // Compares pointers: building the handler put the hit into the cache, and both hand out the same
  // instance, so a change made through one is visible through the other.
  EXPECT_EQ(cache->GetObject("prod1")->objectData, product);
}

TEST_F(EconomyRecords, SharedRecordsComeBackFieldForFieldFromTheCacheFile) {
  const auto cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
  std::vector<std::pair<std::string, std::shared_ptr<ServerObjectDocument>>> written;
  // The order matters, because entries 0 and 3 are picked by position further down to receive
  // their unmapped values.
  for (std::string_view sample : {Samples::kProduct, Samples::kProductCategory, Samples::kProductSpecialOffer,
                                  Samples::kInventoryGroup, Samples::kXPromoCreative,
                                  Samples::kCrossPromotionLocationInfo, Samples::kConsumptionOperations}) {
    const auto data = Data(sample);
    // The class is chosen from the "object_type" text in the sample, as it is for a reply, so each
    // of these types must already be registered.
    auto record = ZQServer::Server::ServerObjectFactory::CreateInstance(*data.Find("object_type")->AsText());
    ASSERT_TRUE(record);
    record->ParseResponse(data, true);
    // Marks the record for the cache file; the comparison after loading needs every one of these
    // records to be written.
    record->SetWriteToDisk();
    // The key is the record's own identifier, which is filled in by the parsing above, so this
    // cannot come earlier.
    cache->SetObject(record->objectID, record);
    written.emplace_back(record->objectID, record);
  }
  // A cast to a reference throws when the type does not match, so reordering the samples stops the
  // test here instead of changing the wrong record.
  auto& product = dynamic_cast<Product&>(*written[0].second);
  product.price = "0.99";
  product.localizedPrice = "\xC2\xA3"
                           "0.99";
  // The cache shares these records, so values set after SetObject() but before the write still end
  // up in the file.
  dynamic_cast<InventoryGroup&>(*written[3].second).consumable = true;
  cache->WriteOutSerializeCache(false);

  // A second cache starts without the records, so whatever it returns must have come from the
  // file.
  const auto next = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
  next->LoadCache();
  for (const auto& [id, record] : written) {
    SCOPED_TRACE(id);
    const auto entry = next->GetObject(id);
    ASSERT_TRUE(entry);
    const ServerObjectDocument& original = *record;
    const ServerObjectDocument& read = *entry->objectData;
    // Both references have the base type, so typeid gives the dynamic class. Equal fields would
    // not be enough if a record came back as a plain document.
    EXPECT_EQ(typeid(read), typeid(original));
    // The cache tables are compared because they include the unmapped fields; the plain tables
    // would agree even if the price had been lost.
    EXPECT_EQ(entry->objectData->GenerateCacheTable(), record->GenerateCacheTable());
  }
  const auto productBack = std::dynamic_pointer_cast<Product>(next->GetObject("prod1")->objectData);
  EXPECT_EQ(productBack->price, "0.99");
  EXPECT_EQ(productBack->localizedPrice, "\xC2\xA3"
                                         "0.99");
  // Coming back from the file does not turn the price into a mapped field: it is still left out of
  // the plain table.
  EXPECT_FALSE(productBack->GenerateHashTable(false).Contains("price"));
  EXPECT_TRUE(std::dynamic_pointer_cast<InventoryGroup>(next->GetObject("grp1")->objectData)->consumable);
  const auto creative = std::dynamic_pointer_cast<XPromoCreative>(next->GetObject("cr1")->objectData);
  // Reading a timer from the first stage shows that nested lists of records survive the file as
  // well.
  EXPECT_EQ(XPromoCreativeExtensions::GetTimerValue(*(*creative->stages)[0], XPromoCreativeExtensions::TimerType::CLOSE),
            9);
  const auto location = std::dynamic_pointer_cast<CrossPromotionLocationInfo>(next->GetObject("loc1")->objectData);
  // These settings are a free-form table, so they are compared as a whole with the sample and not
  // member by member.
  EXPECT_EQ(location->customSettings, *Data(Samples::kCrossPromotionLocationInfo).Find("custom_settings")->AsTable());
}

// ---- Helpers ----

TEST_F(EconomyRecords, ProductCostsAndSideEffects) {
  const auto product = Read<Product>(Samples::kProduct);
  // An empty list in later data keeps the earlier costs.
  product->ParseResponse(Data(R"({"costs": []})"), true);
  ASSERT_TRUE(product->costs);
  // Both costs of the sample are still there, although the later data did contain the key.
  EXPECT_EQ(product->costs->size(), 2u);

  struct CostCase {
    std::string_view data;
    int index;
    std::int32_t value;
    const char* currency;
  };
  // The first two rows read valid positions. An index past the end or below zero, a missing list,
  // an empty list and a null entry all give -1 and an empty currency. In the last row the valid
  // cost at index 1 is not used as a substitute for the null at index 0.
  const std::vector<CostCase> cases = {
      {Samples::kProduct, 0, 100, "coin"},
      {Samples::kProduct, 1, 5, "gem"},
      {Samples::kProduct, 2, -1, ""},
      {Samples::kProduct, -1, -1, ""},
      {R"({"code": "no_costs"})", 0, -1, ""},
      {R"({"costs": []})", 0, -1, ""},
      {R"({"costs": [null, {"value": 3}]})", 0, -1, ""},
  };
  for (const CostCase& c : cases) {
    // The start of the JSON and the index name the failing row; substr shortens long samples and
    // accepts shorter text as it is.
    SCOPED_TRACE(std::string(c.data.substr(0, 30)) + " at " + std::to_string(c.index));
    const auto p = Read<Product>(c.data);
    EXPECT_EQ(ProductExtensions::GetCostAtIndex(*p, c.index), c.value);
    EXPECT_EQ(ProductExtensions::GetCostCurrencyAtIndex(*p, c.index), c.currency);
    // The calls without an index are shorthand for position 0, so they must give the same results
    // in the failing rows too.
    if (c.index == 0) {
      EXPECT_EQ(ProductExtensions::GetCost(*p), c.value);
      EXPECT_EQ(ProductExtensions::GetCostCurrency(*p), c.currency);
    }
  }

  const auto coins = Read<Product>(R"({"side_effects": [
      {"quantity": 100, "related_code": "coin", "related_object_type": "currency"},
      {"quantity": 7, "related_code": "car_red", "related_object_type": "inventory_item"},
      null, {"quantity": 50, "related_code": "coin"}]})");
  // Adds the two "coin" entries, 100 + 50 = 150. The last entry has no related type and still
  // counts, because matching uses the code alone, and the null entry is skipped.
  EXPECT_EQ(ProductExtensions::GetCurrencyQuantity(*coins, "coin"), 150);
  // Codes are matched with exact case, and a code that does not occur totals 0.
  EXPECT_EQ(ProductExtensions::GetCurrencyQuantity(*coins, "Coin"), 0);
  EXPECT_EQ(ProductExtensions::GetCurrencyQuantity(*coins, "gem"), 0);
  // Codes keep the order of the side effects and repeat when an effect repeats, so callers must
  // not treat the result as a set.
  EXPECT_EQ(ProductExtensions::GetInventoryItemCodes(*coins), (std::vector<std::string>{"coin", "car_red", "coin"}));
  const auto none = Read<Product>(R"({"code": "plain"})");
  EXPECT_EQ(ProductExtensions::GetCurrencyQuantity(*none, "coin"), 0);
  EXPECT_TRUE(ProductExtensions::GetInventoryItemCodes(*none).empty());
  // Quantities a hostile reply makes too large stay in range.
  const auto huge = Read<Product>(R"({"side_effects": [{"quantity": 2147483647, "related_code": "coin"},
                                                       {"quantity": 2147483647, "related_code": "coin"}]})");
  // The two quantities add up to 4294967294, which does not fit the 32-bit result, so the total
  // stops at 2147483647 and does not wrap to a negative number.
  EXPECT_EQ(ProductExtensions::GetCurrencyQuantity(*huge, "coin"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(EconomyRecords, InventoryBalances) {
  const auto inventory = Read<Inventory>(Samples::kInventory);
  EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(*inventory, "boost"), 4);
  // A differently cased code and an unknown one both give 0, so a caller cannot tell an item that
  // is not listed from one with none left.
  EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(*inventory, "Boost"), 0);
  EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(*inventory, "unlisted"), 0);
  // A record that was never read has no balances at all, and the helper must treat that like an
  // empty dictionary.
  EXPECT_EQ(InventoryExtensions::GetInventoryItemBalance(Inventory(), "boost"), 0);
}

}  // namespace
