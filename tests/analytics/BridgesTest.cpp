// The crash-reporter, analytics-SDK and social-SDK bridges: set-up after the player and the
// dependency check, the state keys, the ad and level lines, paid impressions, watched-ad milestones
// across restarts and app activations.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdsProviderBase.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/FacebookManager.h"
#include "analytics/FirebaseAdsTracker.h"
#include "analytics/FirebaseManager.h"
#include "core/UmbrellaFakes.h"
#include "core/savedata/Buckets.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/CrashReporter.h"
#include "engine/GameObject.h"
#include "engine/SocialSdk.h"
#include "engine/Time.h"
#include "frontend/GameCoreEvents.h"
#include "server/Player.h"
#include "server/ServerEvents.h"
#include "xpromo/XPromoEvents.h"

namespace {

using ZQAds::Ads::AdsProviderBase;
using ZQCore::Firebase::FirebaseManager;
using ZQXPromo::XPromoEvents;
namespace Sdk = Engine::CrashReporter;

// Drives the three bridges against fake SDKs and reads back what those SDKs recorded: log lines,
// key writes, analytics events and activations. A test sends a game event, steps the simulated
// world so that queued work reaches the main thread, and then compares the record. The
// crash-reporter set-up needs a player first, then a passing dependency check, then a frame.
// SetUpBridge goes through that sequence for the tests that start from a ready bridge, while
// others hold or fail the check to stop part-way. The two lifetime-sensitive tests at the end
// build their own worlds instead of using the fixture.
std::shared_ptr<ZQServer::Requests::Player> Player(const std::string& id) {
  auto player = std::make_shared<ZQServer::Requests::Player>();
  player->objectID = id;
  return player;
}

ZQAds::Ads::CoreAdImpressionData Opened() { return {"imp-1", std::nullopt, "location", 0.01f}; }

// Keeps write order and repeats, so a comparison also shows a key written twice or out of turn.
std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (const auto& [key, value] : Sdk::KeyWrites()) names.push_back(key);
  return names;
}

// Turns the recorded events into text, so that name, parameters and their order are compared in
// one go.
std::vector<std::string> EventLines() {
  std::vector<std::string> lines;
  for (const auto& event : Sdk::Events()) lines.push_back(Sdk::Describe(event));
  return lines;
}

// Owns the crash-reporter bridge on top of the shared analytics fixture, and builds it without a
// player so that a test decides when the set-up starts.
class Bridges : public AnalyticsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Sdk::SetDependencyStatus(Sdk::DependencyStatus::Available);
    // Has to come before the bridge is built: the first test expects the target frame rate to be
    // 90 before any player has arrived.
    Engine::Application::SetScreenRefreshRate(90);
    bridge.emplace();
  }
  void TearDown() override {
    // The bridge goes before the fixture it was built on. Resetting an optional that a test has
    // already emptied does nothing.
    bridge.reset();
    Fixture::TearDown();
  }

  // The player arrives and the check passes: the set-up has run on the main thread.
  void SetUpBridge() {
    ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p7"));
    // The check is answered on a worker thread in real time, so simulated frames alone may run out
    // before it. 20000 turns of 250 microseconds allow at least 5 seconds before giving up.
    for (int i = 0; i < 20000 && !FirebaseManager::IsInitialised(); ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(250));  // the worker's turn
      world().Step();
    }
    // A fatal assertion leaves just this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(FirebaseManager::IsInitialised());
  }

  // Optional so that a test can destroy the bridge half-way and look at what still happens without
  // it.
  std::optional<FirebaseManager> bridge;
};

