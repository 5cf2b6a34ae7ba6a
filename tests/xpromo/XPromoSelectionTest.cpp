// The cross-promotion manager's preselection and selection (the testing draw, the ML preselection
// from predictions, the choice between the lanes, the creative downloads that prepare a display
// driver, what a failed creative drops), then its bid gate, show and outcomes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "analytics/AdSchemas.h"
#include "analytics/AnalyticParameterTypes.h"
#include "analytics/CrossPromoAttributionInfo.h"
#include "common/FakeAdsProvider.h"
#include "common/ScriptedRandom.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/JSON.h"
#include "core/interface/CoreUIInterface.h"
#include "core/savedata/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoImageState.h"
#include "settings/GameSettings.h"
#include "xpromo/DisplayDriverManager.h"
#include "xpromo/XPromoFixture.h"
#include "xpromo/XPromoManager.h"

namespace {

using ZQServer::Requests::XPromoCreative;
using ZQServer::Requests::XPromoPredict;
using ZQServer::Requests::XPromoStruct;
using ZQXPromo::XPromoAd;
using ZQXPromo::XPromoLaneType;
using ZQXPromo::XPromoManager;
using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;
using XPromoTest::Camp;
using XPromoTest::Creative;
using XPromoTest::Entry;
using XPromoTest::FakeWebResources;
using XPromoTest::Prediction;
using XPromoTest::Read;

// A canvas for shown creatives, save data for the impression count, and a recording cache.
class XPromoSelectionTest : public ::testing::Test {
 protected:
  // The settings, save data, canvas and web cache are put in place before the manager is created.
  // The settings document starts with default values, and tests change it through Settings() while
  // the manager lives, so a value set later takes effect in the next call that reads it.
  void SetUp() override {
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
    saveData.Initialise(nullptr);
    Engine::Application::SetScreenSize(1080, 1920);
    auto* canvas = Engine::GameObject::Create("QuorvoCanvas");
    ui = Engine::GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    ui->m_canvas = canvas;
    coreUI.Initialise(ui);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, &coreUI, nullptr, &web,
                                             nullptr, nullptr);
    remote.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    remote.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    manager = std::make_unique<XPromoManager>(nullptr);
  }
  // The manager goes first, while the save data, UI and cache that the umbrellas point to still
  // exist.
  void TearDown() override { manager.reset(); }

  ZQGameSettings::GameSettings::XPromoSettings& Settings() { return *remote.document->xPromoSettings; }

  // Feeds the manager as a server reply would: the campaigns become JSON text, joined by commas,
  // and are parsed into the struct, while the creatives are passed as objects. It can be called
  // again on the same manager, as the tests that loop over cases do.
  void Fill(const std::vector<Camp>& camps, const std::vector<std::shared_ptr<XPromoCreative>>& creatives,
            float ltv = 0) {
    std::string list;
    for (const auto& c : camps) list += (list.empty() ? "" : ",") + Entry(c);
    manager->InitializeXPromoAds(Read<XPromoStruct>(R"({"object_id": "xs", "object_type": "xpromo_struct", "current_ltv": )" +
                                                    std::to_string(ltv) + R"(, "ordered_campaigns": [)" + list + "]}"),
                                 creatives);
  }

  // An empty slot reads as null, so tests can compare it directly with an ad or with nullptr.
  std::shared_ptr<XPromoAd> Preselected(XPromoLaneType lane, AdType type = AdType::INTERSTITIAL) const {
    return manager->PreselectedAds().Get(type, lane).value_or(nullptr);
  }
  // A missing lane reads as an empty list. This looks at interstitials alone.
  XPromoManager::AdList Lane(XPromoLaneType lane) const {
    return manager->AllAds().Get(AdType::INTERSTITIAL, lane).value_or(XPromoManager::AdList{});
  }
  static std::string Name(const std::shared_ptr<XPromoAd>& ad) { return ad ? ad->Creative()->name : "none"; }
  std::string Selected(AdType type = AdType::INTERSTITIAL) const { return Name(manager->SelectedAd(type)); }

  // The invariants at rest: drivers belong to their slot's preselected ad, the selection is preselected.
  void ExpectInvariants() const {
    // Goes through every slot of four types and two lanes. Slots without a driver and types
    // without a selection pass. A driver left behind in a slot whose preselection is gone fails,
    // since its ad is then compared with null.
    for (AdType type : {AdType::INTERSTITIAL, AdType::REWARD, AdType::BANNER, AdType::BIG_BANNER}) {
      for (XPromoLaneType lane : {XPromoLaneType::TESTING, XPromoLaneType::ML}) {
        if (const auto driver = manager->AdDisplayer(type, lane)) {
          EXPECT_EQ(driver->serverObject(), Preselected(lane, type)) << "driver of a slot's preselected ad";
        }
      }
      if (const auto selected = manager->SelectedAd(type)) {
        EXPECT_TRUE(selected == Preselected(XPromoLaneType::TESTING, type) ||
                    selected == Preselected(XPromoLaneType::ML, type));
      }
    }
  }

