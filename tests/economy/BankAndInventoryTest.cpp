// The bank's balances and currency catalogue, and the inventory's catalogue look-ups, ownership and
// quantities, each answered by hand through the requests they queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/BankManager.h"
#include "economy/EconomyFixture.h"
#include "economy/InventoryItemManager.h"
#include "economy/MarketEvents.h"
#include "economy/MarketManager.h"
#include "economy/MutationHistoryManager.h"
#include "engine/PlayerPrefs.h"
#include "server/EconomyRecords.h"
#include "server/ServerEvents.h"

namespace {

using namespace EconomyTest;
using ZQMarket::BankManager;
using ZQMarket::InventoryItemManager;
using ZQMarket::MarketEvents;
using ZQMarket::MutationHistoryManager;
using ZQServer::Requests::Product;

// balances is pasted in as it stands, so it must itself be a JSON object, such as {"coin": 40}.
std::string BankRecord(const std::string& id, const std::string& balances) {
  return R"({"object_id": ")" + id + R"(", "object_type": "bank", "balances": )" + balances + "}";
}

std::string Currencies(const std::vector<std::string>& codes) {
  std::string hits, order;
  for (const std::string& code : codes) {
    hits += (hits.empty() ? "" : ", ") + (R"(")" + code + R"(": {"object_id": ")" + code +
                                          R"(", "object_type": "currency", "code": ")" + code + R"("})");
    // The order list ends with an id that has no record among the hits, to check that such an id
    // is skipped. It is joined on with a comma, so codes must hold at least one entry for the text
    // to be valid JSON.
    order += (order.empty() ? "" : ", ") + ("\"" + code + "\"");
  }
  return R"({"hits": {)" + hits + R"(}, "order": [)" + order + R"(, "missing"]})";
}

// Counts the sends of a hub event for the test's lifetime.
struct Counter {
  explicit Counter(ZQCore::Events::HubEvent<>& hub) : event(hub) {
    // The object's own address is the key under which it listens, and the destructor removes it by
    // the same key. Without that removal the event would later call into a counter that is gone.
    event.Add(this, [this] { ++count; });
  }
  ~Counter() { event.Remove(this); }
  ZQCore::Events::HubEvent<>& event;
  int count = 0;
};

class BankTest : public EconomyFixture {
 protected:
  // The bank listens to events and has requests open, so it must go before the fixture takes down
  // what those depend on.
  void EndProcess() override {
    bank.reset();
    EconomyFixture::EndProcess();
  }
  // Called by each test and not by SetUp, because Initialise queues requests at once and a test
  // may need to look at them from the very first.
  void Start() {
    bank = std::make_unique<BankManager>();
    bank->Initialise();
  }
  std::unique_ptr<BankManager> bank;
};

TEST_F(BankTest, BeforeAnyAnswerEveryBalanceIsZeroAndNoCurrencyIsKnown) {
  Start();
  // Zero and null are the answers before any data has come, so callers need not wait for the first
  // reply.
  EXPECT_EQ(bank->GetCurrencyBalance("coin"), 0);
  EXPECT_EQ(bank->GetCurrencyWithCode("coin"), nullptr);
  EXPECT_EQ(bank->GetBankObjectFromCache(), nullptr);
  // Takes the requests for one endpoint out of the recorder and leaves the others there, which is
  // why the currencies can still be taken below.
  const std::vector<Queued> banks = Take("bank");
  ASSERT_EQ(banks.size(), 1u);
  EXPECT_EQ(banks[0].request.method, "GET");
  EXPECT_EQ(banks[0].cacheTimeout, 0);
  EXPECT_EQ(Take("currencies").size(), 1u);
}

TEST_F(BankTest, EachCurrenciesAnswerReplacesTheListAndAnnouncesEachCurrency) {
  Start();
  Counter updated(MarketEvents::CurrencyUpdated);
  const Queued currencies = Take("currencies").at(0);
  const Handler answer = Answer(Currencies({"coin", "gem", "star"}));
  // The same answer is given twice, first as the stored copy and then as the fresh reply. Each one
  // announces its three currencies, so the count goes from 0 to 3 to 6 while the list stays at
  // three.
  currencies.cache(answer);
  EXPECT_EQ(updated.count, 3);
  currencies.finished(answer);
  EXPECT_EQ(updated.count, 6);
  EXPECT_EQ(bank->GetCurrencies().size(), 3u) << "the missing hit is skipped and nothing doubles";
  ASSERT_NE(bank->GetCurrencyWithCode("gem"), nullptr);
  EXPECT_EQ(bank->GetCurrencyWithCode("gem")->code, "gem");
  // A failed request leaves the catalogue as it was, so currencies already known stay usable.
  currencies.error(ZQCore::Json::Table{});
  EXPECT_EQ(bank->GetCurrencies().size(), 3u);
}

