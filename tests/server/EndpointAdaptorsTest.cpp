// The endpoint adaptors: group ids from the shared counter, the requests each operation queues, and
// where each outcome of those requests goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonCodec.h"
#include "core/json/Value.h"
#include "engine/Application.h"
#include "server/AdsServer.h"
#include "server/BankServer.h"
#include "server/CrossPromotionServer.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRecorder.h"
#include "server/GDPRServer.h"
#include "server/GameSettingsServer.h"
#include "server/InventoryServer.h"
#include "server/ProductServer.h"
#include "server/ResponseObjectHandler.h"
#include "server/XPromoServer.h"

namespace {

using namespace ZQServer::Requests;
using ServerTest::RecorderFixture;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Server::RecordClass;
using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;

// The tests on request arguments compare the whole encoded text, so a missing, extra or reordered
// member fails them just as a wrong value does.
std::string Tight(const Table& table) { return ZQCore::Json::Encode(Value(table), ZQCore::Json::Layout::Tight); }

// Every delegate interface at once; each call is kept as a line.
class Delegate : public BankServer::IDelegate,
                 public InventoryServer::IDelegate,
                 public ProductServer::IDelegate,
                 public CrossPromotionServer::IDelegate,
                 public GameSettingsServer::IDelegate,
                 public XPromoServer::IDelegate {
 public:
  void GetBankSuccess(Handler h) override { Heard("GetBankSuccess", h); }
  void GetBankCacheSuccess(Handler h) override { Heard("GetBankCacheSuccess", h); }
  void GetBankFail() override { lines.push_back("GetBankFail()"); }
  void GetCurrenciesSuccess(std::vector<std::shared_ptr<Currency>> currencies) override {
    // Both the fresh and the cached answer for currencies end in this method, so the recorded line
    // gives the length of the list and cannot say which of the two arrived.
    lines.push_back("GetCurrenciesSuccess(" + std::to_string(currencies.size()) + ")");
  }
  void GetCurrenciesFail() override { lines.push_back("GetCurrenciesFail()"); }

  void InventorySuccess(Handler h) override { Heard("InventorySuccess", h); }
  void InventoryCacheSuccess(Handler h) override { Heard("InventoryCacheSuccess", h); }
  void FailedInventory() override { lines.push_back("FailedInventory()"); }
  void SetInventoryItems(std::vector<std::shared_ptr<InventoryItem>> items,
                         std::vector<std::shared_ptr<InventoryGroup>> groups,
                         std::vector<std::shared_ptr<InventoryCategory>> categories,
                         std::vector<std::shared_ptr<ItemRarity>> rarities) override {
    // The counts stand in the order items, groups, categories, rarities. An answer holding no
    // records gives "SetInventoryItems(0,0,0,0)".
    lines.push_back("SetInventoryItems(" + std::to_string(items.size()) + "," + std::to_string(groups.size()) + "," +
                    std::to_string(categories.size()) + "," + std::to_string(rarities.size()) + ")");
  }
  void FailedInventoryItems() override { lines.push_back("FailedInventoryItems()"); }

  void GetProductsCacheSuccess(Handler h) override { Heard("GetProductsCacheSuccess", h); }
  void GetProductsSuccess(Handler h) override { Heard("GetProductsSuccess", h); }
  void GetProductsFail() override { lines.push_back("GetProductsFail()"); }

  void GetCrossPromotionSuccess(Handler h) override { Heard("GetCrossPromotionSuccess", h); }
  void GetCrossPromotionCache(Handler h) override { Heard("GetCrossPromotionCache", h); }
  void GetCrossPromotionFailed() override { lines.push_back("GetCrossPromotionFailed()"); }

  void GetGameSettingsSuccess(Handler h) override { Heard("GetGameSettingsSuccess", h); }
  void GetGameSettingsCache(Handler h) override { Heard("GetGameSettingsCache", h); }
  void GetGameSettingsFail() override { lines.push_back("GetGameSettingsFail()"); }

  void GetXPromoFromServerSuccess(Handler h) override { Heard("GetXPromoFromServerSuccess", h); }
  void GetXPromoCacheFromServer(Handler h) override { Heard("GetXPromoCacheFromServer", h); }
  void GetXPromoFromServerFail() override { lines.push_back("GetXPromoFromServerFail()"); }

  // The answer handed to the adaptors; a delegate line says whether it came through as it was.
  Handler answer = std::make_shared<ZQServer::Server::ResponseObjectHandler>();
  // Kept in the order of the calls. The table test empties it before it runs a callback, so a line
  // there belongs to one outcome.
  std::vector<std::string> lines;

 private:
  // The pointers are compared, not what they point to: an adaptor that passed on a copy with equal
  // contents would be recorded as "(other)".
  void Heard(const char* operation, const Handler& h) {
    lines.push_back(std::string(operation) + (h == answer ? "(answer)" : "(other)"));
  }
};

class EndpointAdaptorsTest : public RecorderFixture {};

// Nothing is sent here. Each row makes its call, takes the queued request and then runs that
// request's callbacks by hand, so success, error and cache can be tried on the same request.
TEST_F(EndpointAdaptorsTest, EachOperationQueuesItsRequestAndRoutesEveryOutcome) {
  // Declared before the adaptors, which hold its raw address, so it is destroyed after them.
  Delegate delegate;
  BankServer bank(&delegate);
  InventoryServer inventory(&delegate);
  ProductServer products(&delegate);
  CrossPromotionServer crossPromotion(&delegate);
  GameSettingsServer settings(&delegate);
  XPromoServer xpromo(&delegate);
  // These two adaptors take no delegate. Their rows therefore expect silence for success and
  // error, and no cache callback.
  GDPRServer consent;
  AdsServer ads;

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* endpoint;
    // The adaptor is stored rather than its group name because the name ends in a number that
    // depends on construction order. The group goes with the operation, not the adaptor: GetBank
    // uses the group of bank, while GetCurrencies on the same object uses none.
    const BaseServer* ownGroup;  // none: no group
    int64_t cacheTimeout;
    // An empty value means that the request must carry no hit search at all, not one with an empty
    // type.
    std::optional<RecordClass> hit;
    // Compared as a list, so order and repeats count. The bank row names Bank both as the hit and
    // as its one helper.
    std::vector<RecordClass> helpers;
    // An empty text is met both by an unset callback and by one that runs without reaching the
    // delegate.
    const char* success;  // "" where the outcome is ignored
    // Stricter than the empty text above: with nullptr the callback itself must be unset.
    const char* cache;    // nullptr where no cache callback is given
    const char* error;
  };
  // The operations that take a timeout get different ones, 30 to 35, so a value that ended up on
  // the wrong request would show. The remaining rows expect 0.
  const std::vector<Case> cases = {
      {"bank", [&] { bank.GetBank(30); }, "bank", &bank, 30, RecordClass::Of<Bank>(), {RecordClass::Of<Bank>()},
       "GetBankSuccess(answer)", "GetBankCacheSuccess(answer)", "GetBankFail()"},
      {"currencies", [&] { bank.GetCurrencies(); }, "currencies", nullptr, 0, RecordClass::Of<Currency>(), {},
       "GetCurrenciesSuccess(0)", "GetCurrenciesSuccess(0)", "GetCurrenciesFail()"},
      {"inventory", [&] { inventory.GetInventory(31); }, "inventory", &inventory, 31, RecordClass::Of<Inventory>(),
       {RecordClass::Of<Inventory>()}, "InventorySuccess(answer)", "InventoryCacheSuccess(answer)",
       "FailedInventory()"},
      {"inventory items", [&] { inventory.GetInventoryItems(32); }, "inventory-items", &inventory, 32,
       RecordClass::Of<InventoryItem>(),
       {RecordClass::Of<InventoryGroup>(), RecordClass::Of<InventoryCategory>(), RecordClass::Of<ItemRarity>()},
       "SetInventoryItems(0,0,0,0)", "SetInventoryItems(0,0,0,0)", "FailedInventoryItems()"},
      {"products", [&] { products.GetProducts(33); }, "products", &products, 33, RecordClass::Of<Product>(),
       {RecordClass::Of<ProductCategory>(), RecordClass::Of<ProductSpecialOffer>()}, "GetProductsSuccess(answer)",
       "GetProductsCacheSuccess(answer)", "GetProductsFail()"},
      {"cross-promotion", [&] { crossPromotion.GetCrossPromotion(34); }, "cross-promotion", nullptr, 34, {}, {},
       "GetCrossPromotionSuccess(answer)", "GetCrossPromotionCache(answer)", "GetCrossPromotionFailed()"},
      {"game settings", [&] { settings.GetGameSettings(35); }, "games-settings", nullptr, 35, {}, {},
       "GetGameSettingsSuccess(answer)", "GetGameSettingsCache(answer)", "GetGameSettingsFail()"},
      {"xpromo", [&] { xpromo.GetXPromo("3.1"); }, "xpromo/query", nullptr, 0, {}, {},
       "GetXPromoFromServerSuccess(answer)", "GetXPromoCacheFromServer(answer)", "GetXPromoFromServerFail()"},
      {"consent", [&] { consent.UpdateGDPRAgreed("v1", true, 5); }, "gdpr", nullptr, 0, {}, {}, "", nullptr, ""},
      {"privacy policy", [&] { consent.UpdatePrivacyPolicyAgreed("pp1", true, 5); }, "gdpr", nullptr, 0, {}, {}, "",
       nullptr, ""},
      {"ad impression", [&] { ads.SendMopubILRD("{}", "ad-1"); }, "mopub-impressions", nullptr, 0, {}, {}, "",
       nullptr, ""},
  };

