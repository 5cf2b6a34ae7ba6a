// The counters service on the wire: the three bodies against the service's historical un-quoting
// pipeline, hostile values, the transport, and what each reply does.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CountersFixture.h"
#include "ads/AdEvents.h"
#include "ads/CoreMediatorImpressionData.h"
#include "core/events/CoreEvents.h"
#include "core/savedata/JsonUtility.h"
#include "core/utils/JSON.h"
#include "core/utils/JsonSerializer.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/HttpFake.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoLowLatencyRequests.h"
#include "xpromo/XPromoManager.h"

namespace {

using CountersTest::Ad;
using CountersTest::Info;
using Engine::Http::FakeReply;
using Engine::Http::Method;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::SaveData::JsonUtility;
using ZQCore::Utils::JsonSerializer;
using ZQXPromo::XPromoEvents;
using ZQXPromo::XPromoLowLatencyCountersManager;
using ZQXPromo::XPromoLowLatencyRequests;
using Xpromo = ZQXPromo::LowLatencyCounters::Xpromo;

// The trailing slash is needed: scripts and lookups append bare names such as "read" directly,
// giving ".../read". Requests to the live host would match none of the scripts set on this base.
constexpr const char* TEST_BASE = "https://counters-test.example:743/";

// The body as the service's historical pipeline makes it: nested record texts, un-quoted.
std::string Pipeline(const Table& table) {
  // JsonEncode turns a nested record text into a quoted, escaped string, and BeautifyJsonSubstring
  // takes the quotes and escapes off again, so the text ends up as a real nested object.
  return XPromoLowLatencyRequests::BeautifyJsonSubstring(JsonSerializer::JsonEncode(Value(table)));
}

// The result of ToJson is dereferenced without a check, so pass only records that encode.
template <class R>
std::string Text(const R& record) {
  return *JsonUtility::ToJson(record);
}

// Each record becomes a text first, then the table of texts is encoded and un-quoted in one go.
// The map hands out ids in sorted order, and since bodies are compared as text, that order is part
// of what is expected.
std::string CreativesText(const std::map<std::string, Xpromo>& creatives) {
  Table texts;
  for (const auto& [id, counters] : creatives) texts.Set(id, Text(counters));
  return XPromoLowLatencyRequests::FormatJsonSubstring(JsonSerializer::JsonEncode(Value(texts)));
}

class CountersWire : public CountersTest::Fixture {
 protected:
  // "android" and the device model are the values Common expects back. The wildcard script answers
  // each path under the base with an empty object, so a case scripts only the paths whose reply
  // matters to it.
  void SetUp() override {
    Fixture::SetUp();
    Engine::Application::SetDeviceModel("Pixel 7");
    recorder.auth.authGameEditionId = "android";
    ASSERT_TRUE(XPromoLowLatencyRequests::SetServiceAddresses("https://counters-live.example:743", TEST_BASE));
    world.http().Script(std::string(TEST_BASE) + "*", FakeReply::Status(200, "{}"));
  }

  // Only PUT requests under the base are returned. The newest is at the back, and the list keeps
  // growing over a whole test, so callers assert its size before using back().
  std::vector<Engine::Http::FakeClient::Sent> Sent(const std::string& path) {
    return world.http().SentMatching(Engine::Http::FakeMatch(Method::Put, std::string(TEST_BASE) + path));
  }

  // Keys are set in the order the service's body has them. Table keeps that order and the
  // comparison is byte for byte, so moving a line here breaks it. Reads stop after game_id; writes
  // go on with the session fields.
  Table Common(bool withSession) {
    Table table{{"player_id", "p1"}, {"player_idfv", ZQCore::Utils::VendorID::get()}, {"game_id", "swervix"}};
    if (!withSession) return table;
    // The key is present with an empty Value, not left out; BodiesCarryExactlyTheirFields lists it
    // among the write's keys.
    table.Set("session_id", Value());
    // Only "gb" is mapped to its upper-case form; the empty region gives "XX". A case with another
    // region that should reach the wire needs this line extended.
    table.Set("country", player.countryCode == "gb" ? "GB" : "XX");
    table.Set("platform", "android");
    table.Set("game_device_model", Engine::Application::deviceModel());
    return table;
  }