TEST_F(BankTest, BankAnswersAreKeptAndOnlyAFreshOneIsAnnounced) {
  Start();
  Counter fetched(MarketEvents::BankFetched);
  const Queued request = Take("bank").at(0);

  request.cache(
      Answer(R"({"hits": {}, "order": [], "helper_objects": {"b1": )" + BankRecord("b1", R"({"coin": 40})") + "}}"));
  // The answer has no hits at all; the bank is found among the helper objects, the second place
  // that is searched.
  EXPECT_EQ(bank->GetCurrencyBalance("coin"), 40) << "read from the bank helper";
  // A stored answer changes the balances without sending the event, so a listener that shows
  // balances hears only of the fresh reply.
  EXPECT_EQ(fetched.count, 0);

  request.finished(
      Answer(R"({"hits": {"b2": )" + BankRecord("b2", R"({"coin": 55, "gem": 3})") + R"(}, "order": ["b2"]})"));
  // The fresh bank has another id, b2, and takes the place of b1: 55 is its own balance and not 40
  // + 55.
  EXPECT_EQ(bank->GetCurrencyBalance("coin"), 55);
  EXPECT_EQ(bank->GetCurrencyBalance("gem"), 3);
  // A currency the record does not name reads as zero.
  EXPECT_EQ(bank->GetCurrencyBalance("star"), 0);
  EXPECT_EQ(fetched.count, 1);

  request.error(ZQCore::Json::Table{});
  EXPECT_EQ(bank->GetCurrencyBalance("coin"), 55) << "a failure keeps the last answer";
}

TEST_F(BankTest, TheKeptAnswerReadsTheBankTheJournalUploadWroteIntoTheCache) {
  Start();
  Take("bank").at(0).finished(Answer(R"({"hits": {"b1": {"object_id": "b1", "object_type": "bank", "updated_on": 100,
      "balances": {"coin": 10}}}, "order": ["b1"]})"));
  EXPECT_EQ(bank->GetCurrencyBalance("coin"), 10);
  // The upload's reply carries the bank as a helper, later than the copy held.
  Answer(R"({"hits": {"mh": {"object_id": "mh", "object_type": "mutation_history_data", "current_mutation_index": 1}},
      "order": ["mh"], "helper_objects": {"b1": {"object_id": "b1", "object_type": "bank", "updated_on": 101,
      "balances": {"coin": 15}}}})");
  // Nothing was handed to the bank manager here: building the answer put the newer record for b1,
  // 101 against 100, into the shared cache. The balance went from 10 to 15 because the manager
  // reads the record again when asked and keeps no numbers of its own.
  EXPECT_EQ(bank->GetCurrencyBalance("coin"), 15);
}

TEST_F(BankTest, ANewPlayerAsksAgainAndALateReplyDoesNothing) {
  Start();
  // The first requests are taken away unanswered, so that those counted below can only come from
  // the new player event.
  Take("bank");
  Take("currencies");
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  const std::vector<Queued> again = Take("bank");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(Take("currencies").size(), 1u);

  Counter fetched(MarketEvents::BankFetched);
  // The manager goes while its request is still open. The reply below still runs the callback,
  // which has to notice that its owner is gone and do nothing.
  bank.reset();
  again[0].finished(Answer(R"({"hits": {"b": )" + BankRecord("b", R"({"coin": 1})") + R"(}, "order": ["b"]})"));
  EXPECT_EQ(fetched.count, 0);
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  EXPECT_TRUE(recorder.queued.empty()) << "a manager that is gone no longer listens";
}