  for (const Case& c : cases) {
    // Names the row in a failure message, since the checks below are the same code for every row.
    SCOPED_TRACE(c.name);
    c.call();
    const auto queued = TakeOne();
    EXPECT_EQ(queued.request.endpoint, c.endpoint);
    EXPECT_EQ(queued.group, c.ownGroup ? c.ownGroup->GetRequestGroup() : "");
    EXPECT_EQ(queued.cacheTimeout, c.cacheTimeout);
    const auto& hit = queued.request.hitCacheSearch;
    // Past this line both values are present or both are absent, so testing hit alone is enough
    // before *c.hit is read. A mismatch ends the whole test, and later rows do not run.
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (hit) {
      EXPECT_TRUE(hit->type == *c.hit);
      EXPECT_FALSE(hit->includeInServerResponse);
      EXPECT_TRUE(hit->fieldData.empty());
    }
    std::vector<RecordClass> helpers;
    // The types are gathered in request order for one comparison with the row. For inventory items
    // that is group, category, rarity.
    for (const auto& search : queued.request.helperCacheSearch) {
      EXPECT_FALSE(search.includeInServerResponse);
      helpers.push_back(search.type);
    }
    EXPECT_TRUE(helpers == c.helpers);

    // Runs one callback and returns the last line the delegate recorded, or an empty text if there
    // was none. A "+" marks more than one call: "GetBankFail()" heard twice becomes
    // "GetBankFail()+", which matches no row. The parameters are generic because the error
    // callback takes a table and the others an answer.
    const auto outcome = [&](const auto& callback, const auto&... argument) {
      delegate.lines.clear();
      if (callback) callback(argument...);
      return delegate.lines.empty() ? std::string() : delegate.lines.back() + (delegate.lines.size() > 1 ? "+" : "");
    };
    EXPECT_EQ(outcome(queued.finished, delegate.answer), c.success);
    // The delegate's fail methods take no arguments, so these values never appear in a recorded
    // line.
    const Table failure{{"code", Value(500)}, {"status", Value("failed")}};
    EXPECT_EQ(outcome(queued.error, failure), c.error);
    // The cache callback is run where a row expects a line from it; otherwise its absence is
    // checked, which outcome() could not tell from a silent callback.
    if (c.cache) {
      EXPECT_EQ(outcome(queued.cache, delegate.answer), c.cache);
    } else {
      EXPECT_FALSE(queued.cache);
    }
  }
}