  // The order of the members matters: the manager is declared last and the world first, so
  // whatever the manager uses is destroyed after it.
  Engine::Testing::World world;
  ZQCore::SaveData::SaveDataManager saveData;
  ZQCore::Interface::CoreUIInterface* ui = nullptr;
  ZQCore::CoreUI coreUI;
  CoreTest::FakeGameSettings remote;
  FakeWebResources web;
  std::unique_ptr<XPromoManager> manager;
};

// An ad passes its draw by probability times margin. A margin of 0 counts as 1, so 1 x 1 passes;
// 0.6 x 2 = 1.2 also leaves nothing to chance; 0 stays 0 under a margin of 5 and must not pass.
TEST_F(XPromoSelectionTest, TheMarginScalesEveryTestingProbability) {
  struct Case {
    float margin;
    float probability;
    float expectedMargin;
    bool alwaysPasses;
  };
  for (const Case& c : {Case{0, 1, 1, true}, Case{2, 0.6f, 2, true}, Case{1, 0, 1, false}, Case{5, 0, 5, false}}) {
    Settings().testingAdProbabilityMargin = c.margin;
    EXPECT_FLOAT_EQ(manager->GetTestingAdProbabilityMargin(), c.expectedMargin) << c.margin;
    Fill({{"A", "a", "testing", c.probability}, {"B", "b", "testing", c.probability}},
         {Creative("a", "ad-a", {"a.jpg"}), Creative("b", "ad-b", {"b.jpg"})});
    // The draw is random, so it is repeated; with products of 0 or at least 1 the outcome must be
    // the same in each round.
    for (int round = 0; round < 20; ++round) {
      manager->PreselectTestingAd(AdType::INTERSTITIAL);
      EXPECT_EQ(Preselected(XPromoLaneType::TESTING) != nullptr, c.alwaysPasses) << c.margin << " " << c.probability;
    }
  }
  // Without a settings document the margin falls back to 1, and the call must cope with the null
  // document.
  remote.document.reset();
  EXPECT_FLOAT_EQ(manager->GetTestingAdProbabilityMargin(), 1);
}

TEST_F(XPromoSelectionTest, ASeededShuffleGivesAPinnedOrderAndTheFirstPassingAdIsPreselected) {
  Fill({{"A", "a"}, {"B", "b"}, {"C", "c"}},
       {Creative("a", "ad-a", {"a.jpg"}), Creative("b", "ad-b", {"b.jpg"}), Creative("c", "ad-c", {"c.jpg"})});
  // Two scripted zeros drive the shuffle of a, b, c. The first draw, below 3, swaps the last place
  // with place 0 and gives c, b, a; the second, below 2, swaps places 1 and 0 and gives b, c, a.
  // The bounds are checked as well, so a changed number or range of draws fails the test.
  Engine::Testing::ScriptedRandom random({0, 0});
  manager->PreselectTestingAd(AdType::INTERSTITIAL);
  EXPECT_EQ(random.integerBounds(), (std::vector<int>{3, 2}));
  std::vector<std::string> order;
  for (const auto& ad : Lane(XPromoLaneType::TESTING)) order.push_back(Name(ad));
  EXPECT_EQ(order, (std::vector<std::string>{"ad-b", "ad-c", "ad-a"}));
  EXPECT_EQ(Name(Preselected(XPromoLaneType::TESTING)), "ad-b");
  // Only the preselected ad's picture is requested; the other two ads cost no download until they
  // are drawn. The creative's name goes along as the resource ID, which is what Answer() is later
  // called with.
  ASSERT_EQ(web.requests.size(), 1u);
  EXPECT_EQ(web.requests[0].url, "b.jpg");
  EXPECT_EQ(web.requests[0].resourceId, "ad-b");
}

