// The market facade over its managers: balances, affordability, the catalogue and its shop lists,
// soft-currency purchases, the ad-removal product and lootboxes, each answered by hand through the
// requests the managers queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "core/umbrella/MarketAccess.h"
#include "economy/EconomyFixture.h"
#include "economy/MarketEvents.h"
#include "economy/MarketManager.h"
#include "economy/NoAdsController.h"
#include "engine/CrashReporter.h"
#include "engine/GameObject.h"
#include "server/EconomyRecords.h"
#include "server/Player.h"
#include "server/ServerEvents.h"
#include "settings/CoreSettingsRecords.h"

namespace {

using namespace EconomyTest;
using ZQMarket::InventoryTransaction;
using ZQMarket::MarketEvents;
using ZQMarket::MarketManager;
using ZQMarket::PurchaseResult;
using Product = MarketManager::Product;

// A product record: `fields` are extra keys, written as JSON members.
std::string ProductJson(const std::string& id, const std::string& fields) {
  // The id serves as hit key, object_id and code alike. A comma is written before the extra
  // fields, so they must hold at least one member or the JSON is malformed.
  return "\"" + id + R"(": {"object_id": ")" + id + R"(", "object_type": "product", "code": ")" + id + "\", " + fields +
         "}";
}

std::string Cost(int value, const std::string& currency) {
  // The currency goes in as related_code; an empty one is allowed and is used to test a cost that
  // names no currency.
  return R"({"value": )" + std::to_string(value) + R"(, "related_code": ")" + currency +
         R"(", "related_object_type": "currency"})";
}

// A side effect grants an inventory item unless another type is given; the bundle product passes
// "currency" to grant gems.
std::string Grants(const std::string& code, int quantity = 1, const std::string& type = "inventory_item") {
  return R"({"quantity": )" + std::to_string(quantity) + R"(, "related_code": ")" + code +
         R"(", "related_object_type": ")" + type + "\"}";
}

// A products answer: the hits in order, with the categories "car" (c-car) and "theme" (c-theme).
std::string Products(const std::vector<std::string>& hits, const std::vector<std::string>& order) {
  // Hits and order are separate on purpose: an id may be listed in the order without a hit, which
  // is how a missing record is simulated. The caller passes whole members made by ProductJson().
  std::string body, ids;
  for (const std::string& hit : hits) body += (body.empty() ? "" : ", ") + hit;
  for (const std::string& id : order) ids += (ids.empty() ? "\"" : ", \"") + id + "\"";
  return R"({"hits": {)" + body + R"(}, "order": [)" + ids + R"(], "helper_objects": {
      "c-car": {"object_id": "c-car", "object_type": "product_category", "code": "car"},
      "c-theme": {"object_id": "c-theme", "object_type": "product_category", "code": "theme"}}})";
}

// Each answer's bank is a record of its own: the object cache keeps a record it holds unless a later
// one arrives.
std::string BankAnswer(const std::string& balances) {
  // Static, so the numbering b1, b2 and so on continues across the tests of one run and no id
  // comes up twice.
  static int answers = 0;
  const std::string id = "b" + std::to_string(++answers);
  return R"({"hits": {")" + id + R"(": {"object_id": ")" + id + R"(", "object_type": "bank", "balances": )" + balances +
         R"(}}, "order": [")" + id + R"("]})";
}

std::string InventoryAnswer(const std::string& balances, const std::string& helpers = "",
                            const std::string& id = "inv") {
  // The helpers are pasted in as ready-made JSON members. The id defaults to "inv", so a test that
  // must tell two inventory records apart passes its own.
  return R"({"hits": {")" + id + R"(": {"object_id": ")" + id + R"(", "object_type": "base_inventory", "balances": )" +
         balances + R"(}}, "order": [")" + id + R"("], "helper_objects": {)" + helpers + "}}";
}

std::vector<std::string> Codes(const std::vector<Product>& products) {
  std::vector<std::string> codes;
  // Keeps the order of the list, so the same helper checks both filtering and sorting.
  for (const Product& product : products) codes.push_back(product->code);
  return codes;
}

