// Provider waterfalls: the winner and runner-up by bid, and the auction's all-competitors JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsProviderWaterfallBase.h"
#include "common/FakeAdsProvider.h"
#include "common/TestWorld.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/Umbrella.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"

namespace {

using ZQAds::Ads::AdsProviderInterstitialWaterfall;
using ZQAds::Ads::AdsProviderWaterfallBase;
using ZQAds::Ads::CoreMediatorImpressionData;
using ZQAds::Testing::FakeAdsProvider;
using Document = ZQGameSettings::GameSettings::GameSettings;

// Sets fake providers with chosen bids against each other in real waterfalls, then checks who
// wins, which competitor data is written back to the winner, and how the auction JSON is
// assembled, capped and tidied. Providers are added in a deliberate order, because it settles ties
// and fixes the order of the JSON keys. The settings object hands out its document as it stands,
// null included, and reaches the waterfall through the umbrella only once a test sets a limit.
class RemoteSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<Document> GetGameSettings() override { return document; }
  std::shared_ptr<Document> document;
};

// The world is declared first, so it is built before the settings and the waterfall and destroyed
// after them.
class Waterfall : public ::testing::Test {
 protected:
  // A provider without a bid gets no interstitial record and so counts as not ready. The test is
  // for presence, so a bid of 0 would still create a record.
  std::shared_ptr<FakeAdsProvider> Provider(const std::string& name, std::optional<double> bid) {
    auto provider = std::make_shared<FakeAdsProvider>(name);
    if (bid) provider->interstitialRecord = provider->Record(bid);
    waterfall.AddProviderToTheWaterfall(provider);
    return provider;
  }
  // Provider names come from the current list size (P0, P1, ...), since the waterfall refuses a
  // repeated name. That lets tests repeat or blank the mediator name, which is what the JSON keys
  // use.
  std::shared_ptr<FakeAdsProvider> WithJson(const std::string& mediator, const std::string& json) {
    auto provider = std::make_shared<FakeAdsProvider>("P" + std::to_string(waterfall.GetListOfProviders().size()));
    provider->interstitialRecord = CoreMediatorImpressionData("id", {}, "", "", 0.1, json, mediator, "");
    waterfall.AddProviderToTheWaterfall(provider);
    return provider;
  }
  // Replaces the whole document and registers the settings, so call it before asking for the JSON
  // whose size it limits.
  void SetMaxCount(int64_t count) {
    settings.document = std::make_shared<Document>();
    settings.document->adSettings = std::make_shared<ZQGameSettings::GameSettings::AdSettings>();
    settings.document->adSettings->mediatorJsonMaxCount = count;
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
  }

  Engine::Testing::World world;
  RemoteSettings settings;
  AdsProviderInterstitialWaterfall waterfall;
};

// The second "A" is a different object, which shows that duplicates are found by name and not by
// pointer. Names are case-sensitive.
TEST_F(Waterfall, AddsEachNameOnceAndNoNull) {
  Provider("A", {});
  waterfall.AddProviderToTheWaterfall(std::make_shared<FakeAdsProvider>("A"));
  waterfall.AddProviderToTheWaterfall(nullptr);
  Provider("B", {});
  ASSERT_EQ(waterfall.GetListOfProviders().size(), 2u);
  EXPECT_TRUE(waterfall.IsProviderInTheWaterfall("B"));
  EXPECT_FALSE(waterfall.IsProviderInTheWaterfall("b"));
}

// A later provider must bid strictly more to take the lead. The loser's own competitor data stays
// unset.
TEST_F(Waterfall, EqualBidsKeepTheFirstAndNameTheOtherAsRunnerUp) {
  auto a = Provider("A", 0.5);
  auto b = Provider("B", 0.5);
  EXPECT_EQ(waterfall.GetWinningProviderToUse(), a);
  ASSERT_TRUE(a->interstitialCompetitor);
  EXPECT_EQ(a->interstitialCompetitor->CompetitorBestBid, 0.5);
  EXPECT_EQ(a->interstitialCompetitor->CompetitorName, "B");
  EXPECT_FALSE(b->interstitialCompetitor);
}

