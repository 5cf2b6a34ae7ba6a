/*
 * Checks request descriptions, the step from options to arguments, the request key and the JSON
 * form of the request data, with no server or network involved. The fixture puts the device clock
 * under manual control before each of its tests, because requests, request data and queue items
 * take their time from it when they are built. Expected keys come from the separate OpenSSL helper
 * instead of the code under test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/ScratchFolder.h"
#include "core/utils/JSON.h"
#include "engine/DeviceClock.h"
#include "server/BaseOptions.h"
#include "server/Request.h"
#include "server/ReferenceHmac.h"
#include "server/ServerObjectBase.h"

namespace {

using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Requests::BaseOptions;
using ZQServer::Server::QueueItem;
using ZQServer::Server::QueueStatus;
using ZQServer::Server::Request;
using ZQServer::Server::RequestData;
using ZQServer::Server::RecordClass;
using ZQServer::Server::RequestKey;

// Truck derives from Vehicle and Coin does not, which gives the matching test a subclass and an
// unrelated class.
struct Vehicle : ZQServer::Requests::ServerObjectBase {
  void AddMappings() override {}
};
struct Truck : Vehicle {};
struct Coin : ZQServer::Requests::ServerObjectBase {
  void AddMappings() override {}
};

constexpr int64_t kNow = 1700000000123;

class RequestTest : public SwervixTest::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    Engine::DeviceClock::UseManual(kNow);
  }
};

// Comparing the encoded text makes the order of the keys part of the check.
std::string Json(const Table& table) { return JSON::JsonEncode(Value(table)); }

TEST_F(RequestTest, NewDescriptionsTakeTheirDefaultsAndTheDeviceTime) {
  const Request request;
  EXPECT_EQ(request.method, "GET");
  EXPECT_TRUE(request.requireCacheDependencies);
  EXPECT_TRUE(request.requestData.args.empty());
  EXPECT_EQ(request.requestData.time, kNow);
  EXPECT_TRUE(request.requestHash.empty());
  EXPECT_FALSE(request.hitCacheSearch);

  // The clock moves on after the request was built, so the item has to read it at its own
  // construction: 1700000000123 + 5000 = 1700000005123.
  Engine::DeviceClock::SetUtcNowMilliseconds(kNow + 5000);
  const QueueItem item;
  EXPECT_EQ(item.creationTimeStamp, kNow + 5000);
  EXPECT_EQ(item.status, QueueStatus::NEW_REQUEST);
  // Pins the number behind the enumerator too, so a change to its value fails here.
  EXPECT_EQ(static_cast<int>(QueueStatus::REFRESH), 7);
  EXPECT_TRUE(item.options.empty());
  EXPECT_TRUE(item.callbacks.empty());
  EXPECT_FALSE(item.dependantObject);
}

TEST(RecordClassTest, ASearchedClassMatchesItsSubclassesToo) {
  const Vehicle vehicle;
  const Truck truck;
  const Coin coin;
  const RecordClass vehicles = RecordClass::Of<Vehicle>();
  EXPECT_TRUE(vehicles.Matches(vehicle));
  EXPECT_TRUE(vehicles.Matches(truck));
  EXPECT_FALSE(vehicles.Matches(coin));
  // Matching goes one way only: a search for the subclass does not find the base.
  EXPECT_FALSE(RecordClass::Of<Truck>().Matches(vehicle));
  EXPECT_FALSE(RecordClass().Matches(vehicle)) << "no class matches nothing";
  EXPECT_EQ(RecordClass::Of<Truck>(), RecordClass::Of<Truck>());
  EXPECT_FALSE(RecordClass::Of<Truck>() == vehicles);
}

TEST_F(RequestTest, UpdateArgsWritesOnlyWhatIsSetInItsOrder) {
  // The change member is a plain function pointer, so the lambdas in the table cannot capture
  // anything.
  struct Case {
    const char* what;
    void (*change)(BaseOptions&);
    const char* json;
  };
  const Case cases[] = {
      {"defaults", [](BaseOptions&) {}, R"({"limit":1000, "sort_by":"new"})"},
      {"hits size 0", [](BaseOptions& o) { o.hitsSize = 0; }, R"({"limit":1000, "sort_by":"new", "hits_size":0})"},
      {"no sort", [](BaseOptions& o) { o.sortBy.reset(); }, R"({"limit":1000})"},
      {"empty sort is still sent", [](BaseOptions& o) { o.sortBy = ""; }, R"({"limit":1000, "sort_by":""})"},
      {"everything",
       [](BaseOptions& o) {
         // The order of these assignments is not the order written: query_text comes out before
         // filter_by. The cacheTimeOut and requestGroupId values produce no argument at all.
         o.limit = 5;
         o.sortBy = "old";
         o.hitsSize = 2;
         o.orderSize = 3;
         o.filterBy = "f";
         o.queryText = "q";
         o.cacheTimeOut = 60000;
         o.requestGroupId = "group";
       },
       R"({"limit":5, "sort_by":"old", "hits_size":2, "order_size":3, "query_text":"q", "filter_by":"f"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BaseOptions options;
    c.change(options);
    Table args;
    options.UpdateArgs(args);
    EXPECT_EQ(Json(args), c.json);
  }
  // None of the cases starts with a filled table, so nothing collides; the next test gets its one
  // warning from a limit that is already there.
  EXPECT_TRUE(LogLines(Engine::Log::Level::Warning).empty());
}

TEST_F(RequestTest, UpdateArgsKeepsAKeyTheCallerAlreadySet) {
  struct PlayerOptions : BaseOptions {
    void UpdateArgs(Table& args) const override {
      BaseOptions::UpdateArgs(args);
      args.Set("extra", true);
    }
  };
  Table args{{"limit", Value(7)}};
  const PlayerOptions options;
  // Called through the base type, so the extra key shows that the override ran. The caller's 7
  // stays and the default 1000 is dropped with a warning.
  static_cast<const BaseOptions&>(options).UpdateArgs(args);
  EXPECT_EQ(Json(args), R"({"limit":7, "sort_by":"new", "extra":true})");
  ASSERT_EQ(LogLines(Engine::Log::Level::Warning).size(), 1u);
}

TEST_F(RequestTest, TheKeyDependsOnlyOnTheAddressAndTheArgumentText) {
  const std::string users = "https://api.example.test:743/users/u1";
  Request first;
  first.requestData.args = Table{{"name", Value("ann")}, {"level", Value(3)}};
  const std::string key = RequestKey(users, first.requestData);
  // A SHA-256 digest has 32 bytes, and Base64 turns them into 4 * ceil(32 / 3) = 44 characters.
  EXPECT_EQ(key.size(), 44u);
  // The address serves as the HMAC key and the argument text as the signed data, so key order in
  // the table changes the result.
  EXPECT_EQ(key, SwervixTest::ReferenceHmac(users, R"({"name":"ann", "level":3})"));

  Engine::DeviceClock::SetUtcNowMilliseconds(kNow + 60000);
  Request later;
  later.method = "POST";
  later.forceDoRequest = true;
  later.cacheToDisk = true;
  later.requestData.args = first.requestData.args;
  ASSERT_NE(later.requestData.time, first.requestData.time);
  EXPECT_EQ(RequestKey(users, later.requestData), key) << "time, method and flags play no part";

  EXPECT_NE(RequestKey("https://api.example.test:743/users/u2", first.requestData), key);

  Request raw;
  raw.requestData.args = Table{{"ignored", Value(1)}};
  // A raw argument string takes the place of the table, which then has no part in the key.
  raw.requestData.argsString = "a=1&b=2";
  EXPECT_EQ(RequestKey(users, raw.requestData), SwervixTest::ReferenceHmac(users, "a=1&b=2"));

  const RequestData empty;
  // Without arguments the signed text is the empty table "{}", not an empty string.
  EXPECT_EQ(RequestKey(users, empty), SwervixTest::ReferenceHmac(users, "{}"));
}

TEST_F(RequestTest, TheHashTableRoundTripsThroughItsJsonText) {
  RequestData data;
  data.args = Table{{"list", Value(ZQCore::Json::List{Value("a"), Value(2)})},
                    {"nested", Value(Table{{"on", Value(true)}})}};
  data.uri = "https://api.example.test:743/levels";
  EXPECT_EQ(data.GetJson(),
            R"({"args":{"list":["a", 2], "nested":{"on":true}}, "time":1700000000123, )"
            R"("uri":"https://api.example.test:743/levels"})");

  bool ok = false;
  const Value decoded = JSON::JsonDecode(data.GetJson(), ok);
  ASSERT_TRUE(ok && decoded.IsTable());
  const auto back = RequestData::FromHashtable(*decoded.AsTable());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->args, data.args);
  EXPECT_EQ(back->time, kNow);
  EXPECT_EQ(back->uri, data.uri);

  RequestData unsent;
  // An empty uri is written as null rather than as empty text.
  EXPECT_EQ(unsent.GetJson(), R"({"args":{}, "time":1700000000123, "uri":null})");
}

TEST_F(RequestTest, FromHashtableNeedsAnIntegerTimeAndToleratesTheRest) {
  // A time small enough for 32 bits is accepted as well, while args of the wrong type and a
  // missing uri simply read as empty.
  const auto small = RequestData::FromHashtable(Table{{"time", Value(42)}, {"args", Value("not a table")}});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->time, 42);
  EXPECT_TRUE(small->args.empty());
  EXPECT_TRUE(small->uri.empty());

  // A time that is missing, is text or is floating point is refused, even though 1.7e12 is a whole
  // number.
  const Table broken[] = {
      Table{{"args", Value(Table{})}, {"uri", Value("u")}},
      Table{{"time", Value("1700000000123")}},
      Table{{"time", Value(1.7e12)}},
  };
  for (const auto& table : broken) EXPECT_FALSE(RequestData::FromHashtable(table)) << Json(table);
}

}  // namespace
