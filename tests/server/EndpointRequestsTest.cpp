// The endpoint wrappers as the queue receives them: method, path, flags, searches, group, cache
// time-out and the arguments in order; and the refusal of product codes that cannot be a segment.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "core/json/JsonCodec.h"
#include "server/AdaptorHelpers.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRecorder.h"
#include "server/EndpointRequests.h"

namespace {

using namespace ZQServer::Requests;
using ServerTest::RecorderFixture;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQMarket::MutationHistoryManager;
using ZQServer::Server::RecordClass;

class EndpointRequestsTest : public RecorderFixture {};

// Comparing encoded text checks the order of the keys and the spelling of each number as well as
// the content.
std::string Tight(const Table& table) { return ZQCore::Json::Encode(Value(table), ZQCore::Json::Layout::Tight); }

// Options with a group and a cache time-out of their own, to see whether the wrapper passes them on.
template <class T = BaseOptions, class... A>
T Given(A... args) {
  // The constructor arguments are those of the chosen options class. Apart from the group and the
  // cache time-out, every field keeps what that constructor gave it, which is where the expected
  // "limit" and "sort_by" arguments come from.
  T options(std::move(args)...);
  options.requestGroupId = "g";
  options.cacheTimeOut = 5;
  return options;
}

// One bit for each request flag, so a row states the whole set. The loop checks all four bits,
// which means that a flag left out of a row is asserted to be false: DISK | NO_FREEZE also demands
// no retry and no forced request.
enum Flags : unsigned { NONE = 0, DISK = 1, NO_FREEZE = 2, RETRY = 4, FORCE = 8 };

// The parameters are not in the order of the aggregate's fields: the description goes in before
// the type and the key. The fixed "transaction" comes out as "type" inside "parameters".
MutationHistoryManager::Mutation Change(int index, int amount, MutationHistoryManager::ObjectType type,
                                        std::string key, std::string description) {
  return {index, amount, "transaction", std::move(description), type, std::move(key)};
}

std::shared_ptr<GDPRConsentRecord::Element> Consent(std::string id, std::string status, int64_t time) {
  auto element = std::make_shared<GDPRConsentRecord::Element>();
  element->consentID = std::move(id);
  element->status = std::move(status);
  element->deviceTime = time;
  return element;
}

TEST_F(EndpointRequestsTest, EachWrapperQueuesItsRequest) {
  // The arguments that nearly every row begins with, kept without braces so that a row can append
  // its own keys after them. The predict row leaves them out on purpose.
  constexpr const char* COMMON = R"("limit":1000,"sort_by":"new")";
  // The hit search is for Bank and the helper search for Currency. With two different classes, a
  // wrapper that swapped the two would fail the type checks in the loop.
  const auto hit = SearchFor<Bank>();
  const std::vector<ZQServer::Server::CacheSearchCriteria> helpers = {SearchFor<Currency>()};
  // The recorder stores callbacks without calling them, so these two have nothing to do but fill
  // the parameters.
  const auto none = [](const Table&) {};
  const auto ignore = [](std::shared_ptr<ZQServer::Server::ResponseObjectHandler>) {};
  // One mutation of each object type, because the key is written under a different name for each:
  // the bank change gives "currency_code":"coins" and the inventory change gives
  // "item_code":"car_red". The negative amount shows that the sign is kept.
  const std::vector<MutationHistoryManager::Mutation> journal = {
      Change(7, -5, MutationHistoryManager::ObjectType::BANK, "coins", "shop"),
      Change(8, 1, MutationHistoryManager::ObjectType::INVENTORY, "car_red", "none")};
  const std::string journalQueue =
      R"("queue":[{"mutation_index":7,"object_type":"bank","parameters":{"type":"transaction","amount":-5,)"
      R"("description":"shop","currency_code":"coins"}},{"mutation_index":8,"object_type":"base_inventory",)"
      R"("parameters":{"type":"transaction","amount":1,"description":"none","item_code":"car_red"}}])";
  Table payload;
  payload.Set("bids", Value(List{Value(1), Value("x")}));
  List events{Value(Table{{"event", Value("start")}})};

  // A row holds the call as a closure, so that the request is queued inside the loop and under the
  // row's trace. Calls made while the table was being built would all land in the recorder
  // together, and TakeOne accepts just one.
  struct Case {
    const char* name;
    std::function<void()> send;
    const char* method;
    const char* endpoint;
    const char* object;
    const char* action;
    unsigned flags;
    bool searches;  // the hit search given; helper searches too when the wrapper takes them
    bool helperSearches;
    std::vector<std::string> cacheObjectIDs;
    std::string group;
    int64_t cacheTimeout;
    std::string args;
  };
  // Where a product code or action is expected depends on the wrapper: the economy purchase fills
  // object and action separately, while the lootbox purchase expects the whole path
  // "products/box_1/purchase" in the endpoint and leaves both empty.
  const std::vector<Case> cases = {
      {"game settings", [&] { GameSettingsRequest::RequestGameSettings(Given(), none, ignore, ignore); }, "GET",
       "games-settings", "", "", DISK, false, false, {"settings"}, "g", 5, std::string("{") + COMMON + "}"},
      {"cross-promotion", [&] { CrossPromotionRequest::RequestCrossPromotion(Given(), none, ignore, ignore); }, "GET",
       "cross-promotion", "", "", DISK, false, false, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"bank", [&] { Economy::GetBank(Given(), hit, helpers, none, ignore, ignore); }, "GET", "bank", "", "",
       DISK | NO_FREEZE, true, true, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"inventory", [&] { Economy::GetInventory(Given(), hit, helpers, none, ignore, ignore); }, "GET", "inventory",
       "", "", DISK | NO_FREEZE, true, true, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"inventory items", [&] { Economy::GetInventoryItems(Given(), hit, helpers, none, ignore, ignore); }, "GET",
       "inventory-items", "", "", DISK, true, true, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"currencies", [&] { Economy::GetCurrencies(Given(), hit, none, ignore, ignore); }, "GET", "currencies", "", "",
       DISK, true, false, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"economy products", [&] { Economy::GetProducts(Given(), hit, none, ignore, ignore); }, "GET", "products", "",
       "", DISK, true, false, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"products",
       [&] {
         ProductRequests::GetProducts(Given<ProductRequests::GetProductsOptions>(), hit, helpers, none, ignore,
                                      ignore);
       },
       "GET", "products", "", "", DISK, true, true, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"purchase", [&] { Economy::RequestPurchase("coins_100", Given(), none, ignore); }, "POST", "products",
       "coins_100", "purchase", NO_FREEZE, false, false, {}, "g", 5, std::string("{") + COMMON + "}"},
      {"lootbox purchase",
       [&] { LootboxRequest::Purchase(Given<LootboxPurchaseOptions>(), "box_1", none, ignore, ignore); }, "POST",
       "products/box_1/purchase", "", "", NONE, false, false, {}, "g", 5,
       std::string("{") + COMMON + R"(,"player_id":"p1"})"},
      {"lootbox consume",
       [&] {
         // Each item code becomes one operation that consumes 1, in the order given, so "a" and
         // "b" make two operations.
         LootboxRequest::Consume(Given<LootboxConsumeOptions>(std::vector<std::string>{"a", "b"}, true), none, ignore,
                                 ignore);
       },
       "POST", "inventory/consume", "", "", NONE, false, false, {}, "g", 5,
       std::string("{") + COMMON +
           R"(,"player_id":"p1","is_reward_type":true,"operations":[{"item_code":"a","consume":1},)"
           R"({"item_code":"b","consume":1}]})"},
      {"journal with returned types",
       [&] {
         // Naming the returned types adds "returned_object_types" after the queue. The row that
         // follows passes an empty optional and expects the key to be absent, not null or an empty
         // list.
         PartialOnlineData::SendPartialOnlineData(
             Given<PartialOnlineData::PartialOnlineDataOptions>(
                 journal, std::optional<std::vector<std::string>>({"bank", "base_inventory"})),
             none, ignore);
       },
       "POST", "partial-online-data", "", "", NONE, false, false, {}, "g", 5,
       std::string("{") + COMMON + "," + journalQueue + R"(,"returned_object_types":["bank","base_inventory"]})"},
      {"journal without returned types",
       [&] {
         PartialOnlineData::SendPartialOnlineData(
             Given<PartialOnlineData::PartialOnlineDataOptions>(journal, std::optional<std::vector<std::string>>()),
             none, ignore);
       },
       "POST", "partial-online-data", "", "", NONE, false, false, {}, "g", 5,
       std::string("{") + COMMON + "," + journalQueue + "}"},
      {"consent, whatever the options' group and cache time",
       [&] {
         // Given sets the group "g" and the time-out 5 here too, yet the row expects "" and 0:
         // this wrapper must ignore both.
         GDPR::Update(
             Given<GDPR::GDPROptions>(std::vector{Consent("v2", "consented", 11), Consent("pp1", "refused", 12)}), none,
             ignore, ignore);
       },
       "PUT", "gdpr", "", "consent", RETRY | NO_FREEZE, false, false, {}, "", 0,
       std::string("{") + COMMON +
           R"(,"consent_list":[{"consent_id":"v2","status":"consented","device_time":11},)"
           R"({"consent_id":"pp1","status":"refused","device_time":12}]})"},
      {"xpromo query",
       [&] { XPromoRequest::RequestXPromo(Given<XPromoRequest::XPromoOptions>("3.1"), none, ignore, ignore); },
       "GET", "xpromo/query", "", "", NONE, false, false, {}, "g", 5,
       std::string("{") + COMMON + R"(,"quorvo_sdk_version":"3.1"})"},
      {"xpromo predict: the payload alone",
       [&] {
         // The payload replaces the usual arguments, so neither "limit" nor "sort_by" may appear
         // next to "bids".
         XPromoPredictRequest::RequestXPromoPredict(Given<XPromoPredictRequest::XPromoOptions>(payload), none, ignore,
                                                    ignore);
       },
       "POST", "xpromo/predict", "", "", FORCE, false, false, {}, "g", 5, R"({"bids":[1,"x"]})"},
      {"analytics, forced",
       [&] { ServerAnalytics::Send(Given<ServerAnalytics::AnalyticsOptions>(events, true), none, ignore); }, "POST",
       "analytics_events", "", "", RETRY | NO_FREEZE, false, false, {}, "g", 5,
       std::string("{") + COMMON + R"(,"events":[{"event":"start"}],"force_record_analytics":true})"},
      {"analytics",
       [&] { ServerAnalytics::Send(Given<ServerAnalytics::AnalyticsOptions>(events, false), none, ignore); }, "POST",
       "analytics_events", "", "", RETRY | NO_FREEZE, false, false, {}, "g", 5,
       std::string("{") + COMMON + R"(,"events":[{"event":"start"}]})"},
      {"ad impression",
       [&] {
         // The third-party response is JSON itself but travels as text, so its quotes are escaped
         // in the expected arguments. The time in milliseconds is too large for 32 bits, hence the
         // explicit int64_t.
         AdsRequests::MopubILRD(
             Given<AdsRequests::MopubILDROptions>("vendor", R"({"revenue":0.5})", "ad-9", int64_t{1709294400123}), none,
             ignore);
       },
       "POST", "mopub-impressions", "", "", NONE, false, false, {}, "g", 5,
       std::string("{") + COMMON +
           R"(,"vendor_id":"vendor","ildr_response":"{\"revenue\":0.5}","device_time_ms":1709294400123,)"
           R"("client_unique_id":"ad-9"})"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    // If a wrapper queued nothing, this is a default entry, and the comparisons below fail in the
    // ordinary way instead of reading past an empty list.
    const auto queued = TakeOne();
    const auto& request = queued.request;
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.endpoint, c.endpoint);
    EXPECT_EQ(request.uriObject, c.object);
    EXPECT_EQ(request.action, c.action);
    // The URL override, the HEAD flag and the cache-dependency flag have no column in the table:
    // every row expects the same values for them.
    EXPECT_EQ(request.urlOverride, "");
    EXPECT_EQ(request.cacheToDisk, (c.flags & DISK) != 0);
    EXPECT_EQ(request.ignoreFrozenRequestsFlag, (c.flags & NO_FREEZE) != 0);
    EXPECT_EQ(request.retryRequestFromDisk, (c.flags & RETRY) != 0);
    EXPECT_EQ(request.forceDoRequest, (c.flags & FORCE) != 0);
    EXPECT_FALSE(request.doHeadRequest);
    EXPECT_TRUE(request.requireCacheDependencies);
    EXPECT_EQ(request.cacheObjectIDs, c.cacheObjectIDs);
    EXPECT_EQ(request.hitCacheSearch.has_value(), c.searches);
    // The expectation above does not stop the test, so the optional is tested again before it is
    // read.
    if (c.searches && request.hitCacheSearch) {
      EXPECT_TRUE(request.hitCacheSearch->type == RecordClass::Of<Bank>());
    }
    // This has to be an ASSERT because element 0 is read next. A failure ends the whole test, and
    // the rows after it do not run.
    ASSERT_EQ(request.helperCacheSearch.size(), c.helperSearches ? 1u : 0u);
    if (c.helperSearches) {
      EXPECT_TRUE(request.helperCacheSearch[0].type == RecordClass::Of<Currency>());
    }
    EXPECT_EQ(queued.group, c.group);
    EXPECT_EQ(queued.cacheTimeout, c.cacheTimeout);
    // No row asks for a response time-out of its own, so each must hand on -1.
    EXPECT_EQ(queued.responseTimeout, -1.0f);
    EXPECT_EQ(Tight(request.requestData.args), c.args);
    EXPECT_TRUE(request.requestData.argsString.empty());
  }
}

TEST_F(EndpointRequestsTest, ProductCodesAreOneSegmentAndDotOrEmptyCodesAreRefusedAtOnce) {
  // The slash must become %2F and the question mark %3F. Left as they are, the first would add a
  // path segment and the second would start the query. The callbacks are empty, which must do no
  // harm when the code is accepted.
  LootboxRequest::Purchase(LootboxPurchaseOptions(), "a/b?c", {}, {}, {});
  EXPECT_EQ(TakeOne().request.endpoint, "products/a%2Fb%3Fc/purchase");

  // The two wrappers take the code and the callbacks in different orders; the lambdas give them
  // one signature so that the same codes run through both.
  const std::function<void(const std::string&, ErrorCallback)> purchases[] = {
      [](const std::string& code, ErrorCallback error) {
        LootboxRequest::Purchase(LootboxPurchaseOptions(), code, std::move(error), {}, {});
      },
      [](const std::string& code, ErrorCallback error) {
        Economy::RequestPurchase(code, BaseOptions(), std::move(error), {});
      },
  };
  for (const auto& purchase : purchases) {
    // An empty code would leave two slashes in a row, and "." and ".." have a meaning of their own
    // in a URL path, so percent-encoding cannot turn them into ordinary segments.
    for (const char* code : {"", ".", ".."}) {
      SCOPED_TRACE(std::string("code \"") + code + "\"");
      std::vector<Table> heard;
      // The error has to arrive before the purchase call returns, since the list is checked
      // straight after it. It is also a local of this pass that the callback holds by reference,
      // so a later call would write to a dead object.
      purchase(code, [&heard](const Table& error) { heard.push_back(error); });
      EXPECT_TRUE(recorder.queued.empty());
      // Exactly one call is required; the ASSERT guards the read of the first element.
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(Tight(heard[0]), R"({"code":-1,"status":"invalid path segment"})");
    }
  }
}

}  // namespace