// Without the exclusive flag the higher bid wins and a tie goes to ML: 0.02 against 0.02 gives
// "ml", 0.03 against 0.02 gives "testing". The third case shows that the exclusive probability is
// then ignored. With the flag the bids are ignored: probability 0 gives ML despite 0.05 against
// 0.01, and 1 gives testing despite 0.01 against 0.05.
TEST_F(XPromoSelectionTest, TheLanesAreChosenByBidOrByTheExclusiveDraw) {
  struct Case {
    bool exclusive;
    float exclusiveProbability;
    float testingBid;
    float mlBid;
    std::string selected;
  };
  for (const Case& c : {Case{false, 0, 0.02f, 0.02f, "ml"}, Case{false, 0, 0.03f, 0.02f, "testing"},
                        Case{false, 1, 0.01f, 0.02f, "ml"}, Case{true, 0, 0.05f, 0.01f, "ml"},
                        Case{true, 1, 0.01f, 0.05f, "testing"}}) {
    Settings().useAdExclusiveFlag = c.exclusive;
    Settings().testingAdExclusiveProbability = c.exclusiveProbability;
    Fill({{"T", "t", "testing", 1, c.testingBid}, {"M", "m", "ml", 0, c.mlBid}},
         {Creative("t", "testing", {"t.jpg"}), Creative("m", "ml", {"m.jpg"})});
    // The exclusive draw is random, so each case is repeated; probabilities of 0 and 1 must give
    // the same lane in each round.
    for (int round = 0; round < 10; ++round) {
      // The testing lane is filled first and the ML lane by the predictions; the selection is read
      // once both have a candidate, or there would be nothing to choose between.
      manager->PreselectTestingAdForAllTypes();
      manager->SetXPromoPredictResponse({Prediction("M", c.mlBid)});
      EXPECT_EQ(Selected(), c.selected) << c.exclusive << " " << c.exclusiveProbability << " " << c.testingBid;
    }
    // True needs both the flag and a won draw, so of the five cases just the last one expects it.
    EXPECT_EQ(manager->IsTestingAdExclusiveProbability(), c.exclusive && c.selected == "testing");
    ExpectInvariants();
  }
}

TEST_F(XPromoSelectionTest, PredictionsSetTheirAdsValuesAndTheHighestBidIsPreselected) {
  Fill({{"M1", "m1", "ml"}, {"M2", "m2", "ml"}},
       {Creative("m1", "first", {"1.jpg"}), Creative("m2", "second", {"2.jpg"})});
  // A prediction for a campaign that no ad has must leave the ML lane without a preselection and
  // start no download.
  manager->SetXPromoPredictResponse({Prediction("unknown", 9)});
  EXPECT_EQ(Preselected(XPromoLaneType::ML), nullptr);
  EXPECT_TRUE(web.requests.empty());

  // Bids of 0.02 and 0.03 make "second" the preselected ad. The other two numbers are the model
  // bid and the pLTV, as the checks on the first ad show.
  manager->SetXPromoPredictResponse({Prediction("M1", 0.02f, 0.5f, 1.5f), Prediction("M2", 0.03f, 0.7f, 2.5f)});
  EXPECT_EQ(Name(Preselected(XPromoLaneType::ML)), "second");
  EXPECT_EQ(Selected(), "second");
  // Both ads take their predicted values, not just the winner, and the lane keeps the order of the
  // campaigns.
  const auto ads = Lane(XPromoLaneType::ML);
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_FLOAT_EQ(ads[0]->Campaign()->maxBid, 0.02f);
  EXPECT_EQ(ads[0]->MlPredictValues().modelBid, 0.5f);
  EXPECT_EQ(ads[0]->MlPredictValues().pLTV, 1.5f);
  EXPECT_FLOAT_EQ(ads[1]->Campaign()->maxBid, 0.03f);

  // A later reply naming nobody of the type keeps the preselection.
  manager->SetXPromoPredictResponse({Prediction("unknown", 9)});
  EXPECT_EQ(Name(Preselected(XPromoLaneType::ML)), "second");
}

TEST_F(XPromoSelectionTest, ADriverIsPreparedOnlyOnceEveryStageFileIsCached) {
  Fill({{"A", "a"}}, {Creative("a", "three", {"1.jpg", "2.jpg", "3.jpg"})});
  manager->PreselectTestingAdForAllTypes();
  // All the stage files are requested together, not one after the other.
  ASSERT_EQ(web.requests.size(), 3u);
  web.Answer("1.jpg", "three", true);
  web.Answer("2.jpg", "three", true);
  // Two of three files are not enough: a driver must not be built while one of its stages could
  // still be missing.
  EXPECT_EQ(manager->AdDisplayer(AdType::INTERSTITIAL, XPromoLaneType::TESTING), nullptr);
  web.Answer("3.jpg", "three", true);
  const auto driver = manager->AdDisplayer(AdType::INTERSTITIAL, XPromoLaneType::TESTING);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->stateList().size(), 3u);
  // A repeated report for a file already cached must leave the existing driver in place, not
  // replace it with a second one.
  web.Answer("3.jpg", "three", true);
  EXPECT_EQ(manager->AdDisplayer(AdType::INTERSTITIAL, XPromoLaneType::TESTING), driver) << "one driver";
  ExpectInvariants();
}

