// The type registry: first registration wins, unknown types, reverse lookup, and the
// mapping tables that registration builds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "common/TestWorld.h"
#include "server/ObjectMapping.h"
#include "server/ServerObjectFactory.h"
#include "server/CrossPromotionRecords.h"
#include "server/EconomyRecords.h"
#include "server/GDPRConsentRecord.h"
#include "server/Player.h"
#include "server/QueueFixture.h"
#include "server/TestRecords.h"
#include "server/XPromoRecords.h"
#include "settings/GameSettings.h"

using ZQServer::Server::ServerObjectFactory;
using ZQServer::Server::ServerObjectMappings;
using namespace ServerTest;

namespace {

// GoogleTest makes a new fixture object for each test, and with it a new world. The tests count on
// this: several begin by expecting that a class has no type key or mapping table yet, although
// other tests in the file register the same classes.
class ObjectFactory : public ::testing::Test {
 protected:
  Engine::Testing::World world;
};

// Gives the static type as a type_index, which, unlike type_info, can be copied into lists and
// rows.
template <class T>
std::type_index Type() {
  return std::type_index(typeid(T));
}

// Lookups in an empty registry answer null or nullopt, and asking for a table does not build one.
TEST_F(ObjectFactory, StartsEmpty) {
  EXPECT_EQ(ServerObjectFactory::CreateInstance("bank"), nullptr);
  EXPECT_EQ(ServerObjectFactory::GetObjectType<Bank>(), std::nullopt);
  EXPECT_FALSE(ServerObjectMappings::HasTable(Type<Bank>()));
}

TEST_F(ObjectFactory, CreatesNewEmptyRecordsOfTheRegisteredClass) {
  ServerObjectFactory::RegisterType<Bank>("bank");
  const auto first = ServerObjectFactory::CreateInstance("bank");
  const auto second = ServerObjectFactory::CreateInstance("bank");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each call makes its own object, so the data parsed into the first record below cannot show up
  // in the second.
  EXPECT_NE(first, second);
  const auto* bank = dynamic_cast<const Bank*>(first.get());
  ASSERT_NE(bank, nullptr);
  EXPECT_TRUE(bank->balances.empty());
  EXPECT_EQ(bank->objectID, "");
  EXPECT_FALSE(bank->IsPopulated());

  // A record made by the registry reads its data as the reply decoder does.
  std::shared_ptr<ServerObjectBase> record = first;
  // The call goes through the base class, while the balances are then read through the Bank
  // pointer obtained earlier. Both point to the one object, which `first` and `record` keep alive.
  record->ParseResponse(Data(R"({"object_id": "b", "object_type": "bank", "balances": {"coins": 12}})"), true);
  EXPECT_EQ(record->GetObjectID(), "b");
  EXPECT_EQ(bank->balances, (Dictionary<std::int32_t>{{"coins", 12}}));
}

// A second registration of a key is dropped as a whole. OtherBank gets neither the key, nor an
// entry for the reverse lookup, nor a mapping table.
TEST_F(ObjectFactory, TheFirstRegistrationOfAKeyWins) {
  ServerObjectFactory::RegisterType<Bank>("bank");
  ServerObjectFactory::RegisterType<OtherBank>("bank");
  // The temporary shared pointer lives until the end of the full expression, so the raw pointer is
  // still valid when the cast result is compared.
  EXPECT_NE(dynamic_cast<Bank*>(ServerObjectFactory::CreateInstance("bank").get()), nullptr);
  EXPECT_EQ(ServerObjectFactory::GetRegisteredType("bank"), Type<Bank>());
  EXPECT_EQ(ServerObjectFactory::GetObjectType<OtherBank>(), std::nullopt);
  EXPECT_EQ(ServerObjectFactory::GetObjectType<Bank>(), "bank");
  // The ignored registration built nothing.
  EXPECT_FALSE(ServerObjectMappings::HasTable(Type<OtherBank>()));
}

TEST_F(ObjectFactory, EmptyAndUnknownTypesAnswerNone) {
  ServerObjectFactory::RegisterType<Bank>("bank");
  EXPECT_EQ(ServerObjectFactory::CreateInstance(""), nullptr);
  EXPECT_EQ(ServerObjectFactory::CreateInstance("never_registered"), nullptr);
  // Keys are matched with their case: "Bank" does not find "bank".
  EXPECT_EQ(ServerObjectFactory::CreateInstance("Bank"), nullptr);
  EXPECT_EQ(ServerObjectFactory::GetRegisteredType(""), std::nullopt);
  EXPECT_EQ(ServerObjectFactory::GetRegisteredType("never_registered"), std::nullopt);
  // An empty object type is never registered.
  ServerObjectFactory::RegisterType<Note>("");
  EXPECT_EQ(ServerObjectFactory::CreateInstance(""), nullptr);
  EXPECT_EQ(ServerObjectFactory::GetObjectType<Note>(), std::nullopt);
}

// Bank is registered as "base_inventory" first and as "bank" second. Alphabetically "bank" would
// come first, so an answer taken from sorted keys would fail here; the reverse lookup must follow
// the order of registration.
TEST_F(ObjectFactory, ReverseLookupAnswersTheFirstKeyInRegistrationOrder) {
  ServerObjectFactory::RegisterType<Note>("note");
  ServerObjectFactory::RegisterType<Bank>("base_inventory");
  ServerObjectFactory::RegisterType<Bank>("bank");
  EXPECT_EQ(ServerObjectFactory::GetObjectType<Bank>(), "base_inventory");
  // The overload that takes a type_info must agree with the template form.
  EXPECT_EQ(ServerObjectFactory::GetObjectType(typeid(Note)), "note");
  EXPECT_EQ(ServerObjectFactory::GetObjectType<Unregistered>(), std::nullopt);
  // A subclass of a registered class is a class of its own.
  EXPECT_EQ(ServerObjectFactory::GetObjectType<SubNote>(), std::nullopt);
  // Both keys create the class.
  EXPECT_NE(dynamic_cast<Bank*>(ServerObjectFactory::CreateInstance("bank").get()), nullptr);
  EXPECT_NE(dynamic_cast<Bank*>(ServerObjectFactory::CreateInstance("base_inventory").get()), nullptr);
}

TEST_F(ObjectFactory, RegistrationBuildsTheTablesOfTheClassAndEveryClassNestedInIt) {
  // The nested classes sit at different depths: DeepLeaf in arrays within a dictionary, GridLeaf
  // in an array of arrays, and InnerLeaf inside the record Middle. The first loop proves that none
  // has a table yet, so the second loop can credit the tables to the registration alone.
  for (std::type_index type : {Type<Shop>(), Type<DeepLeaf>(), Type<GridLeaf>(), Type<Middle>(), Type<InnerLeaf>()}) {
    EXPECT_FALSE(ServerObjectMappings::HasTable(type)) << type.name();
  }
  ServerObjectFactory::RegisterType<Shop>("shop");
  for (std::type_index type : {Type<Shop>(), Type<DeepLeaf>(), Type<GridLeaf>(), Type<Middle>(), Type<InnerLeaf>()}) {
    EXPECT_TRUE(ServerObjectMappings::HasTable(type)) << type.name();
  }
  // The five keys common to documents come before the class's own, and each group keeps the order
  // of declaration.
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<Shop>()),
            (std::vector<std::string>{"object_id", "object_type", "deleted_on", "created_on", "updated_on", "deep", "grid",
                                      "middle", "size"}));
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<DeepLeaf>()), (std::vector<std::string>{"code"}));
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<InnerLeaf>()), (std::vector<std::string>{"weight"}));
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<Middle>()), (std::vector<std::string>{"leaf", "next"}));

  // The deep kinds read through those tables.
  auto shop = ServerObjectFactory::CreateInstance("shop");
  // One reply reaches every nested class. "middle" goes down through two levels of "next", with a
  // leaf missing on the first of them, to show that a gap at one level does not stop the reading
  // below it.
  shop->ParseResponse(Data(R"({"deep": {"a": [{"code": "c1"}, {"code": "c2"}]}, "grid": [[{"x": 1}], []],
                              "middle": {"leaf": {"weight": 0.5}, "next": {"next": {"leaf": {"weight": 2}}}}})"),
                      true);
  const auto& s = dynamic_cast<Shop&>(*shop);
  ASSERT_TRUE(s.deep.Find("a"));
  ASSERT_EQ((*s.deep.Find("a"))->size(), 2u);
  // Find answers a pointer to an array that may itself be absent, so the first star reaches the
  // array and the second its vector.
  EXPECT_EQ((**s.deep.Find("a"))[1]->code, "c2");
  ASSERT_TRUE(s.grid);
  EXPECT_EQ((*s.grid)[0]->at(0)->x, 1);
  // The empty inner list keeps its place in the grid but leaves an absent array there.
  EXPECT_FALSE((*s.grid)[1]);
  EXPECT_EQ(s.middle->leaf->weight, 0.5f);
  EXPECT_EQ(s.middle->next->next->leaf->weight, 2.0f);
  EXPECT_FALSE(s.middle->next->leaf);
}