  // Call this after the write has gone out but before its reply is handled, because an answered
  // write drops the impressions read here. It also needs a current Player, which is dereferenced
  // unchecked.
  std::string WritePipeline(const XPromoLowLatencyCountersManager& counters) {
    const auto& mirror = counters.ReadServerStructure();
    Table creatives;
    for (const auto& [id, slots] : mirror.PlayerCreatives()) creatives.Set(id, Text(slots));
    // The two entries differ in depth: the Player is one text, while the creatives are a table
    // holding a text for each id.
    Table data{{"player", Text(*mirror.GetCurrentPlayerData())}, {"player_creative", Value(creatives)}};
    Table table = Common(true);
    table.Set("low_latency_data", XPromoLowLatencyRequests::FormatJsonSubstring(JsonSerializer::JsonEncode(Value(data))));
    // With no impressions the key is left out entirely; an empty list would be a different body.
    if (auto impressions = counters.WriteServerStructure().ReturnImpressionsListAsJson()) {
      table.Set("impressions", *impressions);
    }
    return Pipeline(table);
  }
};

TEST(CountersUnquoting, BeautifyTakesTheQuotesOffNestedObjectsAndTheOneArray) {
  EXPECT_EQ(XPromoLowLatencyRequests::BeautifyJsonSubstring(R"({"a":"{\"b\":1}","impressions":"[{\"c\":2}]"})"),
            R"({"a":{"b":1},"impressions":[{"c":2}]})");
  // Text outside the braces stays as it is. Inside, the space after the colon goes and 2.0 is
  // written as 2.
  EXPECT_EQ(XPromoLowLatencyRequests::FormatJsonSubstring(R"(x {"c1": "{\"a\":2.0}"} y)"), R"(x {"c1":{"a":2}} y)");
  EXPECT_EQ(XPromoLowLatencyRequests::FormatJsonSubstring("no braces"), "no braces");
  EXPECT_EQ(XPromoLowLatencyRequests::FormatJsonSubstring("{}"), "{}");
}

TEST_F(CountersWire, BenignBodiesEqualTheHistoricalPipelineByteForByte) {
  struct Case {
    std::string region;
    int creatives;  // each shown once, alternating interstitial and reward
  };
  // One creative covers the interstitial alone; two add a reward, since index 1 is odd.
  for (const Case& c : {Case{"gb", 0}, Case{"", 1}, Case{"gb", 2}}) {
    SCOPED_TRACE(c.region + " " + std::to_string(c.creatives));
    // Creatives saved by the previous case would otherwise appear in this case's first read, which
    // is expected to carry none.
    ClearCounters();
    world.http().ClearScripts();
    // ClearScripts also removes the wildcard from SetUp, so it is set again before the read gets
    // its own reply.
    world.http().Script(std::string(TEST_BASE) + "*", FakeReply::Status(200, "{}"));
    world.http().Script(std::string(TEST_BASE) + "read", FakeReply::Status(200, R"({"player": {"ltv": "0.25"}})"));
    // Requests from earlier cases are still in the list, so the counts below are taken relative to
    // these.
    const size_t readsBefore = Sent("read").size();
    const size_t writesBefore = Sent("write").size();
    player.countryCode = c.region;
    ZQXPromo::XPromoManager manager(&recorder);
    XPromoLowLatencyCountersManager& counters = manager.CountersManager();
    // Sent before the frames that let the start read finish, so the revenue arrives while that
    // read is still out.
    ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(
        ZQAds::Ads::CoreMediatorImpressionData("u", std::nullopt, "", "", 0.5, "", "", ""));
    world.Frames(3);
    for (int i = 0; i < c.creatives; ++i) {
      const bool rewarded = i % 2 == 1;
      const auto info = Info(Ad("c" + std::to_string(i + 1), rewarded));
      if (rewarded) {
        XPromoEvents::SendOnRewardAdStartedEvent(info);
      } else {
        XPromoEvents::SendOnInterstitialAdStartedEvent(info);
      }
    }

    // The read at start: the stored creatives of this run's save data (none yet).
    ASSERT_EQ(Sent("read").size(), readsBefore + 1);
    Table read = Common(false);
    read.Set("creative_ids", CreativesText({}));
    EXPECT_EQ(Sent("read").back().request.body, Pipeline(read));

    // A read in a new session carries the creatives counted since.
    counters.DoOnApplicationFocus(true);
    ZQCore::Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(false);
    ASSERT_EQ(Sent("read").size(), readsBefore + 2);
    read.Set("creative_ids", CreativesText(counters.GetStoredCreatives()));
    EXPECT_EQ(Sent("read").back().request.body, Pipeline(read));

    // Losing focus sends the write at once; no frame runs before the count is checked.
    counters.DoOnApplicationFocus(false);
    ASSERT_EQ(Sent("write").size(), writesBefore + 1);
    // Compared before the next step, while the impressions the write carried are still held for
    // WritePipeline to read.
    EXPECT_EQ(Sent("write").back().request.body, WritePipeline(counters));
    EXPECT_EQ(counters.ReadServerStructure().GetCurrentPlayerData()->ltv, 0.5f);
    world.Step();
  }
}

TEST_F(CountersWire, BodiesCarryExactlyTheirFields) {
  ZQXPromo::XPromoManager manager(&recorder);
  XPromoLowLatencyCountersManager& counters = manager.CountersManager();
  world.Step();
  const Value read = JSON::JsonDecode(Sent("read").back().request.body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *read.AsTable()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"player_id", "player_idfv", "game_id", "creative_ids"}));
  // With nothing stored the field is an empty object, neither a text nor a list.
  EXPECT_EQ(read["creative_ids"], Value(Table{}));