TEST_F(XPromoSelectionTest, AFailedDownloadDropsThatAdAloneAndDrawsAnotherTestingAd) {
  Fill({{"A", "a"}, {"B", "b"}}, {Creative("a", "ad-a", {"a.jpg"}), Creative("b", "ad-b", {"b.jpg"})});
  manager->PreselectTestingAdForAllTypes();
  // The draw may pick either ad, so the test works out which one was preselected and which is
  // left, and holds for both.
  const std::string failed = Name(Preselected(XPromoLaneType::TESTING));
  const std::string other = failed == "ad-a" ? "ad-b" : "ad-a";
  // Keeps the ad alive after the lane drops it, so that its time stamp can still be read.
  const auto failedAd = Preselected(XPromoLaneType::TESTING);
  // Failing the selected ad has to do three things within this call: take it out of the lane, draw
  // the remaining ad, and select that one.
  web.Answer(failed == "ad-a" ? "a.jpg" : "b.jpg", failed, false);
  EXPECT_EQ(Name(Preselected(XPromoLaneType::TESTING)), other);
  EXPECT_EQ(Selected(), other);
  const auto lane = Lane(XPromoLaneType::TESTING);
  ASSERT_EQ(lane.size(), 1u);
  EXPECT_EQ(Name(lane[0]), other);
  EXPECT_GT(failedAd->GetCampaignIndexTimestamp(0), 0) << "the selected ad's failure counts as its display";
  ExpectInvariants();
}

TEST_F(XPromoSelectionTest, ALoadFailureCountsADisplayOnlyForTheSelectedAd) {
  // The ML campaign starts with a bid of 0 and gets 0.05 from the prediction, which beats the
  // testing ad's 0.01. Both lanes are then preselected, but ML alone is selected.
  Fill({{"T", "t", "testing", 1, 0.01f}, {"M", "m", "ml", 0, 0}},
       {Creative("t", "testing", {"t.jpg"}), Creative("m", "ml", {"m.jpg"})});
  manager->PreselectTestingAdForAllTypes();
  manager->SetXPromoPredictResponse({Prediction("M", 0.05f)});
  ASSERT_EQ(Selected(), "ml");
  // Both ads are held here because their slots and lanes are emptied below.
  const auto testing = Preselected(XPromoLaneType::TESTING);
  const auto ml = Preselected(XPromoLaneType::ML);
  // Starting from zero, any display wrongly counted on this ad would show as a later time stamp.
  testing->SetCampaignIndexTimestamp(0, 0);

  web.Answer("t.jpg", "testing", false);  // not the selected one
  EXPECT_EQ(testing->GetCampaignIndexTimestamp(0), 0) << "no display counted on the failed testing ad";
  EXPECT_EQ(Preselected(XPromoLaneType::TESTING), nullptr) << "its lane is empty now";
  EXPECT_EQ(Preselected(XPromoLaneType::ML), ml);
  EXPECT_EQ(Selected(), "ml");

  web.Answer("m.jpg", "ml", false);  // the selected ML ad: counted and dropped with its preselection
  // A counted display shows in an ML ad as a bid cleared to 0, here from 0.05, since ML ads are
  // given no display time.
  EXPECT_FLOAT_EQ(ml->Campaign()->maxBid, 0);
  EXPECT_EQ(Preselected(XPromoLaneType::ML), nullptr);
  EXPECT_EQ(Selected(), "none");
  EXPECT_TRUE(Lane(XPromoLaneType::ML).empty());
  ExpectInvariants();
}

TEST_F(XPromoSelectionTest, ACacheReportServesTheCreativeInBothLanes) {
  auto shared = Creative("s", "shared", {"s.jpg"});
  // Both campaigns name the creative "s", one in the testing lane and one in the ML lane, so two
  // ads depend on the same file.
  Fill({{"T", "s"}, {"M", "s", "ml"}}, {shared});
  manager->PreselectTestingAdForAllTypes();
  manager->SetXPromoPredictResponse({Prediction("M", 0.01f)});
  // One report has to prepare a driver in each lane; stopping at the first ad that matches would
  // leave the other without one.
  web.Answer("s.jpg", "shared", true);
  EXPECT_NE(manager->AdDisplayer(AdType::INTERSTITIAL, XPromoLaneType::TESTING), nullptr);
  EXPECT_NE(manager->AdDisplayer(AdType::INTERSTITIAL, XPromoLaneType::ML), nullptr);
  ExpectInvariants();
}