// Runs the market against requests that the test answers itself. Start() makes the market queue
// its "bank" and "products" requests, Bank() and Catalogue() take and answer them, and the test
// then reads the result through the facade or the journal. SetUp() does not start the market, so a
// test picks the moment and may start it again after Restart().
class MarketTest : public EconomyFixture {
 protected:
  void EndProcess() override {
    // The global pointer is cleared before the market is destroyed, and the market goes before the
    // world that the base class drops.
    ZQCore::Umbrella::InitialiseMarketUmbrella(nullptr);
    market.reset();
    EconomyFixture::EndProcess();
  }
  void Start() {
    market = std::make_unique<MarketManager>();
    // Registered before Initialise(), so code that looks the market up during initialisation
    // already finds it.
    ZQCore::Umbrella::InitialiseMarketUmbrella(market.get());
    market->Initialise(nullptr);
  }
  // Consumes the queued request, so it works once per request. A test that answers several times
  // keeps the Queued object and calls it directly.
  void Bank(const std::string& balances) { Take("bank").at(0).finished(Answer(BankAnswer(balances))); }
  void Catalogue(const std::string& answer) { Take("products").at(0).finished(Answer(answer)); }
  void SetNoAdsIDs(const std::string& noAds, const std::string& closeBanner) {
    // Replaces the whole settings document, so whatever a test set there earlier is lost. An empty
    // id stands for one that is not configured.
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->marketSettings = std::make_shared<ZQGameSettings::GameSettings::MarketSettings>();
    settings.document->marketSettings->noAdsClientID = noAds;
    settings.document->marketSettings->noAdsCloseBannerClientID = closeBanner;
  }
  ZQMarket::MutationHistoryManager& journal() { return *market->GetMutationHistoryManager(); }

  std::unique_ptr<MarketManager> market;
};

TEST_F(MarketTest, BalancesAddTheUnsentJournalToTheBackEndAndNeverReadBelowZero) {
  struct Case {
    int backEnd;
    int journalled;
    int reads;
  };
  for (const Case& c : {Case{100, 0, 100}, Case{100, -150, 0}, Case{0, 25, 25}}) {
    SCOPED_TRACE(std::to_string(c.backEnd) + " + " + std::to_string(c.journalled));
    Start();
    Online(false);
    // A zero case skips the journal, so the first row reads the back-end balance alone.
    if (c.journalled != 0) {
      ASSERT_TRUE(journal().DoBankTransaction("coin", c.journalled));
    }
    // The journal counts even before the bank has answered: 25 reads as 25, while -150 alone
    // already reads as 0.
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), std::max(c.journalled, 0)) << "before any answer";
    Bank(R"({"coin": )" + std::to_string(c.backEnd) + "}");
    // The second row gives 100 - 150 = -50, which is shown as 0.
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), c.reads);
    // The next round needs a fresh process. The third row reads exactly 25, so the -150 of the
    // second must not carry over.
    Restart();
  }
}

TEST_F(MarketTest, ACurrencyTransactionJournalsItsAmountAndAlwaysAddsItsEvent) {
  Start();
  Online(false);
  Bank(R"({"coin": 40})");
  Counter updated(MarketEvents::CurrencyUpdated);
  // A zero amount leaves the journal and CurrencyUpdated untouched but still adds an event, with
  // the unchanged balance of 40.
  market->DoCurrencyTransaction("coin", 0, "nothing");
  EXPECT_TRUE(journal().GetUnsentMutations().empty());
  EXPECT_EQ(updated.count, 0);
  market->DoCurrencyTransaction("coin", -15, "spent");
  // 40 from the back end and -15 in the journal. The event below carries this new balance, so it
  // is built after the debit has been journalled.
  EXPECT_EQ(market->GetBalanceForCurrency("coin"), 25);
  EXPECT_EQ(updated.count, 1);
  EXPECT_EQ(
      analytics.events,
      (std::vector<std::string>{
          R"(currency_transaction {"game_currency_type":"soft_currency_coin","game_currency_adjustment":0,"game_currency_balance":40,"game_currency_context":"nothing"})",
          R"(currency_transaction {"game_currency_type":"soft_currency_coin","game_currency_adjustment":-15,"game_currency_balance":25,"game_currency_context":"spent"})"}));
}