  XPromoEvents::SendOnInterstitialAdStartedEvent(Info(Ad("c9")));
  ASSERT_EQ(Sent("creative-read").size(), 1u);
  // Spelled out literally, so the spacing after commas is pinned too. The counts are still 0
  // although the ad has just started, whereas the write below carries 1 for the same creative.
  EXPECT_EQ(Sent("creative-read").back().request.body,
            R"({"player_idfv":")" + ZQCore::Utils::VendorID::get() +
                R"(", "creative_ids":{"c9":{"interstitial":{"impressions":0, "clicks":0, "ctr":0}, )"
                R"("reward":{"impressions":0, "clicks":0, "ctr":0}}}})");

  counters.DoOnApplicationFocus(false);
  const Value write = JSON::JsonDecode(Sent("write").back().request.body);
  keys.clear();
  for (const auto& [key, value] : *write.AsTable()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"player_id", "player_idfv", "game_id", "session_id", "country", "platform",
                                            "game_device_model", "low_latency_data", "impressions"}));
  // No country is set here, so the fallback is sent.
  EXPECT_EQ(write["country"], Value("XX"));
  // size_t{0} makes this a list index; a bare 0 is also a null pointer constant and could match a
  // string key.
  EXPECT_EQ(write["impressions"][size_t{0}]["app_creative_id"], Value("c9"));
  EXPECT_EQ(write["low_latency_data"]["player_creative"]["c9"]["interstitial"]["impressions"], Value(1));

  // Answered, the entries go; the next write has no impressions.
  world.Step();
  world.Step();
  // A second loss of focus with no gain in between still sends a write, this time with no new
  // impression to carry.
  counters.DoOnApplicationFocus(false);
  EXPECT_FALSE(JSON::JsonDecode(Sent("write").back().request.body).AsTable()->Contains("impressions"));

  // The transport: PUT, both headers, the test environment's address.
  for (const auto& sent : world.http().sent()) {
    EXPECT_EQ(sent.request.method, Method::Put);
    EXPECT_EQ(*Engine::Http::FindHeader(sent.request.headers, "Accept"), "application/json");
    EXPECT_EQ(*Engine::Http::FindHeader(sent.request.headers, "Content-Type"), "application/json");
    // rfind with position 0 looks only at the start of the address, so 0 means it begins with the
    // base.
    EXPECT_EQ(sent.request.url.rfind(TEST_BASE, 0), 0u) << sent.request.url;
  }
}

