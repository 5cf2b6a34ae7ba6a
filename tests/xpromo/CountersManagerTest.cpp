// The counters manager: what each ad event counts, when creative-reads, reads, writes and predictions
// go out, and the replies that arrive in either order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CountersFixture.h"
#include "ads/AdEvents.h"
#include "ads/AdsProviderBase.h"
#include "ads/CoreMediatorImpressionData.h"
#include "core/events/CoreEvents.h"
#include "core/savedata/JsonUtility.h"
#include "core/utils/JSON.h"
#include "engine/HttpFake.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoLowLatencyRequests.h"
#include "xpromo/XPromoManager.h"

namespace {

using CountersTest::Ad;
using CountersTest::Info;
using Engine::Http::FakeReply;
using Engine::Http::Method;
using ZQAds::Ads::AdsProviderBase;
using ZQAds::Ads::CoreAdImpressionData;
using ZQCore::Json::Value;
using ZQXPromo::XPromoEvents;
using ZQXPromo::XPromoManager;

// Drives the counters manager only through the static ad events, the application focus calls and
// scripted HTTP replies, and reads the result in three places: the mirror of the player, the write
// structure's record and session entries, and the requests that went out. Reads, creative-reads
// and writes go over the fake HTTP layer, while predictions are queued on the recorder. Replies
// are timed by running world frames, which is how a test decides what arrives first.
constexpr const char* BASE = "https://counters.example:743/";

CoreAdImpressionData Mediated() { return CoreAdImpressionData("id", std::nullopt, "menu", 0.5f); }

class CountersManager : public CountersTest::Fixture {
 protected:
  // The base set-up comes first because it installs the recorder, the player and the save data;
  // the addresses and replies must be in place before a test builds its manager.
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(ZQXPromo::XPromoLowLatencyRequests::SetServiceAddresses(BASE, BASE));
    // The wildcard answers each path that has no script of its own with an empty object, so writes
    // and creative-reads succeed without bringing any counts.
    world.http().Script(std::string(BASE) + "*", FakeReply::Status(200, "{}"));
    ReadAnswers(FakeReply::Status(200, R"({"player": {"ltv": "1.5"}})"));
  }

  // Call this before the manager is built, so that its first read meets the new answer.
  void ReadAnswers(FakeReply reply) { world.http().Script(std::string(BASE) + "read", std::move(reply)); }

  // Counts PUTs to exactly this address since the test began, so "read" does not include
  // "creative-read", and expectations state running totals, not differences.
  size_t SentTo(const std::string& path) {
    return world.http().SentMatching(Engine::Http::FakeMatch(Method::Put, std::string(BASE) + path)).size();
  }
  // back() needs at least one match; the pause test therefore asserts the count before it reads
  // the body.
  std::string LastBody(const std::string& path) {
    return world.http().SentMatching(Engine::Http::FakeMatch(Method::Put, std::string(BASE) + path)).back().request.body;
  }

  // The ad units of the predictions queued so far.
  std::vector<std::string> PredictedUnits() {
    std::vector<std::string> units;
    for (const auto& queued : recorder.queued) {
      // The recorder queues requests for other endpoints too, so only the predictions are picked,
      // in the order they were queued.
      if (queued.request.endpoint != "xpromo/predict") continue;
      units.push_back(*queued.request.requestData.args.Find("ad_unit")->AsText());
    }
    return units;
  }

  // The reference points into the manager's own store, so it must not outlive the manager.
  const ZQXPromo::LowLatencyCounters::Impression& Scope(XPromoManager& manager) {
    return manager.CountersManager().WriteServerStructure().ScopeCounters().Record();
  }
};