// The failure comes back to the manager while it is still creating the driver. The ad must be
// dropped from its lane at that point, and the slot must not be given the failed driver once the
// creation returns.
TEST_F(XPromoSelectionTest, ADriverFailingInsideItsSetUpIsDroppedAndFreedAtTheEndOfTheFrame) {
  Fill({{"M", "g", "ml"}}, {Creative("g", "animated", {"1.gif", "2.gif"}, "gif")});
  manager->SetXPromoPredictResponse({Prediction("M", 0.01f)});
  web.Answer("1.gif", "animated", true);
  web.Answer("2.gif", "animated", true);  // the driver reports both stages while it is being set up
  EXPECT_EQ(Preselected(XPromoLaneType::ML), nullptr);
  EXPECT_EQ(manager->AdDisplayer(AdType::INTERSTITIAL, XPromoLaneType::ML), nullptr);
  EXPECT_TRUE(Lane(XPromoLaneType::ML).empty());
  // Lets the frame end, where the dropped driver is freed, so that a double or early release would
  // show up here.
  world.Step();
  ExpectInvariants();
}

// The event is sent without any show by this manager, as when another ad source has finished a
// full-screen ad; the selection must be renewed all the same.
TEST_F(XPromoSelectionTest, AFullScreenAdEndRenewsEveryTypesSelectionWithoutCountingADisplay) {
  Fill({{"A", "a"}, {"B", "b"}}, {Creative("a", "ad-a", {"a.jpg"}), Creative("b", "ad-b", {"b.jpg"})});
  manager->PreselectTestingAdForAllTypes();
  ASSERT_NE(Selected(), "none");
  // Answers each draw with 0 and records it. One integer draw below 2 is exactly one shuffle of a
  // lane of two ads.
  Engine::Testing::ScriptedRandom random([](const Engine::Testing::RandomDraw&) { return 0.0; });
  ZQAds::Ads::AdEvents::SendFullscreenAdFinishedEvent(ZQAds::AdType::INTERSTITIAL);
  EXPECT_EQ(random.integerBounds(), (std::vector<int>{2})) << "the testing lane was reshuffled";
  EXPECT_NE(Selected(), "none");
  ExpectInvariants();

  // The argument is a campaign ID, not a creative name: "B" leads to "ad-b". The preselection is
  // changed along with the selection, or the invariant between the two would break.
  manager->ForceAdSelection("B");
  EXPECT_EQ(Selected(), "ad-b");
  EXPECT_EQ(Name(Preselected(XPromoLaneType::TESTING)), "ad-b");
  const auto dump = manager->GenerateHashTable();
  // Checks that the sections of the debug dump are there, not what they hold.
  for (const char* key : {"all ads", "preselected ads", "selected ads", "ltv", "playCount"}) {
    EXPECT_NE(dump.Find(key), nullptr) << key;
  }
}

// Recorders for what a show reports; every report goes into one ordered log.
class XPromoShowTest : public XPromoSelectionTest {
 protected:
  // Lets through the cross-promotion impression alone and drops other events, so unrelated
  // analytics cannot disturb the exact log comparisons. The simulation flag is written as 0 or 1.
  class Analytics : public CoreTest::FakeAnalytics {
   public:
    explicit Analytics(std::vector<std::string>* log) : m_log(log) {}
    void AddInstantEvent(Closed schema) override {
      using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
      std::string line = schema->EventName();
      if (line == ZQAnalytics::Analytics::XPromoAdSchema::EVENT_NAME) {
        line += " count " + std::to_string(schema->GetDictValue<Kinds::AppAdImpressionsCount, int>()) + " simulated " +
                std::to_string(schema->GetDictValue<Kinds::AppAdSimulation, bool>());
        m_log->push_back(line);
      }
    }

   private:
    std::vector<std::string>* m_log;
  };
  class Attribution : public CoreTest::FakeAttribution {
   public:
    explicit Attribution(std::vector<std::string>* log) : m_log(log) {}
    // Writes down the "af_sub2" parameter, which carries the ad unit ID in these tests, or "none"
    // when there is no info.
    void AttributeCrossPromoImpression(CrossPromoInfo info) override {
      m_log->push_back(std::string("attribution ") + (info ? info->Params["af_sub2"] : "none"));
    }

   private:
    std::vector<std::string>* m_log;
  };