TEST_F(MarketTest, AProductIsAffordableWhenEveryPricedCostIsCoveredOnItsOwn) {
  Start();
  Online(false);
  struct Case {
    const char* name;
    std::string costs;  // the "costs" member, or none
    int coins;
    bool affordable;
  };
  const std::vector<Case> cases = {
      {"no cost list", "", 1000, false},
      {"an empty list", R"("costs": [])", 1000, false},
      {"only an empty currency", R"("costs": [)" + Cost(0, "") + "]", 1000, false},
      {"exactly covered", R"("costs": [)" + Cost(100, "coin") + "]", 100, true},
      {"one short", R"("costs": [)" + Cost(100, "coin") + "]", 99, false},
      {"a second currency lacking", R"("costs": [)" + Cost(100, "coin") + ", " + Cost(5, "gem") + "]", 100, false},
      {"each cost alone", R"("costs": [)" + Cost(60, "coin") + ", " + Cost(60, "coin") + "]", 100, true},
  };
  // The catalogue is never answered here; the products are read straight from the answers built in
  // the loop.
  Take("products").at(0);
  // Kept so that the same request can be answered again with a new balance for every row.
  const Queued bank = Take("bank").at(0);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bank is answered with coins only, so the row that also costs gems fails on a currency
    // the bank does not list at all.
    bank.finished(Answer(BankAnswer(R"({"coin": )" + std::to_string(c.coins) + "}")));
    const std::string id = "p" + std::to_string(++n);
    // A row without a cost list needs some other member, because ProductJson() always writes a
    // comma before the fields.
    const Handler answer = Answer(Products({ProductJson(id, c.costs.empty() ? R"("active": true)" : c.costs)}, {id}));
    // Costs are not added up: two costs of 60 coins against a balance of 100 both pass on their
    // own, although together they come to 120.
    EXPECT_EQ(market->CanAffordProduct(answer->GetHitFromIndex<ZQServer::Requests::Product>(0)), c.affordable);
  }
  EXPECT_FALSE(market->CanAffordProduct(nullptr));
  // The same pair of costs that failed in the table passes once 5 gems are there, so the missing
  // gems were the reason.
  bank.finished(Answer(BankAnswer(R"({"coin": 100, "gem": 5})")));
  const Handler both =
      Answer(Products({ProductJson("p", R"("costs": [)" + Cost(100, "coin") + ", " + Cost(5, "gem") + "]")}, {"p"}));
  EXPECT_TRUE(market->CanAffordProduct(both->GetHitFromIndex<ZQServer::Requests::Product>(0)));
}

TEST_F(MarketTest, TheCatalogueIsRebuiltByEachAnswerKeptOnFailureAndAskedAgainForANewPlayer) {
  Start();
  // Before an answer the lookup returns null rather than waiting for the catalogue.
  EXPECT_EQ(market->GetProductWithCode("a"), nullptr);
  Counter fetched(MarketEvents::ProductsFetched);
  // Taken once and then used for the cached answer, the fresh answer and the error.
  const Queued request = Take("products").at(0);
  EXPECT_EQ(request.request.method, "GET");
  EXPECT_EQ(request.cacheTimeout, 0);

  // The cached answer fills the catalogue and announces it, without waiting for the fresh one.
  request.cache(Answer(Products({ProductJson("a", R"("client_id": "ca")")}, {"a"})));
  EXPECT_EQ(fetched.count, 1);
  ASSERT_NE(market->GetProductWithClientID("ca"), nullptr);
  // The order names "gone" without a matching hit, which must not leave a null entry in the list.
  request.finished(Answer(Products({ProductJson("b", R"("client_id": "cb")")}, {"b", "gone"})));
  EXPECT_EQ(fetched.count, 2);
  EXPECT_EQ(market->GetProductWithCode("a"), nullptr) << "replaced, never merged";
  EXPECT_EQ(market->GetProductWithClientID("cb")->code, "b");
  EXPECT_EQ(market->GetProductManager()->GetProducts().size(), 1u) << "a missing hit is skipped";

  // An error neither empties the catalogue nor announces anything.
  request.error(ZQCore::Json::Table{});
  EXPECT_EQ(fetched.count, 2);
  EXPECT_NE(market->GetProductWithCode("b"), nullptr);

  // The first request has already been taken out of the record, so a size of 1 here means a new
  // one was queued.
  ZQServer::Events::ServerEvents::NewPlayer.Send(std::make_shared<ZQServer::Requests::Player>());
  EXPECT_EQ(Take("products").size(), 1u);
}