TEST_F(CountersManager, OneClickCountsPerImpressionOfEachKind) {
  XPromoManager manager(&recorder);
  // A start allows one counted click for its kind: of the three clicks below one counts, and after
  // the second start one of two, which makes 2.
  AdsProviderBase::OnInterstitialAdStartedEvent.Send(Mediated());
  for (int i = 0; i < 3; ++i) AdsProviderBase::OnInterstitialAdClickedEvent.Send("menu");
  // A click of another kind has its own flag.
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Send("menu");
  const auto& player = manager.CountersManager().ReadServerStructure().GetCurrentPlayerData();
  EXPECT_EQ(player->mediator.interstitial.clicks, 1);
  EXPECT_EQ(player->mediator.reward.clicks, 1);
  // Each event feeds two stores, the Player in the mirror and the scope record, so both are
  // checked.
  EXPECT_EQ(Scope(manager).previous_mopub_interstitial_clicks_game, 1);
  AdsProviderBase::OnInterstitialAdStartedEvent.Send(Mediated());
  AdsProviderBase::OnInterstitialAdClickedEvent.Send("menu");
  AdsProviderBase::OnInterstitialAdClickedEvent.Send("menu");
  EXPECT_EQ(player->mediator.interstitial.clicks, 2);
  EXPECT_EQ(player->mediator.interstitial.impressions, 2);
  EXPECT_EQ(Scope(manager).previous_mopub_interstitial_impressions_session, 2);

  // The same for the network's own ads; the session entry is marked once.
  const auto info = Info(Ad("c1"));
  XPromoEvents::SendOnInterstitialAdStartedEvent(info);
  // Info() left the unit empty; handling the start fills it in on the shared info object, by the
  // kind of event that was sent.
  EXPECT_EQ(info->adUnitType, "interstitial");
  XPromoEvents::SendOnInterstitialAdClickedEvent(info);
  XPromoEvents::SendOnInterstitialAdClickedEvent(info);
  EXPECT_EQ(Scope(manager).previous_pellar_interstitial_clicks_game, 1);
  EXPECT_EQ(player->xpromo.interstitial.clicks, 1);
  EXPECT_EQ(manager.CountersManager().ReadServerStructure().PlayerCreatives().at("c1").interstitial.clicks, 1);
  EXPECT_TRUE(manager.CountersManager().WriteServerStructure().SessionImpressions().back().clicked);
}

TEST_F(CountersManager, OnlyACreativesFirstImpressionOnTheDeviceAsksForItsCounters) {
  // The service keys the counts by creative id and sends them as text, here "7".
  world.http().Script(std::string(BASE) + "creative-read",
                      FakeReply::Status(200, R"({"player_creative": {"c1": {"reward": {"impressions": "7"}}}})"));
  XPromoManager manager(&recorder);
  world.Frames(3);
  XPromoEvents::SendOnRewardAdStartedEvent(Info(Ad("c1", true)));
  XPromoEvents::SendOnRewardAdStartedEvent(Info(Ad("c1", true)));
  EXPECT_EQ(SentTo("creative-read"), 1u);
  // The ids travel as the keys of a table, so the first entry's key is the creative.
  EXPECT_EQ(JSON::JsonDecode(LastBody("creative-read"))["creative_ids"].AsTable()->EntryAt(0).first, "c1");
  world.Frames(3);
  // The service's counts add to the two counted here.
  EXPECT_EQ(manager.CountersManager().ReadServerStructure().PlayerCreatives().at("c1").reward.impressions, 9);
  XPromoEvents::SendOnRewardAdStartedEvent(Info(Ad("c2", true)));
  EXPECT_EQ(SentTo("creative-read"), 2u);
}

// Whichever of the two arrives last triggers the single first prediction, and it decides the ad
// unit: "reward" for the read, "interstitial" for the campaigns.
TEST_F(CountersManager, TheFirstPredictionWaitsForTheReadAndTheCampaigns) {
  {
    SCOPED_TRACE("campaigns first: the read's arrival asks for a reward prediction");
    ReadAnswers(FakeReply::Status(200, R"({"player": {"ltv": "1"}})").AfterFrames(4));
    XPromoManager manager(&recorder);
    AdsProviderBase::OnInterstitialAdLoadEvent.Send();
    manager.GetXPromoFromServerSuccess(nullptr);
    EXPECT_TRUE(PredictedUnits().empty());
    // Six frames pass the four that hold the read back; the earlier load and the campaigns
    // together still lead to one prediction.
    world.Frames(6);
    EXPECT_EQ(PredictedUnits(), std::vector<std::string>{"reward"});
    // Loads while it is in flight trigger nothing more.
    AdsProviderBase::OnRewardedAdLoadEvent.Send();
    AdsProviderBase::OnInterstitialAdLoadEvent.Send();
    EXPECT_EQ(PredictedUnits().size(), 1u);
    // After each cross-promotion impression a new one, once the last has ended.
    recorder.queued.back().finished(nullptr);
    XPromoEvents::SendOnRewardAdStartedEvent(Info(Ad("c1", true)));
    EXPECT_EQ(PredictedUnits(), (std::vector<std::string>{"reward", "reward"}));
  }
  // The recorder outlives the first manager, so its units would otherwise show up in the second
  // block.
  recorder.queued.clear();
  {
    SCOPED_TRACE("the read first: the campaigns ask for an interstitial prediction");
    ReadAnswers(FakeReply::Status(200, R"({"player": {"ltv": "1"}})"));
    XPromoManager manager(&recorder);
    world.Frames(3);
    EXPECT_TRUE(PredictedUnits().empty());
    manager.GetXPromoFromServerSuccess(nullptr);
    world.Frames(3);
    EXPECT_EQ(PredictedUnits(), std::vector<std::string>{"interstitial"});
  }
}