  // The base set-up must run first, as it creates the manager and the core services; the recorders
  // are added on top.
  void SetUp() override {
    XPromoSelectionTest::SetUp();
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseAttributionUmbrella(&attribution);
    // The picture is copied into the world's data folder and the fake cache points at the copy.
    // Both streams are binary, because text mode could change the bytes of the PNG on some
    // platforms.
    web.file = world.dataPath() + "/picture.png";
    std::ifstream in(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png", std::ios::binary);
    std::ofstream(web.file, std::ios::binary) << std::string(std::istreambuf_iterator<char>(in), {});

    using ZQXPromo::XPromoEvents;
    // Handlers are registered under this fixture as their owner, the same key that TearDown uses
    // to remove them. A handler added here needs its Remove there.
    XPromoEvents::OnInterstitialAdStartedEvent.Add(this, [this](const XPromoEvents::Info& info) {
      log.push_back("started " + info->adUnitId + " count " + std::to_string(info->appAddImpressionCount));
    });
    XPromoEvents::OnInterstitialAdFinishedEvent.Add(this, [this](const XPromoEvents::Info&) { log.push_back("finished"); });
    XPromoEvents::OnInterstitialAdShowFailedEvent.Add(this, [this](const std::string& m) { log.push_back("failed " + m); });
    XPromoEvents::OnRewardAdShowFailedEvent.Add(
        this, [this](int code, const std::string& m) { log.push_back("reward failed " + std::to_string(code) + " " + m); });
    // The name is optional and is logged as "nobody" when absent, so that a missing name can be
    // told from an empty one.
    ZQAds::Ads::AdEvents::OnFullscreenAdStartedEvent.Add(this, [this](const std::optional<std::string>& name) {
      log.push_back(std::string("fullscreen started ") + (name ? *name : "nobody"));
    });
    ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Add(this, [this](ZQAds::AdType type) {
      log.push_back("fullscreen finished " + std::to_string(static_cast<int>(type)));
    });
  }
  // The events are static and outlive the fixture, so a handler left behind would write to a
  // destroyed log in the next test. They are removed before the base class frees the manager.
  void TearDown() override {
    using ZQXPromo::XPromoEvents;
    XPromoEvents::OnInterstitialAdStartedEvent.Remove(this);
    XPromoEvents::OnInterstitialAdFinishedEvent.Remove(this);
    XPromoEvents::OnInterstitialAdShowFailedEvent.Remove(this);
    XPromoEvents::OnRewardAdShowFailedEvent.Remove(this);
    ZQAds::Ads::AdEvents::OnFullscreenAdStartedEvent.Remove(this);
    ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Remove(this);
    XPromoSelectionTest::TearDown();
  }

  // One testing interstitial with a bid window of [0.01, 0.05], its picture cached and its driver ready.
  void Ready(float ltv = 1, float minLtv = 0.5f, const std::string& type = "testing") {
    // After the type come the probability 1, the highest bid 0.05, the lowest bid 0.01 and the
    // least LTV; the player's own LTV is passed to Fill separately.
    Fill({{"A", "a", type, 1, 0.05f, 0.01f, minLtv}}, {Creative("a", "ad-a", {"a.png"}, "png")}, ltv);
    manager->PreselectTestingAdForAllTypes();
    // An ML ad is preselected by a prediction, not by the testing draw above. Either way this has
    // to come before the cache report, which prepares a driver for a preselected ad.
    if (type == "ml") manager->SetXPromoPredictResponse({Prediction("A", 0.05f)});
    web.Answer("a.png", "ad-a", true);
    // A failed ASSERT leaves just this helper, not the test that called it, so the test would go
    // on and report further failures.
    ASSERT_TRUE(manager->IsInterstitialAdAvailable());
  }
  // Returns the one shared provider, so each call replaces the revenue of the one before. No value
  // stands for a provider that has a record but no known revenue.
  ZQAds::Testing::FakeAdsProvider* Bidding(std::optional<double> revenue) {
    provider.interstitialRecord = provider.Record(revenue);
    return &provider;
  }
  int Count() const { return manager->GetImpressionsCount(); }

  // Declared before the recorders, which hold a pointer to it, so it is built before them and
  // destroyed after them.
  std::vector<std::string> log;
  Analytics analytics{&log};
  Attribution attribution{&log};
  ZQAds::Testing::FakeAdsProvider provider{"mediator"};
};

// The window is 0.01 to 0.05 and the least LTV 0.5. A bid of 0.05 still passes, as the upper limit
// is included; 0.06 is above and 0.005 below. The good bid of 0.02 fails with an LTV of 0.4, and a
// bid without a value fails too.
TEST_F(XPromoShowTest, TheGatePassesOnlyBidsInsideTheCampaignsWindow) {
  struct Case {
    std::optional<double> bid;
    float ltv;
    bool passes;
  };
  for (const Case& c : {Case{0.02, 1, true}, Case{0.02, 0.4f, false}, Case{0.05, 1, true}, Case{0.06, 1, false},
                        Case{0.005, 1, false}, Case{std::nullopt, 1, false}}) {
    Ready(c.ltv);
    EXPECT_EQ(manager->CanDisplayInterstitialAd(Bidding(c.bid)), c.passes) << c.bid.value_or(-1) << " " << c.ltv;
  }
  // No provider means no bid to compare, so the gate stays shut. The reward check fails because no
  // reward ad was filled in.
  EXPECT_FALSE(manager->CanDisplayInterstitialAd(nullptr));
  EXPECT_FALSE(manager->CanDisplayRewardAd(Bidding(0.02)));

  // The last case left a ready ad and an LTV of 1, so 0.02 would pass here but for this mode,
  // which shuts the gate to any slot that has a bid.
  Settings().onlyNoFillMode = true;
  Settings().interstitialNoFillAllowed = true;
  EXPECT_FALSE(manager->CanDisplayInterstitialAd(Bidding(0.02)));
  // The fourth argument marks the slot as no-fill. Such a show does not go through a bid, which is
  // why a null provider is enough.
  manager->ShowInterstitialAd("unit-1", "gameover", nullptr, true, nullptr);
  EXPECT_NE(manager->DisplayingAdInfo(AdType::INTERSTITIAL), nullptr) << "a no-fill slot still fills";
}

TEST_F(XPromoShowTest, RefusedShowsReportTheirCauseAndAnEnd) {
  Settings().simulationMode = false;
  // The first show is refused because no-fill reward ads are not allowed, the second, which is not
  // no-fill, because nothing is loaded. Each refusal is followed by a full-screen end, so a game
  // that waits for that event is not left hanging.
  manager->ShowRewardAd("unit-1", "shop", nullptr, true, nullptr);
  manager->ShowInterstitialAd("unit-2", "gameover", nullptr, false, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"reward failed 2 REWARD no fill ads are not allowed.", "fullscreen finished 2",
                                           "failed No INTERSTITIAL ad is loaded. This shouldn't happen.",
                                           "fullscreen finished 1"}));
  EXPECT_EQ(Count(), 0);
}