TEST_F(MarketTest, TheShopListsFilterByShopCategoryAndActivityAndSortStablyByOrder) {
  Start();
  const std::string shop = R"("show_in_shop": true, )";
  // One product per rule: "late" and "tie" share order 5, "hidden" has no show_in_shop, "inactive"
  // is switched off, and "stray" points to a category the answer does not contain.
  Catalogue(Products({ProductJson("late", shop + R"("active": true, "category_id": "c-car", "order": 5)"),
                      ProductJson("first", shop + R"("active": true, "category_id": "c-car", "order": 1)"),
                      ProductJson("tie", shop + R"("active": true, "category_id": "c-car", "order": 5)"),
                      ProductJson("hidden", R"("active": true, "category_id": "c-car", "order": 0)"),
                      ProductJson("inactive", shop + R"("active": false, "category_id": "c-car", "order": 2)"),
                      ProductJson("theme", shop + R"("active": true, "category_id": "c-theme", "order": 0)"),
                      ProductJson("stray", shop + R"("active": true, "category_id": "c-none", "order": 0)")},
                     {"late", "first", "tie", "hidden", "inactive", "theme", "stray"}));
  using V = std::vector<std::string>;
  // "late" comes before "tie" because the answer lists it first; a sort that is not stable could
  // swap them.
  EXPECT_EQ(Codes(market->GetAllShopProducts("car", false)), (V{"first", "late", "tie"}));
  // The flag lets inactive products in, and "inactive" lands between 1 and 5 by its order of 2.
  // "hidden" stays out either way.
  EXPECT_EQ(Codes(market->GetAllShopProducts("car", true)), (V{"first", "inactive", "late", "tie"}));
  EXPECT_EQ(Codes(market->GetAllShopProducts("theme", false)), (V{"theme"}));
  EXPECT_TRUE(market->GetAllShopProducts("none", true).empty());
  // Without a category all known ones are merged and sorted together, so "theme" with order 0
  // leads. "stray" has order 0 too but is left out, as its category cannot be resolved.
  EXPECT_EQ(Codes(market->GetAllShopProducts(false)), (V{"theme", "first", "late", "tie"}));
  EXPECT_EQ(Codes(market->GetAllShopProducts(true)), (V{"theme", "first", "inactive", "late", "tie"}));
}

class PurchaseTest : public MarketTest {
 protected:
  // Leaves a store with 150 coins and 5 gems. The bundle costs 100 coins and 5 gems and grants a
  // car and 2 gems, so it can be bought; the dear product costs 1000 coins and cannot.
  void SetUp() override {
    MarketTest::SetUp();
    Start();
    Online(false);
    Catalogue(Products({ProductJson("bundle", R"("name": "Bundle", "costs": [)" + Cost(100, "coin") + ", " +
                                                  Cost(5, "gem") + R"(], "side_effects": [)" + Grants("car_red") +
                                                  ", " + Grants("gem", 2, "currency") + "]"),
                        ProductJson("dear", R"("name": "Dear", "costs": [)" + Cost(1000, "coin") +
                                                R"(], "side_effects": [)" + Grants("car_blue") + "]")},
                       {"bundle", "dear"}));
    Bank(R"({"coin": 150, "gem": 5})");
    // Clears what the start-up may have reported, so the tests see the events of their own
    // purchases.
    analytics.events.clear();
  }
  std::vector<std::string> outcomes;
  ZQCore::Services::IMarketManager::PurchaseCallback Record(const std::string& name) {
    // The name is copied because the callback outlives the parameter. A failed purchase passes a
    // null product, which is written as "none" instead of being read.
    return [this, name](Product product, PurchaseResult result) {
      outcomes.push_back(name + ": " + (product ? product->code : "none") + " " +
                         std::to_string(static_cast<int>(result)));
    };
  }
};