// A catalogue: two cars and a theme; the rarities "rare" and the categories "car" each shared by two
// records.
constexpr const char* kCatalogue = R"({"hits": {
    "i1": {"object_id": "i1", "object_type": "inventory_item", "code": "car_red", "client_id": "red",
           "item_category_id": "cat-a", "item_rarity_id": "rare-1", "inventory_group_id": "g1"},
    "i2": {"object_id": "i2", "object_type": "inventory_item", "code": "car_blue", "client_id": "blue",
           "item_category_id": "cat-b", "item_rarity_id": "rare-2", "inventory_group_id": "g1"},
    "i3": {"object_id": "i3", "object_type": "inventory_item", "code": "theme_day", "client_id": "blue",
           "item_category_id": "cat-t", "item_rarity_id": "unknown"}},
  "order": ["i1", "missing", "i2", "i3"],
  "helper_objects": {
    "g1": {"object_id": "g1", "object_type": "inventory_group", "code": "cars"},
    "cat-a": {"object_id": "cat-a", "object_type": "inventory_item_category", "code": "car"},
    "cat-b": {"object_id": "cat-b", "object_type": "inventory_item_category", "code": "car"},
    "cat-t": {"object_id": "cat-t", "object_type": "inventory_item_category", "code": "theme"},
    "rare-1": {"object_id": "rare-1", "object_type": "item_rarity", "code": "rare"},
    "rare-2": {"object_id": "rare-2", "object_type": "item_rarity", "code": "rare"}}})";

std::string InventoryAnswer(const std::string& balances) {
  return R"({"hits": {"inv": {"object_id": "inv", "object_type": "base_inventory", "player_id": "p1", "balances": )" +
         balances + R"(}}, "order": ["inv"]})";
}

std::shared_ptr<Product> ProductGranting(const std::vector<std::pair<std::string, std::string>>& sideEffects,
                                         const std::string& code = "pack") {
  auto product = std::make_shared<Product>();
  product->code = code;
  // The list is optional. Creating it here makes it present even when no effects are given, so
  // that case tests an empty list and not an absent one.
  product->sideEffects.emplace();
  for (const auto& [type, related] : sideEffects) {
    auto effect = std::make_shared<Product::SideEffect>();
    effect->relatedObjectType = type;
    effect->relatedCode = related;
    effect->quantity = 1;
    product->sideEffects->push_back(effect);
  }
  return product;
}

class InventoryTest : public EconomyFixture {
 protected:
  void EndProcess() override {
    // The inventory was given a bare pointer to the journal and reads it for its answers, so it
    // has to be destroyed first.
    inventory.reset();
    journal.reset();
    EconomyFixture::EndProcess();
  }
  void Start() {
    journal = std::make_unique<MutationHistoryManager>();
    journal->Initialise();
    inventory = std::make_unique<InventoryItemManager>();
    inventory->Initialise(journal.get());
    // at() throws when nothing was queued, so a manager that failed to ask stops the test here and
    // not in a later, less clear place.
    catalogueRequest = Take("inventory-items").at(0);
    inventoryRequest = Take("inventory").at(0);
  }
  std::shared_ptr<ZQServer::Requests::InventoryItem> Item(const std::string& code) {
    // Only the code is filled in, since ownership and quantity are looked up by code.
    auto item = std::make_shared<ZQServer::Requests::InventoryItem>();
    item->code = code;
    return item;
  }

  std::unique_ptr<MutationHistoryManager> journal;
  std::unique_ptr<InventoryItemManager> inventory;
  Queued catalogueRequest, inventoryRequest;
};