// The request's callbacks can outlive the adaptor that made them, so they have to notice that it
// is gone. The delegate stays alive throughout, so a call that still got through would be recorded
// and fail the test.
TEST_F(EndpointAdaptorsTest, AnAdaptorLetGoHearsNothingMore) {
  Delegate delegate;
  auto bank = std::make_unique<BankServer>(&delegate);
  bank->GetBank(0);
  // Taken before the adaptor is destroyed, so that its callbacks are in hand afterwards.
  const auto queued = TakeOne();
  bank.reset();
  queued.finished(delegate.answer);
  queued.error(Table());
  EXPECT_TRUE(delegate.lines.empty());
}

// The false argument becomes the status "refused", and the list holds a single element although
// one consent is all that was passed.
TEST_F(EndpointAdaptorsTest, ConsentRefusalIsOneRefusedElement) {
  GDPRServer consent;
  // The time needs more than 32 bits, so a narrower integer on the way to the arguments would
  // change the digits compared below.
  consent.UpdateGDPRAgreed("v3", false, 1709294400999);
  const auto queued = TakeOne();
  EXPECT_EQ(queued.request.method, "PUT");
  EXPECT_EQ(queued.request.endpoint, "gdpr");
  EXPECT_EQ(queued.request.action, "consent");
  // The adaptor has a group name of its own, yet its requests are queued without one.
  EXPECT_EQ(queued.group, "");
  EXPECT_EQ(queued.cacheTimeout, 0);
  EXPECT_TRUE(queued.request.retryRequestFromDisk);
  EXPECT_TRUE(queued.request.ignoreFrozenRequestsFlag);
  EXPECT_EQ(Tight(queued.request.requestData.args),
            R"({"limit":1000,"sort_by":"new","consent_list":[{"consent_id":"v3","status":"refused",)"
            R"("device_time":1709294400999}]})");
}