TEST_F(Bridges, NothingIsWrittenBeforeThePlayerThenTheSetUpRunsOnTheMainThread) {
  EXPECT_EQ(Engine::Application::targetFrameRate(), 90);
  FirebaseManager::LogMessage("early");
  FirebaseManager::LogException(std::runtime_error("early"));
  // Pausing and resuming this early must leave no trace: the exact key list further down would
  // otherwise have extra entries.
  bridge->DoOnApplicationPause(true);
  bridge->DoOnApplicationPause(false);
  // The null player must not use up the listener either, since the next player still triggers the
  // check.
  ZQServer::Events::ServerEvents::SendGotPlayerEvent(nullptr);
  EXPECT_EQ(Sdk::checksRequested(), 0) << "a null player is ignored";

  // With the answer held back, the second player arrives while the first one's check is still
  // open.
  Sdk::HoldChecks(true);
  ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p7"));
  ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p8"));
  EXPECT_EQ(Sdk::checksRequested(), 1) << "the listener goes with the first player";
  Sdk::ReleaseChecks();
  // The worker hands the set-up over; it runs at the next frame's dispatch, not on the worker.
  for (int i = 0; i < 20000 && ZQCore::Utils::ActionsDispatcher::PendingCount() == 0; ++i) {
    // Waits without stepping the world, so the handed-over set-up stays in the queue where it can
    // be counted.
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  ASSERT_EQ(ZQCore::Utils::ActionsDispatcher::PendingCount(), 1u);
  EXPECT_FALSE(FirebaseManager::IsInitialised());
  world().Step();
  ASSERT_TRUE(FirebaseManager::IsInitialised());

  // What was logged before the set-up is dropped, not kept and sent later.
  EXPECT_TRUE(Sdk::Lines().empty());
  EXPECT_TRUE(Sdk::Exceptions().empty());
  EXPECT_EQ(Sdk::collectionEnabled(), std::optional(true));
  // The id is that of the first player, p7, although p8 arrived before the check was answered.
  EXPECT_EQ(Sdk::userId(), "p7");
  EXPECT_EQ(KeyNames(), (std::vector<std::string>{"time_since_start_up", "current_ad_type", "app_in_background",
                                                  "device_id", "app_session_id", "game_session_id", "level", "stage",
                                                  "waterfall_status"}));
  EXPECT_EQ(Sdk::CustomKey("current_ad_type"), "None");
  EXPECT_EQ(Sdk::CustomKey("device_id"), ZQCore::Utils::VendorID::get());
  EXPECT_EQ(Sdk::CustomKey("waterfall_status"), "{}") << "without the ads manager, an empty table";
  FirebaseManager::LogMessage("later");
  EXPECT_EQ(Sdk::Lines(), std::vector<std::string>{"later"});
}

TEST_F(Bridges, KeysFollowFocusLevelAndWaterfallAndTheTimeKeyEverySecond) {
  progress.level = 3;
  progress.stage = 2;
  auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<CoreTest::FakeAdsManager>();
  CoreTest::FakeAdsProvider silent("silent", std::nullopt);
  ads->providers = {&silent};
  ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
  ASSERT_NO_FATAL_FAILURE(SetUpBridge());
  // One fewer than the nine keys of a set-up without an ads manager: there the empty table is
  // written, here the key is skipped.
  EXPECT_EQ(Sdk::KeyWrites().size(), 8u) << "no provider reports a status: no waterfall key";
  EXPECT_EQ(Sdk::CustomKey("level"), "3");
  EXPECT_EQ(Sdk::CustomKey("stage"), "2");

  CoreTest::FakeAdsProvider mediation("mediation", ZQCore::Json::Table{{"state", "ready"}});
  // The silent provider stays in the list to show that it is left out of the table while its
  // neighbour is reported.
  ads->providers = {&silent, &mediation};
  bridge->DoOnApplicationPause(true);
  EXPECT_EQ(Sdk::CustomKey("app_in_background"), "True");
  EXPECT_EQ(Sdk::CustomKey("waterfall_status"), R"({"mediation":{"state":"ready"}})");
  bridge->DoOnApplicationPause(false);
  EXPECT_EQ(Sdk::CustomKey("app_in_background"), "False");

  auto timeWrites = [] {
    int count = 0;
    // Adds 1 for a matching key and 0 otherwise, as the comparison converts to int.
    for (const auto& [key, value] : Sdk::KeyWrites()) count += key == "time_since_start_up";
    return count;
  };
  const int before = timeWrites();
  // Three seconds in steps of 0.25 are twelve frames but give three writes, so the key follows
  // time and not frames.
  world().RunFor(3, 0.25);
  EXPECT_EQ(timeWrites(), before + 3);
  const float now = static_cast<float>(Engine::Time::realtimeSinceStartupAsDouble());
  // Holds because the last write falls on the last frame of the run, when the clock reads the
  // same.
  EXPECT_FLOAT_EQ(std::stof(*Sdk::CustomKey("time_since_start_up")), now);
}

TEST_F(Bridges, AFailingCheckKeepsEverythingOffForTheRun) {
  Sdk::SetDependencyStatus(Sdk::DependencyStatus::Missing);
  ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p7"));
  world().Frames(20);
  // A second player after the failure must not start another check, hence the count of 1 below.
  ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p7"));
  world().Frames(20);
  EXPECT_EQ(Sdk::checksRequested(), 1);
  EXPECT_FALSE(FirebaseManager::IsInitialised());
  FirebaseManager::LogMessage("dropped");
  AdsProviderBase::OnInterstitialAdStartedEvent.Send(Opened());
  EXPECT_TRUE(Sdk::Lines().empty());
  EXPECT_TRUE(Sdk::KeyWrites().empty());
  // No value at all, as opposed to false: collection was not even switched off explicitly.
  EXPECT_EQ(Sdk::collectionEnabled(), std::nullopt);
}

TEST_F(Bridges, AdAndLevelEventsSetTheAdTypeAndLogTheirLine) {
  ASSERT_NO_FATAL_FAILURE(SetUpBridge());
  const XPromoEvents::Info info;
  // One event to send, with the ad type key and the log line expected after it.
  struct Case {
    std::function<void()> send;
    const char* adType;
    const char* line;
  };
  const Case cases[] = {
      {[] { AdsProviderBase::OnInterstitialAdStartedEvent.Send(Opened()); }, "Interstitial", "Interstitial Ad started."},
      {[] { AdsProviderBase::OnInterstitialAdFinishedEvent.Send(std::nullopt); }, "None",
       "Interstitial ad finished for Ad unit "},
      {[] { AdsProviderBase::OnInterstitialAdFinishedEvent.Send("unit-3"); }, "None",
       "Interstitial ad finished for Ad unit unit-3"},
      {[] { AdsProviderBase::OnRewardedVideoAdStartedEvent.Send(Opened()); }, "Reward", "Rewarded video ad started."},
      {[] { AdsProviderBase::OnRewardedVideoAdRewardedEvent.Send(); }, "None", "Rewarded video ad finished"},
      {[&] { XPromoEvents::SendOnInterstitialAdStartedEvent(info); }, "XPromo Interstitial",
       "XPromo Interstitial Ad started."},
      {[&] { XPromoEvents::SendOnInterstitialAdFinishedEvent(info); }, "None", "XPromo Interstitial ad finished"},
      {[&] { XPromoEvents::SendOnRewardAdStartedEvent(info); }, "XPromo Reward", "XPromo Rewarded video ad started."},
      {[&] { XPromoEvents::SendOnRewardAdRewardedEvent(info); }, "None", "XPromo Rewarded video ad finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Puts in a marker value first. Several cases expect "None", which could otherwise be left
    // over from the case before.
    bridge->SetAdStatus("before");
    c.send();
    EXPECT_EQ(Sdk::CustomKey("current_ad_type"), c.adType);
    ASSERT_FALSE(Sdk::Lines().empty());
    EXPECT_EQ(Sdk::Lines().back(), c.line);
  }

  // The progress already stands at the next level when the event is sent, so the line names 7 - 1
  // = 6 while the key holds 7.
  progress.level = 7;
  const size_t writes = Sdk::KeyWrites().size();
  ZQGameCore::GameCoreEvents::SendLevelCompletedEvent();
  EXPECT_EQ(Sdk::Lines().back(), "User completed level 6");
  EXPECT_GT(Sdk::KeyWrites().size(), writes);
  EXPECT_EQ(Sdk::CustomKey("level"), "7");
}

TEST_F(Bridges, EachPaidImpressionAfterSetUpReachesTheAnalyticsSdk) {
  ZQAds::Ads::CoreMediatorImpressionData paid("imp-1", ZQAds::Ads::AdFormat::REWARD, "REWARDED", "rewarded_video",
                                              0.002, "{}", "Mopwell", "Brightline");
  ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(paid);
  EXPECT_TRUE(Sdk::Events().empty()) << "the forwarder listens from the set-up on";

  ASSERT_NO_FATAL_FAILURE(SetUpBridge());
  ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(paid);
  // A payment without revenue is still forwarded, with a value of 0.
  paid.Revenue.reset();
  ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(paid);
  EXPECT_EQ(EventLines(),
            (std::vector<std::string>{
                "ad_impression {ad_platform=Mopwell,ad_source=Brightline,ad_unit_name=imp-1,ad_format=REWARDED,"
                "value=0.002,currency=USD}",
                "ad_impression {ad_platform=Mopwell,ad_source=Brightline,ad_unit_name=imp-1,ad_format=REWARDED,"
                "value=0,currency=USD}"}));

  bridge.reset();
  ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(paid);
  EXPECT_EQ(Sdk::Events().size(), 2u) << "the forwarder goes with the bridge";
}

TEST_F(Bridges, EveryFifthWatchedAdSendsItsMilestoneAndTheCountSurvivesARestart) {
  bridge.reset();  // the milestones need no crash reporting
  // Seven ads pass one milestone, the fifth, and leave 7 in the save data.
  for (int i = 0; i < 7; ++i) ZQCore::Firebase::FirebaseAdsTracker::FirebaseAdWatchedEvent();
  EXPECT_EQ(EventLines(), std::vector<std::string>{"ads_watched_5"});
  RestartProcess();
  // The count in memory starts at 0 again and picks up the saved 7 with the next watched ad.
  EXPECT_EQ(ZQCore::Firebase::FirebaseAdsTracker::count(), 0);
  EXPECT_TRUE(Sdk::Events().empty());
  // These nine take the count from 8 to 16, passing 10 and 15. Counting from 0 would have sent
  // ads_watched_5 again.
  for (int i = 0; i < 9; ++i) ZQCore::Firebase::FirebaseAdsTracker::FirebaseAdWatchedEvent();
  EXPECT_EQ(EventLines(), (std::vector<std::string>{"ads_watched_10", "ads_watched_15"}));
  EXPECT_EQ(ZQCore::Firebase::FirebaseAdsTracker::count(), 16);
  EXPECT_EQ(saveData().GetInt(ZQCore::SaveData::BucketAds::CUSTOM_FIREBASE_AD, 0), 16);
}

// The check still pending when the bridge goes, then when the world goes: nothing runs, nothing leaks.
TEST(BridgesLifetime, ACheckOutlivedByItsBridgeOrItsWorldIsDropped) {
  {
    // Declared before the bridge, so at the end of the block the bridge is destroyed first and the
    // world after it.
    Engine::Testing::World world;
    Sdk::SetDependencyStatus(Sdk::DependencyStatus::Available);
    Sdk::HoldChecks(true);
    std::optional<FirebaseManager> bridge;
    bridge.emplace();
    ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p1"));
    bridge.reset();
    Sdk::ReleaseChecks();
    // Gives the released answer time to arrive, with no bridge left to receive it.
    world.Frames(50);
    EXPECT_FALSE(FirebaseManager::IsInitialised());

    bridge.emplace();
    ZQServer::Events::ServerEvents::SendGotPlayerEvent(Player("p2"));
    // Just the second check is held, as the first was released. It is still open when the block
    // ends.
    EXPECT_EQ(Sdk::heldChecks(), 1u);
  }
  Engine::Testing::World next;
  EXPECT_EQ(Sdk::heldChecks(), 0u);
  EXPECT_EQ(Sdk::checksRequested(), 0);
  EXPECT_FALSE(FirebaseManager::IsInitialised());
}

// Success gives 3 activations: one when the initialisation completes and one for each of the two
// later resumes. The resume before completion and the pause add none, and a failed initialisation
// leaves the count at 0.
TEST(SocialBridge, ReportsActivationOnceInitialisedAndOnEveryResume) {
  struct Case {
    bool succeeds;
    int activations;
  };
  for (const Case& c : {Case{true, 3}, Case{false, 0}}) {
    SCOPED_TRACE(c.succeeds);
    Engine::Testing::World world;
    Engine::SocialSdk::SetInitOutcome(c.succeeds, 0.5);
    ZQCore::Facebook::FacebookManager bridge;
    bridge.InitialiseFacebook();  // start-up's call after construction
    bridge.DoOnApplicationPause(false);
    EXPECT_EQ(Engine::SocialSdk::activations(), 0) << "not initialised yet";
    // Runs past the initialisation, whose outcome was set up with 0.5.
    world.RunFor(1);
    bridge.DoOnApplicationPause(true);
    bridge.DoOnApplicationPause(false);
    bridge.DoOnApplicationPause(false);
    EXPECT_EQ(Engine::SocialSdk::activations(), c.activations);
  }
}

}  // namespace