TEST_F(PurchaseTest, AnUnaffordableProductChangesNothingAndTheNextPurchaseWorks) {
  ZQCore::Firebase::FirebaseManager crashReporter;
  crashReporter.InitialiseCrashReporting("p1");  // as after a passing dependency check
  // The refusal still calls back, with result 3 and no product, and leaves the journal and the
  // analytics empty.
  market->BuyProduct(market->GetProductWithCode("dear"), Record("first"));
  EXPECT_EQ(outcomes, std::vector<std::string>{"first: none 3"});
  EXPECT_TRUE(journal().GetUnsentMutations().empty());
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_FALSE(market->HasPurchasedProduct(market->GetProductWithCode("dear")));
  const std::vector<std::string> lines = Engine::CrashReporter::Lines();
  ASSERT_FALSE(lines.empty());
  // The crash report line is written when the purchase starts, so it is there even though the
  // purchase was refused.
  EXPECT_EQ(lines.back(), "Purchase initiated for product dear");

  // Shows that the refused attempt is not left pending, which would block this one.
  market->BuyProduct(market->GetProductWithCode("bundle"), Record("second"));
  EXPECT_EQ(outcomes.back(), "second: bundle 1");
  market->BuyProduct(nullptr, Record("null"));
  EXPECT_EQ(outcomes.size(), 2u) << "a null product keeps no callback";
}

TEST_F(PurchaseTest, APurchaseGrantsDebitsEachCostReportsAndThenAnnounces) {
  std::vector<std::string> order;
  MarketEvents::ProductPurchased.Add(this, [&] { order.push_back("purchased"); });
  MarketEvents::ProductPurchasedWithProduct.Add(this, [&](const Product& p) { order.push_back("with " + p->code); });
  const Product bundle = market->GetProductWithCode("bundle");
  market->BuyProduct(bundle, [&](Product product, PurchaseResult result) {
    order.push_back("callback " + product->code + " " + std::to_string(static_cast<int>(result)));
  });
  // The callbacks use the local order list, and the hub is static, so they have to go before the
  // test returns.
  MarketEvents::ProductPurchased.Remove(this);
  MarketEvents::ProductPurchasedWithProduct.Remove(this);

  // The buyer's own callback runs first, then the plain announcement, then the one with the
  // product.
  EXPECT_EQ(order, (std::vector<std::string>{"callback bundle 1", "purchased", "with bundle"}));
  // 150 - 100 leaves 50, which is also the balance in the last event below.
  EXPECT_EQ(market->GetBalanceForCurrency("coin"), 50);
  EXPECT_EQ(market->GetBalanceForCurrency("gem"), 2) << "5 - 5 + the 2 granted";
  // A bare item with just a code is enough here, so ownership is matched by code and not by
  // record.
  auto car = std::make_shared<ZQServer::Requests::InventoryItem>();
  car->code = "car_red";
  EXPECT_TRUE(market->PlayerOwnsInventoryItem(car)) << "the side effect is granted";
  // The grant of 2 gems is journalled as well, with a positive amount, so the loop keeps the
  // negative entries. They follow the order of the cost list and carry the product's name as
  // description.
  std::vector<std::string> debits;
  for (const auto& mutation : journal().GetUnsentMutations())
    if (mutation.amount < 0)
      debits.push_back(mutation.objectKey + " " + std::to_string(mutation.amount) + " " + mutation.description);
  EXPECT_EQ(debits, (std::vector<std::string>{"coin -100 Bundle", "gem -5 Bundle"}));
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(
      analytics.events.back(),
      R"(currency_transaction {"game_currency_type":"soft_currency_coin","game_currency_adjustment":-100,"game_currency_balance":50,"game_currency_context":"purchase_with_soft_currency"})");
  int currencyEvents = 0;
  for (const std::string& event : analytics.events) currencyEvents += event.starts_with("currency_transaction");
  // The two debits make two events and the closing purchase event is the third; the granted gems
  // add none.
  EXPECT_EQ(currencyEvents, 3) << "one per debit and one for the purchase";
}