TEST_F(XPromoShowTest, AShowReportsInOrderDisplaysAndItsCloseEndsItOnce) {
  Ready();
  const auto ad = manager->SelectedAd(AdType::INTERSTITIAL);
  // The callback logs the count as it stands when called, which pins its place in the order: the
  // start, impression and callback all see 0, the number of shows before this one, and the count
  // is 1 once the show returns.
  manager->ShowInterstitialAd("unit-1", "gameover", Bidding(0.02), false, [this] {
    log.push_back("show called, count " + std::to_string(Count()));
  });
  EXPECT_EQ(log, (std::vector<std::string>{"started unit-1 count 0", "fullscreen started nobody",
                                           "xpromo_impression count 0 simulated 0", "show called, count 0",
                                           "attribution unit-1"}));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(manager->GetDisplayingInterstitialAdId(), "unit-1");
  EXPECT_FALSE(manager->IsInterstitialAdAvailable()) << "the show took the driver";
  const auto driver = manager->DisplayingDriver(AdType::INTERSTITIAL);
  ASSERT_NE(driver, nullptr);
  // The state machine may be absent and the current state may be of another kind; both end as
  // null, so the ASSERT fails with a message instead of the test crashing.
  auto* image = driver->stateMachine() ? dynamic_cast<ZQXPromo::UI::XPromoImageState*>(
                                             driver->stateMachine()->currentState().get())
                                       : nullptr;
  ASSERT_NE(image, nullptr) << "the picture is on screen";

  log.clear();
  // The close button is locked behind a countdown; five seconds are enough for it to run out, and
  // the check below confirms that before the click.
  world.RunFor(5);
  ASSERT_TRUE(image->closeCounterController()->pressable());
  image->closeCounterController()->button()->Click();
  // Closing sends the ad's own end first and the full-screen end second, once each, and clears the
  // displayed info.
  EXPECT_EQ(log, (std::vector<std::string>{"finished", "fullscreen finished 1"}));
  EXPECT_EQ(manager->DisplayingAdInfo(AdType::INTERSTITIAL), nullptr);
  EXPECT_GT(ad->GetCampaignIndexTimestamp(0), 0) << "the display was counted";
  world.Step();

  // With nothing on display, a second finish must send no event, or the game would see one show
  // end twice. It is reported in the error log instead, which the test has to expect explicitly.
  log.clear();
  manager->AdDisplayFinished(AdType::INTERSTITIAL);
  EXPECT_TRUE(log.empty());
  world.ExpectLog(Engine::Log::Level::Error, "AdDisplayFinished() called multiple times");
}