TEST_F(CountersManager, ReadAndCreativeReadInFlightEachAnswerTheirOwnHandler) {
  for (const bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "the read answers first" : "the creative-read answers first");
    // This also drops the scripts from SetUp, so the wildcard has to be set again before the two
    // delayed answers.
    world.http().ClearScripts();
    world.http().Script(std::string(BASE) + "*", FakeReply::Status(200, "{}"));
    ReadAnswers(FakeReply::Status(200, R"({"player": {"ltv": "1"}})").AfterFrames(readFirst ? 2 : 6));
    world.http().Script(std::string(BASE) + "creative-read",
                        FakeReply::Status(200, R"({"player_creative": {"n1": {}}})").AfterFrames(readFirst ? 6 : 2));
    recorder.queued.clear();
    // Without this, "n1" would already be counted on the device in the second pass, and its start
    // would send no creative-read.
    ClearCounters();
    XPromoManager manager(&recorder);
    manager.GetXPromoFromServerSuccess(nullptr);
    XPromoEvents::SendOnInterstitialAdStartedEvent(Info(Ad("n1")));
    // Eight frames cover both delays, 2 and 6, in either pass.
    world.Frames(8);
    EXPECT_TRUE(manager.CountersManager().ReceivedReadRequest());
    // The read's arrival took up the triggers seen before it.
    EXPECT_EQ(PredictedUnits(), std::vector<std::string>{"reward"});
    // When the creative reply comes first it can only make a Player of zeros; the read then
    // replaces it, so the value is 1 in both orders.
    EXPECT_EQ(manager.CountersManager().ReadServerStructure().GetCurrentPlayerData()->ltv, 1.0f);
  }
}

TEST_F(CountersManager, APauseWritesThePlayerWithTheLifetimeValueOfThatMoment) {
  // Before any reply or count there is nothing to write.
  ReadAnswers(FakeReply::Status(200, "{}").AfterFrames(5));
  // No frames run in this test, so the read held back for five frames never supplies a Player.
  XPromoManager manager(&recorder);
  manager.DoOnApplicationFocus(false);
  EXPECT_EQ(SentTo("write"), 0u);

  // This count creates the Player that makes a write possible, and the revenue event after it
  // raises the lifetime value from nothing to 0.75.
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Send(Mediated());
  ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(
      ZQAds::Ads::CoreMediatorImpressionData("u", std::nullopt, "", "", 0.75, "", "", ""));
  manager.DoOnApplicationFocus(false);
  ASSERT_EQ(SentTo("write"), 1u);
  const Value body = JSON::JsonDecode(LastBody("write"));
  // The write carries numbers, whereas the read replies scripted here carry their values as text.
  EXPECT_EQ(body["low_latency_data"]["player"]["ltv"], Value(0.75f));
  EXPECT_EQ(body["low_latency_data"]["player"]["mediator"]["reward"]["impressions"], Value(1));
}

TEST_F(CountersManager, AResumeChecksTheSessionAtItsLowPriorityPauseEvent) {
  XPromoManager manager(&recorder);
  world.Frames(3);
  ASSERT_EQ(SentTo("read"), 1u);

  // Without a session id every resume reads; nothing happens before the event.
  manager.DoOnApplicationFocus(true);
  EXPECT_EQ(SentTo("read"), 1u);
  // The argument is the pause state, so false means a resume. The focus call only arms the check;
  // this event performs it and disarms it, so the reads go 1, 1, 2, 2.
  ZQCore::Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(false);
  EXPECT_EQ(SentTo("read"), 2u);
  // The event without a resume before it does nothing.
  ZQCore::Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(false);
  EXPECT_EQ(SentTo("read"), 2u);
}

}  // namespace