TEST_F(MarketTest, NoAdsOwnershipUsesEitherConfiguredClientID) {
  Start();
  Online(false);
  EXPECT_FALSE(market->HasPurchasedNoAds()) << "no settings";
  // A document without its market part must read as not owned, just like a missing document.
  settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
  EXPECT_FALSE(market->HasPurchasedNoAds()) << "no market settings";
  Catalogue(
      Products({ProductJson("no_ads", R"("client_id": "no_ads_0", "side_effects": [)" + Grants("no_ads") + "]"),
                ProductJson("banner", R"("client_id": "close_banner", "side_effects": [)" + Grants("banner") + "]")},
               {"no_ads", "banner"}));
  SetNoAdsIDs("", "");
  // Puts the item that the product grants straight into the inventory, without a purchase, because
  // ownership follows from the side effect.
  ASSERT_TRUE(journal().DoInventoryTransaction("no_ads", 1));
  EXPECT_FALSE(market->HasPurchasedNoAds()) << "both ids empty";
  SetNoAdsIDs("no_ads_0", "");
  EXPECT_TRUE(market->HasPurchasedNoAds());
  // The first id matches no product, so the answer depends on the banner product, whose item is
  // not owned until the next transaction.
  SetNoAdsIDs("unknown", "close_banner");
  EXPECT_FALSE(market->HasPurchasedNoAds());
  ASSERT_TRUE(journal().DoInventoryTransaction("banner", 1));
  EXPECT_TRUE(market->HasPurchasedNoAds()) << "through the banner id";
}

TEST_F(MarketTest, BuyNoAdsBuysTheConfiguredProductOrNeverCallsBack) {
  Start();
  Online(false);
  Catalogue(Products({ProductJson("no_ads", R"("client_id": "no_ads_0", "costs": [)" + Cost(10, "coin") +
                                                R"(], "side_effects": [)" + Grants("no_ads") + "]")},
                     {"no_ads"}));
  Bank(R"({"coin": 10})");
  int calls = 0;
  // No product has this client id, so the purchase ends without a callback; a caller must not wait
  // for one in this case.
  SetNoAdsIDs("other", "");
  market->BuyNoAds([&](Product, PurchaseResult) { ++calls; });
  EXPECT_EQ(calls, 0);
  SetNoAdsIDs("no_ads_0", "");
  // Starts as NONE, so SUCCESS can only come from the callback. The balance of 10 equals the cost,
  // which is just enough.
  PurchaseResult outcome = PurchaseResult::NONE;
  market->BuyNoAds([&](Product, PurchaseResult result) { outcome = result; });
  EXPECT_EQ(outcome, PurchaseResult::SUCCESS);
  EXPECT_TRUE(market->HasPurchasedNoAds());
}