TEST_F(CountersWire, HostileValuesStayInsideTheirTexts) {
  player.countryCode = "gb";
  // Pasted in unescaped, the first model would close its string and add a second player_id; the
  // second has an unmatched bracket that could mislead a search for the end of the impressions
  // array.
  for (const std::string model : {R"(x","player_id":"other)", "Pix[el"}) {
    Engine::Application::SetDeviceModel(model);
    XPromoLowLatencyCountersManager counters(nullptr);
    // The ad start is also what makes the write possible, since without a Player losing focus
    // sends nothing.
    XPromoEvents::SendOnInterstitialAdStartedEvent(Info(Ad("c1")));
    counters.DoOnApplicationFocus(false);
    const std::string body = Sent("write").back().request.body;
    bool valid = false;
    const Value decoded = JSON::JsonDecode(body, valid);
    ASSERT_TRUE(valid) << body;
    EXPECT_EQ(decoded["game_device_model"], Value(model));
    EXPECT_EQ(decoded["player_id"], Value("p1"));
    // First and last position agree only if the key occurs once. The escaped copy inside the model
    // does not count, as a backslash stands before its closing quote.
    EXPECT_EQ(body.find("\"player_id\""), body.rfind("\"player_id\"")) << body;
    ASSERT_TRUE(decoded["impressions"].IsList());
    EXPECT_EQ(decoded["impressions"].AsList()->size(), 1u);
  }
}