// An object type and the exact class that it must create.
struct Row {
  std::string objectType;
  std::type_index type;
};

// The shared rows, in their fixed order.
const std::vector<Row>& SharedRows() {
  namespace R = ZQServer::Requests;
  // The list is made on first use and not deleted, so it does not take part in the destruction of
  // statics at exit. The order of the rows matters: the tests compare it with the order in which
  // the registry lists its types.
  static const auto* rows = new std::vector<Row>{
      {"player", Type<R::Player>()},
      {"game", Type<ZQGameSettings::GameSettings::GameSettings>()},
      {"product", Type<R::Product>()},
      {"bank", Type<R::Bank>()},
      {"currency", Type<R::Currency>()},
      {"product_category", Type<R::ProductCategory>()},
      {"inventory_item", Type<R::InventoryItem>()},
      {"base_inventory", Type<R::Inventory>()},
      {"inventory_group", Type<R::InventoryGroup>()},
      {"inventory_item_category", Type<R::InventoryCategory>()},
      {"purchase_rule", Type<R::PurchaseRule>()},
      {"item_rarity", Type<R::ItemRarity>()},
      {"mutation_history_data", Type<R::MutationHistoryData>()},
      {"product_special_offer", Type<R::ProductSpecialOffer>()},
      {"consume_response_operation", Type<R::ConsumptionOperations>()},
      {"cross_promotion_ad", Type<R::CrossPromotionAd>()},
      {"cross_promotion_location", Type<R::CrossPromotionLocationInfo>()},
      {"xpromo_struct", Type<R::XPromoStruct>()},
      {"xpromo_creative", Type<R::XPromoCreative>()},
      {"xpromo_predict_creative", Type<R::XPromoPredict>()},
      {"gdpr_consent_record", Type<R::GDPRConsentRecord>()},
  };  // immutable: nothing to reset
  return *rows;
}