TEST_F(MarketTest, TheNoAdsControllerShowsItsObjectByOwnershipOnEachOfItsEvents) {
  Start();
  Online(false);
  SetNoAdsIDs("no_ads_0", "");
  auto* shown = Engine::GameObject::Create("shown when owned");
  auto* hidden = Engine::GameObject::Create("shown until owned");
  shown->AddComponent<ZQMarket::NoAdsController>()->m_enableOnPurchase = true;
  hidden->AddComponent<ZQMarket::NoAdsController>()->m_enableOnPurchase = false;
  // The controllers apply the ownership state during this step, so their flags have to be set
  // before it. With nothing owned, the object meant for owners is switched off.
  world().Step();
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());

  Catalogue(Products({ProductJson("no_ads", R"("client_id": "no_ads_0", "side_effects": [)" + Grants("no_ads") + "]")},
                     {"no_ads"}));
  // A direct journal entry sends none of the three events the controller follows, so the objects
  // keep their state for now.
  ASSERT_TRUE(journal().DoInventoryTransaction("no_ads", 1));
  EXPECT_FALSE(shown->activeSelf()) << "nothing re-applied yet";
  for (auto* event :
       {&MarketEvents::InventoryFetched, &MarketEvents::ProductPurchased, &MarketEvents::ProductsFetched}) {
    // Both objects are put into the wrong state before every event, so a pass proves that this
    // event alone corrects them. The first object is inactive at that moment and still has to
    // react.
    shown->SetActive(false);
    hidden->SetActive(true);
    event->Send();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
  }
}

// ---- Lootboxes

std::string Consumption(const std::vector<std::vector<std::string>>& operations) {
  // Builds the member that InventoryAnswer() takes as a helper, without outer braces. An inner
  // list is one operation on a "box", and a code in it becomes one row going from 2 to 1.
  std::string body;
  for (const auto& transactions : operations) {
    std::string rows;
    for (const std::string& code : transactions)
      rows += (rows.empty() ? "" : ", ") +
              (R"({"resource_code": ")" + code + R"(", "original_quantity": 2, "new_quantity": 1})");
    body += (body.empty() ? "" : ", ") +
            (R"({"item_code": "box", "consume": 1, "consumption_successful": true, "transactions": [)" + rows + "]}");
  }
  return R"("ops": {"object_id": "ops", "object_type": "consume_response_operation", "operations": [)" + body + "]}";
}

TEST_F(MarketTest, ASecondLootboxCallWhileOneWaitsIsDroppedAndNeverCalledBack) {
  Start();
  std::vector<std::string> heard;
  market->PurchaseLootbox(
      "box", [&](const std::string& code, bool ok) { heard.push_back("1 " + code + (ok ? " ok" : " failed")); });
  // Dropped although it names a different product: one waiting purchase blocks them all, not just
  // those with the same code.
  market->PurchaseLootbox("other", [&](const std::string&, bool) { heard.push_back("2"); });
  std::vector<Queued> sent = Take("products/box/purchase");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(Take("products/other/purchase").empty());
  EXPECT_EQ(sent[0].request.method, "POST");

  // Accepted while the purchase is still waiting, so consuming has a waiting state of its own; the
  // second consume call is the one that is dropped.
  market->ConsumeLootboxes({"box"}, false, [&](const auto&, bool, const auto&) { heard.push_back("consume 1"); });
  market->ConsumeLootboxes({"box"}, false, [&](const auto&, bool, const auto&) { heard.push_back("consume 2"); });
  EXPECT_EQ(Take("inventory/consume").size(), 1u);

  // A failure ends the wait as well, so the next purchase is sent. The callback with "2" is never
  // kept for later.
  sent[0].error(ZQCore::Json::Table{});
  EXPECT_EQ(heard, std::vector<std::string>{"1 box failed"});
  market->PurchaseLootbox("box", [&](const std::string&, bool ok) { heard.push_back(ok ? "3 ok" : "3 failed"); });
  EXPECT_EQ(Take("products/box/purchase").size(), 1u) << "the ended call no longer blocks";
}