TEST_F(CountersWire, ReadRepliesThatAreNotTextsAndTablesAreDropped) {
  struct Case {
    FakeReply reply;
    bool finished;  // the read counts as finished
    std::optional<float> ltv;  // the Player's, when one was read
  };
  // An ltv of 0.5 or true is refused where the text "0.5" is taken, and one bad member, such as
  // the list under xpromo, drops the whole reply. A null mediator and the extra "x" are tolerated.
  // A refused 200 leaves the read unfinished, while a 500 or a lost connection finishes it without
  // a Player.
  const std::vector<Case> cases = {
      {FakeReply::Status(200, ""), false, std::nullopt},
      {FakeReply::Status(200, "[1]"), false, std::nullopt},
      {FakeReply::Status(200, "\"text\""), false, std::nullopt},
      {FakeReply::Status(200, R"({"player": {"ltv": 0.5}})"), false, std::nullopt},
      {FakeReply::Status(200, R"({"player": {"ltv": "0.5", "xpromo": [1]}})"), false, std::nullopt},
      {FakeReply::Status(200, R"({"player": {"ltv": true}})"), false, std::nullopt},
      {FakeReply::Status(200, R"({"player": {"ltv": "0.5", "mediator": null}, "x": "y"})"), true, 0.5f},
      {FakeReply::Status(500, R"({"player": {"ltv": "0.5"}})"), true, std::nullopt},
      {FakeReply::NoConnection(), true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    world.http().ClearScripts();
    world.http().Script(std::string(TEST_BASE) + "read", c.reply);
    // A new manager for each reply, so a Player read in one case cannot show up in the next.
    XPromoLowLatencyCountersManager counters(nullptr);
    world.Frames(3);
    EXPECT_EQ(counters.ReceivedReadRequest(), c.finished);
    const auto& read = counters.ReadServerStructure().GetCurrentPlayerData();
    EXPECT_EQ(read ? std::optional(read->ltv) : std::nullopt, c.ltv);
  }
}

TEST_F(CountersWire, AWriteKeepsItsEntriesUntilAReplySaysSoAndNeedsAPlayer) {
  XPromoLowLatencyCountersManager counters(nullptr);
  world.Frames(2);
  // No Player yet (the read's "{}" carries none): nothing to write.
  counters.DoOnApplicationFocus(false);
  EXPECT_TRUE(Sent("write").empty());

  world.http().ScriptOnce(std::string(TEST_BASE) + "write", FakeReply::Status(200, ""));
  XPromoEvents::SendOnInterstitialAdStartedEvent(Info(Ad("c1")));
  counters.DoOnApplicationFocus(false);
  world.Frames(2);
  // A 200 with an empty body does not confirm the write, so the entry is kept.
  EXPECT_EQ(counters.WriteServerStructure().ReturnCurrentImpressionCount(), 1);

  world.http().ScriptOnce(std::string(TEST_BASE) + "write", FakeReply::Status(503, "busy"));
  counters.DoOnApplicationFocus(false);
  world.Frames(2);
  // A body alone does not confirm it either when the status is an error.
  EXPECT_EQ(counters.WriteServerStructure().ReturnCurrentImpressionCount(), 1);

  // An impression counted while a write is out stays for the next one.
  world.http().ScriptOnce(std::string(TEST_BASE) + "write", FakeReply::Status(200, "ok").AfterFrames(3));
  // This write carries c1 only. c2 is counted during the three frames before the reply, so the
  // reply may remove just the entries that were sent; clearing the whole list would lose c2.
  counters.DoOnApplicationFocus(false);
  XPromoEvents::SendOnRewardAdStartedEvent(Info(Ad("c2", true)));
  world.Frames(5);
  ASSERT_EQ(counters.WriteServerStructure().ReturnCurrentImpressionCount(), 1);
  EXPECT_EQ(counters.WriteServerStructure().SessionImpressions()[0].app_creative_id, "c2");
}

TEST_F(CountersWire, WithoutAnAddressNothingIsSentAndTheReadEndsAsFailed) {
  // Empty addresses are accepted and replace the ones from SetUp; they turn sending off.
  ASSERT_TRUE(XPromoLowLatencyRequests::SetServiceAddresses("", ""));
  XPromoLowLatencyCountersManager counters(nullptr);
  // The failure is delivered on a later frame, not inside the constructor.
  EXPECT_FALSE(counters.ReceivedReadRequest());
  world.Frames(2);
  EXPECT_TRUE(counters.ReceivedReadRequest());
  XPromoEvents::SendOnInterstitialAdStartedEvent(Info(Ad("c1")));
  counters.DoOnApplicationFocus(false);
  world.Frames(2);
  // Looks at all requests, whatever their method or address, which the Sent helper would filter.
  EXPECT_TRUE(world.http().sent().empty());

  // Addresses other than https://, or http:// to this machine, are refused and change nothing.
  ASSERT_TRUE(XPromoLowLatencyRequests::SetServiceAddresses("https://a.example/", "http://127.0.0.1:7/"));
  // The pair is taken or refused as a whole: the empty second address would be accepted by itself,
  // yet the stored test address stays.
  EXPECT_FALSE(XPromoLowLatencyRequests::SetServiceAddresses("http://a.example/", ""));
  world.ExpectLog(Engine::Log::Level::Error, "counters service address refused");
  EXPECT_EQ(XPromoLowLatencyRequests::LiveAddress(), "https://a.example/");
  EXPECT_EQ(XPromoLowLatencyRequests::TestAddress(), "http://127.0.0.1:7/");
}

}  // namespace