TEST_F(ObjectFactory, SharedRegistrationsRunAndMayRunTwice) {
  // The game's own rows come first.
  ServerObjectFactory::RegisterType<Note>("note");
  // "note" is already registered at this point, so the shared rows must be added after it without
  // disturbing it.
  ZQServer::Server::RegisterSharedServerObjects();
  std::vector<Row> expected{{"note", Type<Note>()}};
  expected.insert(expected.end(), SharedRows().begin(), SharedRows().end());

  // An ASSERT inside this lambda returns from the lambda and not from the test, so a failure in
  // the first check does not prevent the second run.
  const auto check = [&expected] {
    std::vector<std::string> objectTypes;
    for (const Row& row : expected) {
      objectTypes.push_back(row.objectType);
      EXPECT_EQ(ServerObjectFactory::GetRegisteredType(row.objectType), row.type) << row.objectType;
      const auto instance = ServerObjectFactory::CreateInstance(row.objectType);
      ASSERT_NE(instance, nullptr) << row.objectType;
      // For a reference to a polymorphic class, typeid gives the class of the actual object.
      // Binding the reference first keeps the typeid operand a plain name.
      const ServerObjectDocument& made = *instance;
      EXPECT_EQ(std::type_index(typeid(made)), row.type) << row.objectType;
    }
    // The whole list is compared, so a row added twice or out of place by the second run fails
    // here, even though every single lookup would still succeed.
    EXPECT_EQ(ServerObjectFactory::GetRegisteredObjectTypes(), objectTypes);
  };
  check();
  ZQServer::Server::RegisterSharedServerObjects();
  check();
}