TEST_F(MarketTest, ALootboxPurchaseEndsOnlyWithItsFreshReply) {
  Start();
  std::vector<std::string> heard;
  Counter inventoryFetched(MarketEvents::InventoryFetched);
  market->PurchaseLootbox("box",
                          [&](const std::string& code, bool ok) { heard.push_back(code + (ok ? " ok" : " failed")); });
  const Queued sent = Take("products/box/purchase").at(0);
  // "p1" is the player id that StartProcess() gives the recorder. The encoded text includes the
  // quotes, so this also shows that the value is sent as a string.
  const ZQCore::Json::Value* player = sent.request.requestData.args.Find("player_id");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Tight(*player), "\"p1\"");

  // The cached reply must not call back, announce or replace the inventory, since the caller would
  // take an old purchase for the new one.
  sent.cache(Answer(InventoryAnswer(R"({"stale": 1})", "", "stale")));
  EXPECT_TRUE(heard.empty()) << "an earlier purchase's cached answer is no outcome";
  EXPECT_EQ(inventoryFetched.count, 0);
  EXPECT_EQ(market->GetInventoryItemManager()->GetInventoryObject(), nullptr);

  // A different record id from the stale one makes it certain which reply ended up as the
  // inventory.
  sent.finished(Answer(InventoryAnswer(R"({"car_red": 1})", "", "fresh")));
  EXPECT_EQ(heard, std::vector<std::string>{"box ok"});
  EXPECT_EQ(inventoryFetched.count, 1);
  ASSERT_NE(market->GetInventoryItemManager()->GetInventoryObject(), nullptr);
  EXPECT_EQ(market->GetInventoryItemManager()->GetInventoryObject()->objectID, "fresh");
}

TEST_F(MarketTest, AConsumptionReplacesBothViewsAndReportsEveryTransactionInOrder) {
  Start();
  Counter inventoryFetched(MarketEvents::InventoryFetched);
  Counter bankFetched(MarketEvents::BankFetched);
  std::vector<std::vector<InventoryTransaction>> results;
  std::vector<bool> outcomes;
  auto record = [&](const std::vector<std::string>& codes, bool ok, const std::vector<InventoryTransaction>& rows) {
    // The callback gets the codes as they were asked for, with the duplicate kept.
    EXPECT_EQ(codes, (std::vector<std::string>{"box", "box"}));
    outcomes.push_back(ok);
    results.push_back(rows);
  };
  market->ConsumeLootboxes({"box", "box"}, true, record);
  Queued sent = Take("inventory/consume").at(0);
  // One reply carries three things: the inventory as its hit, and the consume operations and the
  // bank as helpers. That is why both the inventory and the bank announcement follow from a single
  // request.
  sent.finished(Answer(InventoryAnswer(
      R"({"box": 0})", Consumption({{"a", "b", "c"}, {"d", "e", "f"}}) +
                           R"(, "bank": {"object_id": "bank", "object_type": "bank", "balances": {"coin": 7}})")));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(outcomes[0]);
  std::vector<std::string> codes;
  for (const InventoryTransaction& row : results[0]) codes.push_back(row.itemCode);
  // The rows of the two operations are joined into one list, first operation first, so the caller
  // sees no border between them.
  EXPECT_EQ(codes, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // The fields are the code, the quantity before and the quantity after.
  EXPECT_EQ(results[0][0], (InventoryTransaction{"a", 2, 1}));
  EXPECT_EQ(inventoryFetched.count, 1);
  EXPECT_EQ(bankFetched.count, 1);
  EXPECT_EQ(market->GetBalanceForCurrency("coin"), 7) << "the reply's bank helper is the bank now";

  market->ConsumeLootboxes({"box", "box"}, false, record);
  // Success does not depend on rows: a reply without operations still reports true, with an empty
  // list.
  Take("inventory/consume").at(0).finished(Answer(InventoryAnswer("{}", "", "inv2")));
  EXPECT_TRUE(outcomes[1]);
  EXPECT_TRUE(results[1].empty()) << "no consumption operations, no rows";

  market->ConsumeLootboxes({"box", "box"}, false, record);
  // A failed request reports false and also passes an empty list, so the flag is what tells the
  // two cases apart.
  Take("inventory/consume").at(0).error(ZQCore::Json::Table{});
  EXPECT_FALSE(outcomes[2]);
  EXPECT_TRUE(results[2].empty());
}

}  // namespace