// The runner-up is found even though it was added after the winner. The JSON includes the winner,
// follows the order of adding and not of bids, and leaves out Idle, which has no record.
TEST_F(Waterfall, HigherBidWinsAndTheRestAreInTheAuctionJson) {
  auto a = Provider("A", 0.2);
  Provider("Idle", {});
  auto c = Provider("C", 0.7);
  auto b = Provider("B", 0.4);
  EXPECT_EQ(waterfall.GetWinningProviderToUse(), c);
  ASSERT_TRUE(c->interstitialCompetitor);
  EXPECT_EQ(c->interstitialCompetitor->CompetitorBestBid, 0.4);
  EXPECT_EQ(c->interstitialCompetitor->CompetitorName, "B");
  EXPECT_EQ(c->interstitialCompetitor->AllCompetitorsAuctionResultJson, R"({"A":{}, "C":{}, "B":{}})");
}

// Competitor data that is set but empty means a win without a rival; unset data means the provider
// did not win.
TEST_F(Waterfall, OnlyReadyProviderWinsWithoutACompetitor) {
  auto a = Provider("A", 0.3);
  Provider("B", {});
  EXPECT_EQ(waterfall.GetWinningProviderToUse(), a);
  ASSERT_TRUE(a->interstitialCompetitor);
  EXPECT_FALSE(a->interstitialCompetitor->CompetitorBestBid);
  EXPECT_EQ(a->interstitialCompetitor->CompetitorName, "");
}

// A lone provider is returned without a readiness check, whereas two idle ones give null.
TEST_F(Waterfall, SingleProviderWinsEvenWithNothingLoaded) {
  auto a = Provider("A", {});
  EXPECT_EQ(waterfall.GetWinningProviderToUse(), a);
  ASSERT_TRUE(a->interstitialCompetitor);
  EXPECT_FALSE(a->interstitialCompetitor->CompetitorBestBid);
  EXPECT_EQ(a->interstitialCompetitor->CompetitorName, "");
  EXPECT_FALSE(a->interstitialCompetitor->AllCompetitorsAuctionResultJson) << "no record, no representation";
}

TEST_F(Waterfall, NoneReadyGivesNullAndTouchesNoRecord) {
  EXPECT_EQ(waterfall.GetWinningProviderToUse(), nullptr) << "empty waterfall";
  auto a = Provider("A", {});
  auto b = Provider("B", {});
  EXPECT_EQ(waterfall.GetCurrentProviderInUse(), nullptr);
  EXPECT_FALSE(a->interstitialCompetitor);
  EXPECT_FALSE(b->interstitialCompetitor);
}

// One provider sits in all three waterfalls and wins each as the sole entry, so the competitor
// data is written even for banner and native, which have no record. Only the rewarded one has JSON
// to report.
TEST_F(Waterfall, EachFormatReadsAndWritesItsOwnRecords) {
  ZQAds::Ads::AdsProviderRewardedWaterfall rewarded;
  ZQAds::Ads::AdsProviderBannersWaterfall banners;
  ZQAds::Ads::AdsProviderNativeWaterfall natives;
  auto provider = std::make_shared<FakeAdsProvider>("A");
  provider->rewardRecord = provider->Record(0.1);
  rewarded.AddProviderToTheWaterfall(provider);
  banners.AddProviderToTheWaterfall(provider);
  natives.AddProviderToTheWaterfall(provider);
  rewarded.GetWinningProviderToUse();
  banners.GetWinningProviderToUse();
  natives.GetWinningProviderToUse();
  EXPECT_FALSE(provider->interstitialCompetitor);
  ASSERT_TRUE(provider->rewardCompetitor && provider->bannerCompetitor && provider->nativeCompetitor);
  EXPECT_EQ(provider->rewardCompetitor->AllCompetitorsAuctionResultJson, R"({"A":{}})");
  EXPECT_FALSE(provider->bannerCompetitor->AllCompetitorsAuctionResultJson);
  EXPECT_EQ(rewarded.GetWaterfallTypeNameForDebugLogs(), "Reward");
  EXPECT_EQ(natives.GetCoreImpressionData(nullptr), std::nullopt);
}

TEST_F(Waterfall, RepresentationIsEmbeddedAsAnObject) {
  WithJson("IronSource", R"({"revenue":0.1})");
  EXPECT_EQ(waterfall.GetAllCompetitorsJson(), R"({"IronSource":{"revenue":0.1}})");
}

// The counter rises once to make up a name and once more for the embedded record: 0 to 1 gives
// mediator1, then 2, then 3 gives mediator3.
TEST_F(Waterfall, NamelessRecordsCountTwiceEach) {
  WithJson("", R"({"n":1})");
  WithJson("", R"({"n":2})");
  EXPECT_EQ(waterfall.GetAllCompetitorsJson(), R"({"mediator1":{"n":1}, "mediator3":{"n":2}})");
}