using SharedRegistry = QueueFixture;

TEST_F(SharedRegistry, TheBackEndClientsStartRegistersTheSharedRowsAfterTheGamesOwn) {
  namespace R = ZQServer::Requests;
  // Without this check, the same question at the end of the test would not prove that the start
  // built the table.
  EXPECT_FALSE(ServerObjectMappings::HasTable(Type<R::Product::Cost>()));
  Start();
  // The delegate's row is expected before the shared ones. Since the first registration of a key
  // wins, that order lets a game's own class take precedence over a shared one.
  std::vector<std::string> expected{"note"};  // the game delegate's row
  for (const Row& row : SharedRows()) expected.push_back(row.objectType);
  EXPECT_EQ(ServerObjectFactory::GetRegisteredObjectTypes(), expected);
  for (const Row& row : SharedRows()) {
    const auto instance = ServerObjectFactory::CreateInstance(row.objectType);
    ASSERT_NE(instance, nullptr) << row.objectType;
    const ServerObjectDocument& made = *instance;
    EXPECT_EQ(std::type_index(typeid(made)), row.type) << row.objectType;
  }
  // These two checks separate keys from tables: Inventory has an object type, while the nested
  // classes in the loop below must have none, although tables for them are required further down.
  EXPECT_EQ(ServerObjectFactory::GetObjectType<R::Inventory>(), "base_inventory");
  for (const std::type_info* nested : {&typeid(R::XPromoCampaign), &typeid(R::XPromoCreative::Stage),
                                       &typeid(R::XPromoCreative::Timer), &typeid(R::InventoryConsumptionOperation),
                                       &typeid(R::InventoryTransaction)}) {
    EXPECT_EQ(ServerObjectFactory::GetObjectType(*nested), std::nullopt) << nested->name();
  }

  // Every nested record class has its table before any record is read.
  for (const std::type_index nested :
       {Type<SwervixServerObject::XPGiveAways>(), Type<ZQGameSettings::GameSettings::Waterfall>(),
        Type<ZQGameSettings::GameSettings::CustomEventSettings>(), Type<R::Product::Cost>(),
        Type<R::Product::SideEffect>(), Type<R::Product::Descriptions>(),
        Type<R::Product::ExtraData>(), Type<R::ProductSpecialOffer::Trigger>(), Type<R::GDPRConsentRecord::Element>(),
        Type<R::XPromoCampaign>(), Type<R::XPromoCreative::Stage>(), Type<R::XPromoCreative::Timer>(),
        Type<R::InventoryConsumptionOperation>(), Type<R::InventoryTransaction>()}) {
    EXPECT_TRUE(ServerObjectMappings::HasTable(nested)) << nested.name();
  }
  // A nested class that is no document has just its own keys, without the five identity and time
  // keys.
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<R::Product::Cost>()),
            (std::vector<std::string>{"value", "related_object_type", "related_code", "id"}));
}

}  // namespace