TEST_F(XPromoShowTest, SimulationCountsAndReportsButShowsNothing) {
  Settings().simulationMode = true;
  Ready();
  bool called = false;
  // In simulation the whole sequence, from start to end, runs inside this call. The impression
  // carries the flag 1 and the count goes up to 1, but the callback is not called, there is no
  // attribution and no driver is displayed.
  manager->ShowInterstitialAd("unit-1", "gameover", Bidding(0.02), false, [&called] { called = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"started unit-1 count 0", "fullscreen started nobody",
                                           "xpromo_impression count 0 simulated 1", "finished",
                                           "fullscreen finished 1"}));
  EXPECT_FALSE(called);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(manager->DisplayingDriver(AdType::INTERSTITIAL), nullptr);
  world.Step();
}

TEST_F(XPromoShowTest, AShownMLAdFailsTheGateUntilTheNextPrediction) {
  Settings().simulationMode = true;
  Ready(1, 0.5f, "ml");
  EXPECT_TRUE(manager->CanDisplayInterstitialAd(Bidding(0.02)));
  manager->ShowInterstitialAd("unit-1", "gameover", Bidding(0.02), false, nullptr);
  manager->SetXPromoPredictResponse({});
  // Reports the file once more, so that a driver can be prepared again after the show and the
  // cleared bid is what keeps the gate shut.
  web.Answer("a.png", "ad-a", true);
  EXPECT_FALSE(manager->CanDisplayInterstitialAd(Bidding(0.02)));
  manager->SetXPromoPredictResponse({Prediction("A", 0.05f)});
  EXPECT_TRUE(manager->CanDisplayInterstitialAd(Bidding(0.02)));
}

TEST_F(XPromoShowTest, AFinishCountsTheDisplayedAdNotTheOneSelectedSince) {
  // The ML campaign has no bid yet, so the testing ad is selected and shown first; its picture
  // alone is reported as cached.
  Fill({{"A", "a", "testing", 1, 0.01f}, {"M", "m", "ml", 0, 0}},
       {Creative("a", "ad-a", {"a.png"}, "png"), Creative("m", "ad-m", {"m.png"}, "png")});
  manager->PreselectTestingAdForAllTypes();
  web.Answer("a.png", "ad-a", true);
  manager->ShowInterstitialAd("unit-1", "gameover", Bidding(0.01), false, nullptr);
  ASSERT_NE(manager->DisplayingAdInfo(AdType::INTERSTITIAL), nullptr);
  // Copied now, because the displayed info is gone once the show finishes.
  const auto shown = manager->DisplayingAdInfo(AdType::INTERSTITIAL)->ad;
  // The new bid of 0.04 beats 0.01, so the selection moves to "ad-m" while "ad-a" is still on
  // display. From here the selected and the displayed ad differ.
  manager->SetXPromoPredictResponse({Prediction("M", 0.04f)});  // a prediction during the show
  const auto ml = manager->SelectedAd(AdType::INTERSTITIAL);
  ASSERT_EQ(Name(ml), "ad-m");
  manager->AdDisplayFinished(AdType::INTERSTITIAL);
  // Had the finish been counted on the selected ad, this bid would have been cleared to 0. The
  // time stamp below shows that the displayed ad got it instead.
  EXPECT_FLOAT_EQ(ml->Campaign()->maxBid, 0.04f) << "the ML ad was not shown";
  EXPECT_GT(shown->GetCampaignIndexTimestamp(0), 0);
  world.Step();
}

TEST_F(XPromoShowTest, ALoadFailureDuringAShowLeavesTheShowToItsOutcome) {
  Fill({{"A", "a", "testing", 1, 0.01f}, {"M", "m", "ml", 0, 0}},
       {Creative("a", "ad-a", {"a.png"}, "png"), Creative("m", "ad-m", {"m.png"}, "png")});
  manager->PreselectTestingAdForAllTypes();
  web.Answer("a.png", "ad-a", true);
  manager->ShowInterstitialAd("unit-1", "gameover", nullptr, false, nullptr);
  manager->SetXPromoPredictResponse({Prediction("M", 0.04f)});
  // The ad that fails is the selected one but not the one on display, so dropping it must leave
  // the displayed info alone.
  web.Answer("m.png", "ad-m", false);
  ASSERT_NE(manager->DisplayingAdInfo(AdType::INTERSTITIAL), nullptr);
  log.clear();
  manager->AdDisplayFinished(AdType::INTERSTITIAL);
  // The show still ends with its usual two events, once each: the failure has neither ended it
  // early nor added a report of its own.
  EXPECT_EQ(log, (std::vector<std::string>{"finished", "fullscreen finished 1"}));
  world.Step();
}

}  // namespace