// An empty representation is treated like a missing record, and with nothing to embed the result
// is unset, not "{}".
TEST_F(Waterfall, RecordsWithoutRepresentationGiveNull) {
  WithJson("A", "");
  Provider("B", {});
  EXPECT_EQ(waterfall.GetAllCompetitorsJson(), std::nullopt);
}

// Sizes keep adding up after the limit is crossed, so C fails although it is small. The key suffix
// is the number of embedded records plus one, and errors do not raise it: only A was embedded, so
// both keys end in 2.
TEST_F(Waterfall, PastTheLimitEveryLaterProviderBecomesAnError) {
  SetMaxCount(20);
  WithJson("A", R"({"a":"0123456"})");  // 15 characters
  WithJson("B", R"({"b":"01"})");       // 10: the total 25 crosses the limit
  WithJson("C", R"({"c":1})");          // 7: total 32
  EXPECT_EQ(waterfall.GetAllCompetitorsJson(),
            R"({"A":{"a":"0123456"}, "B2":{"Error":"Json Size Too Big, Size: 25 For B"}, )"
            R"("C2":{"Error":"Json Size Too Big, Size: 32 For C"}})");
}

// The first check has to come before SetMaxCount(), while no manager is registered. The later ones
// edit the same document in place, which shows that the limit is read afresh on each call.
TEST_F(Waterfall, LimitFallsBackTo4000WhenUnsetOrZero) {
  EXPECT_EQ(AdsProviderWaterfallBase::GetMediatorJsonMaxCount(), 4000) << "no settings manager";
  SetMaxCount(0);
  EXPECT_EQ(AdsProviderWaterfallBase::GetMediatorJsonMaxCount(), 4000);
  settings.document->adSettings->mediatorJsonMaxCount = 123;
  EXPECT_EQ(AdsProviderWaterfallBase::GetMediatorJsonMaxCount(), 123);
  settings.document->adSettings.reset();
  EXPECT_EQ(AdsProviderWaterfallBase::GetMediatorJsonMaxCount(), 4000);
}

// The second A replaces the value under the existing key, yet both sizes count (17 + 12 = 29) and
// both records count, hence the suffix 3 on C.
TEST_F(Waterfall, DuplicateMediatorNameKeepsTheLaterUnderOneKeyAndCountsBoth) {
  SetMaxCount(30);
  WithJson("A", R"({"first":1111111})");  // 17 characters
  WithJson("A", R"({"second":2})");       // 12: total 29, within the limit
  WithJson("C", R"({"c":1})");            // 7: total 36
  EXPECT_EQ(waterfall.GetAllCompetitorsJson(),
            R"({"A":{"second":2}, "C3":{"Error":"Json Size Too Big, Size: 36 For C"}})");
}

// Text outside the outermost braces is kept, and a quoted string that holds an object becomes that
// object, without its quotes and escapes. Parts that parse are written out compactly, so "b": 2
// loses its space; parts that do not parse stay as they were.
TEST(BeautifyJson, Cases) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"no braces", "no braces"},
      {R"(pre {"a":"{\"b\":1}"} post)", R"(pre {"a":{"b":1}} post)"},
      {"} backwards {", "} backwards {"},
      // Not JSON at the top: the inside is embedded on its own, piecewise.
      {R"({x {"b":1} y})", R"({x {"b":1} y})"},
      {R"({bad {"b": 2} text})", R"({bad {"b":2} text})"},
      {"{{{not json}}}", "{{{not json}}}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdsProviderWaterfallBase::BeautifyJsonSubstring(c.input), c.expected) << c.input;
  }
}

// The megabyte string has no escapes or spaces to remove, so its size must not change. The 3000
// nested braces would cost a stack frame per level if handled recursively; as the "x" inside is
// not JSON, they must come back unchanged.
TEST(BeautifyJson, LargeAndDeepTextsGoThroughWithoutRecursion) {
  std::string big = R"({"IronSource":")";
  big.append(1 << 20, 'x');
  big += R"("})";
  const std::string out = AdsProviderWaterfallBase::BeautifyJsonSubstring(big);
  EXPECT_EQ(out.size(), big.size());

  std::string deep(3000, '{');
  deep += "x";
  deep.append(3000, '}');
  EXPECT_EQ(AdsProviderWaterfallBase::BeautifyJsonSubstring(deep), deep);
}

}  // namespace