TEST_F(InventoryTest, CatalogueLookUps) {
  Start();
  EXPECT_EQ(inventory->GetInventoryItem("car_red"), nullptr);
  EXPECT_TRUE(inventory->GetInventoryItemsByRarity("rare").empty());
  EXPECT_TRUE(inventory->GetInventoryItemsByCategory("car").empty());

  Counter fetched(MarketEvents::InventoryItemsFetched);
  catalogueRequest.finished(Answer(kCatalogue));
  EXPECT_EQ(fetched.count, 1);
  ASSERT_EQ(inventory->GetInventoryItems().size(), 3u) << "the missing hit is skipped";

  auto codes = [](const std::vector<InventoryItemManager::Item>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item->code);
    return out;
  };
  EXPECT_EQ(inventory->GetInventoryItem("car_blue")->objectID, "i2");
  // Two records carry the client id "blue". The look-up gives the first in the answer's order,
  // car_blue, and not theme_day.
  EXPECT_EQ(inventory->GetInventoryItemWithClientID("blue")->code, "car_blue");
  EXPECT_EQ(inventory->GetInventoryItemGroupWithGroupID("g1")->code, "cars");
  // Groups are found by object id alone; the group's code is no key.
  EXPECT_EQ(inventory->GetInventoryItemGroupWithGroupID("cars"), nullptr);
  EXPECT_EQ(inventory->GetInventoryItemRarietyWithID("rare-1")->code, "rare");
  // Goes in two steps: client id "red" leads to item i1, whose rarity id is rare-1. An unknown
  // client id ends at the first step with null.
  EXPECT_EQ(inventory->GetInventoryItemRarietyWithClientID("red")->objectID, "rare-1");
  EXPECT_EQ(inventory->GetInventoryItemRarietyWithClientID("nobody"), nullptr);
  // The last of the records sharing a code is the one looked up.
  EXPECT_EQ(codes(inventory->GetInventoryItemsByRarity("rare")), std::vector<std::string>{"car_blue"});
  // Two categories have the code "car", and the later one, cat-b, wins. Items are then matched by
  // that id alone, so car_blue is found and car_red, which points to cat-a, is not.
  EXPECT_EQ(codes(inventory->GetInventoryItemsByCategory("car")), std::vector<std::string>{"car_blue"});
  EXPECT_EQ(codes(inventory->GetInventoryItemsByCategory("theme")), std::vector<std::string>{"theme_day"});
  EXPECT_TRUE(inventory->GetInventoryItemsByRarity("epic").empty());
  EXPECT_EQ(inventory->GetCategoryCode("cat-t"), "theme");
  // An unknown id gives empty text, not an error.
  EXPECT_EQ(inventory->GetCategoryCode("nothing"), "");

  // A later answer rebuilds, never merges.
  catalogueRequest.cache(Answer(R"({"hits": {}, "order": []})"));
  EXPECT_EQ(inventory->GetInventoryItem("car_red"), nullptr);
  // The catalogue announces stored answers as well as fresh ones, unlike the player's inventory,
  // which announces only the fresh.
  EXPECT_EQ(fetched.count, 2);
}

TEST_F(InventoryTest, OwnershipAndQuantitiesCombineTheBackEndAndTheJournal) {
  Start();
  Online(false);
  ASSERT_TRUE(journal->DoInventoryTransaction("theme_day", 1));
  // No balance has arrived yet, so the journal's own +1 is enough to count as owned.
  EXPECT_TRUE(inventory->GetPlayerOwnsInventoryItem(Item("theme_day"))) << "held before the back end answered";
  EXPECT_FALSE(inventory->GetPlayerOwnsInventoryItem(nullptr));

  Counter fetched(MarketEvents::InventoryFetched);
  inventoryRequest.cache(Answer(InventoryAnswer(R"({"car_red": 3, "car_blue": 0})")));
  EXPECT_EQ(fetched.count, 0);
  inventoryRequest.finished(Answer(InventoryAnswer(R"({"car_red": 3, "car_blue": 0})")));
  EXPECT_EQ(fetched.count, 1);

  ASSERT_TRUE(journal->DoInventoryTransaction("car_red", -1));
  // The back end's 3 and the journal's -1 are added up on request. The journal entry leaves the
  // received balance itself unchanged.
  EXPECT_EQ(inventory->GetPlayerInventoryQuantityOfInventoryItem(Item("car_red")), 2);
  EXPECT_TRUE(inventory->GetPlayerOwnsInventoryItem(Item("car_red")));
  // A balance of 0 with no journal entry is not owned, although the back end lists the code.
  EXPECT_FALSE(inventory->GetPlayerOwnsInventoryItem(Item("car_blue")));
  // A negative journal sum alone also counts as held.
  ASSERT_TRUE(journal->DoInventoryTransaction("car_blue", -1));
  // Any journal sum other than zero counts, whatever its sign. The quantity is 0 - 1 = -1, so
  // owning an item does not promise a positive quantity.
  EXPECT_TRUE(inventory->GetPlayerOwnsInventoryItem(Item("car_blue")));
  EXPECT_EQ(inventory->GetPlayerInventoryQuantityOfInventoryItem(Item("car_blue")), -1);
}