TEST_F(EndpointAdaptorsTest, AdImpressionCarriesTheVendorIdAndTheDeviceTime) {
  // The identifier and the clock are set before the call, because the expected arguments depend on
  // both. The vendor_id expected below is not the plain "device-123".
  Engine::Application::SetDeviceUniqueIdentifier("device-123");
  world.SetDeviceTime(1709294400123);
  AdsServer ads;
  ads.SendMopubILRD(R"({"revenue":0.25})", "ad-7");
  const auto queued = TakeOne();
  // The impression data stays a string: its quotes are escaped instead of the text being nested as
  // an object. The second argument, "ad-7", arrives as client_unique_id, and the time is the one
  // set on the world.
  EXPECT_EQ(Tight(queued.request.requestData.args),
            R"({"limit":1000,"sort_by":"new","vendor_id":"6656BCD3D7DD961504DA4FDAAD797106",)"
            R"("ildr_response":"{\"revenue\":0.25}","device_time_ms":1709294400123,"client_unique_id":"ad-7"})");
}

// Outside a fixture: the test makes its own worlds.
TEST(EndpointAdaptorGroups, AdaptorsOfAnyClassTakeConsecutiveNumbersAndEachWorldStartsAtZero) {
  // Held in an optional so that the test can end one world and begin another at a chosen point.
  std::optional<Engine::Testing::World> world(std::in_place);
  {
    // A null delegate will do here, as no request is made and the group names are all that is
    // read. The inner block destroys the adaptors while their world still exists.
    BankServer bank(nullptr);
    GDPRServer consent;
    XPromoServer xpromo(nullptr);
    // The number follows construction order across classes. A counter kept per class would give 0
    // for all three.
    EXPECT_EQ(bank.GetRequestGroup(), "ZQServer.Requests.BankServer0");
    EXPECT_EQ(consent.GetRequestGroup(), "ZQServer.Requests.GDPRServer1");
    EXPECT_EQ(xpromo.GetRequestGroup(), "ZQServer.Requests.XPromoServer2");
  }
  world.reset();
  world.emplace();
  // Three numbers were used in the first world, so a counter that survived it would give 3 here
  // instead of 0.
  EXPECT_EQ(InventoryServer(nullptr).GetRequestGroup(), "ZQServer.Requests.InventoryServer0");
}

}  // namespace