TEST_F(InventoryTest, AProductIsPurchasedWhenEveryCodeItGrantsIsHeld) {
  Start();
  inventoryRequest.finished(Answer(InventoryAnswer(R"({"car_red": 1})")));
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> grants;
    bool purchased;
  };
  // Having nothing to grant does not count as purchased, though "every code is held" would be true
  // of an empty list. The type of an effect is not looked at: a currency effect passes when its
  // code happens to be a held item and fails when it is not.
  const Case cases[] = {
      {"no side effects", {}, false},
      {"one item held", {{"inventory_item", "car_red"}}, true},
      {"two items, one held", {{"inventory_item", "car_red"}, {"inventory_item", "car_blue"}}, false},
      {"a currency that is not an item code", {{"currency", "coin"}}, false},
      {"a currency that is a held item code", {{"currency", "car_red"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inventory->HasPurchasedProduct(ProductGranting(c.grants)), c.purchased);
  }
  EXPECT_FALSE(inventory->HasPurchasedProduct(nullptr));
}

TEST_F(InventoryTest, AProductsSideEffectsGoToTheJournalAndItsItemsToAnalytics) {
  Start();
  Online(false);
  auto product = ProductGranting({{"currency", "coin"}, {"inventory_item", "car_red"}}, "starter");
  product->sideEffects->at(0)->quantity = 50;
  // A null entry among the effects has to be skipped; the two entries expected below show that it
  // neither stops the purchase nor adds a line of its own.
  product->sideEffects->push_back(nullptr);
  inventory->PurchaseInventoryItemsAndCurrenciesFromProduct(product);

  const auto entries = journal->GetUnsentMutations();
  ASSERT_EQ(entries.size(), 2u);
  // The effect's type picks the kind of journal entry, and the order of the effects is kept: the
  // currency first with its 50, then the item.
  EXPECT_EQ(entries[0].objectType, MutationHistoryManager::ObjectType::BANK);
  EXPECT_EQ(entries[0].objectKey, "coin");
  EXPECT_EQ(entries[0].amount, 50);
  EXPECT_EQ(entries[0].description, "none");
  EXPECT_EQ(entries[1].objectType, MutationHistoryManager::ObjectType::INVENTORY);
  EXPECT_EQ(entries[1].objectKey, "car_red");
  // One event for two effects: items are reported, currencies are not. The product's code goes
  // into the context text.
  EXPECT_EQ(analytics.events,
            std::vector<std::string>{
                R"(game_item {"game_item_context":"purchase from product starter","game_item_type":"car_red",)"
                R"("game_item_value":1})"});
}

TEST_F(InventoryTest, ANewPlayerAsksAgainAndALateReplyDoesNothing) {
  Start();
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  EXPECT_EQ(Take("inventory-items").size(), 1u);
  const std::vector<Queued> again = Take("inventory");
  ASSERT_EQ(again.size(), 1u);
  Counter fetched(MarketEvents::InventoryFetched);
  // Only the inventory goes, while the journal lives on. Both kinds of open request are then
  // answered, and neither callback may act for an owner that no longer exists.
  inventory.reset();
  again[0].finished(Answer(InventoryAnswer(R"({"car_red": 1})")));
  catalogueRequest.finished(Answer(kCatalogue));
  EXPECT_EQ(fetched.count, 0);
}

class MarketManagerTest : public EconomyFixture {
 protected:
  void EndProcess() override {
    market.reset();
    EconomyFixture::EndProcess();
  }
  std::unique_ptr<ZQMarket::MarketManager> market;
};

// The journal starts first (its upload before any fetch), then the bank, then the inventory, which
// reads the journal.
TEST_F(MarketManagerTest, InitialiseStartsTheJournalThenTheBankThenTheInventory) {
  // Stored before the manager is created, because the journal loads its saved entries when it
  // starts. The one entry has index 1, in its key as well as in its text.
  Engine::PlayerPrefs::SetInt(MutationHistoryManager::MUTATION_INDEX, 2);
  Engine::PlayerPrefs::SetString(
      "transhist_transaction_1",
      R"({"mutationIndex":1,"amount":1,"type":"transaction","description":"","objectType":1,"objectKey":"car_red"})");
  market = std::make_unique<ZQMarket::MarketManager>();
  // The parts are made by Initialise and not by the constructor, so the getters give null until
  // then.
  EXPECT_EQ(market->GetBankManager(), nullptr);
  market->Initialise(nullptr);

  std::vector<std::string> endpoints;
  for (const Queued& queued : recorder.queued) endpoints.push_back(queued.request.endpoint);
  // The journal's upload comes first because it has a saved entry to send; on an empty journal
  // this test could not show the order.
  EXPECT_EQ(endpoints,
            (std::vector<std::string>{"partial-online-data", "bank", "currencies", "inventory-items", "inventory"}));
  auto item = std::make_shared<ZQServer::Requests::InventoryItem>();
  item->code = "car_red";
  // The back end has answered nothing, so the item can only be known through the saved entry. This
  // proves that the inventory was given the journal after that had loaded.
  EXPECT_TRUE(market->GetInventoryItemManager()->GetPlayerOwnsInventoryItem(item));
  EXPECT_EQ(market->GetBankManager()->GetCurrencyBalance("coin"), 0);
}

}  // namespace
