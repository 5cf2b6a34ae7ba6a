// Reward videos with a scripted provider: the sources and their causes, the results, and the
// reward-ad blocker's retries, give-up and overtime in unscaled time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdSystemRewardVideos.h"
#include "ads/MediationFixture.h"
#include "ads/RewardAdBlocker.h"
#include "common/FakeAdsProvider.h"
#include "core/events/CoreEvents.h"
#include "core/json/Value.h"
#include "core/ui/PopUpInfo.h"
#include "core/umbrella/AdsAccess.h"
#include "core/UmbrellaFakes.h"
#include "engine/Object.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoFixture.h"
#include "xpromo/XPromoManager.h"

namespace {

using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdSystemBase;
using ZQAds::Ads::AdSystemRewardVideos;
using ZQAds::Ads::VideoResult;
using ZQAds::Testing::FakeAdsProvider;
using ZQCore::Json::TextOf;

// Runs requests through the full facade and manager but with a scripted provider. Events and
// results go into one list, heard, so a single comparison checks what happened, how often and in
// which order.
class RewardVideosTest : public AdsTest::MediationTest {
 protected:
  void SetUp() override {
    // Comes first because the lines below change the document it creates.
    MediationTest::SetUp();
    provider = std::make_shared<FakeAdsProvider>("A");
    // The provider must be registered, and its name put in the reward list, before StartAds lets
    // the manager pick its providers. The interstitial and banner lists keep their entries.
    ZQAds::Ads::AdsProviderBase::AddProjectProvider(FakeAdsProvider::FactoryFor(provider));
    settings.document->adPlacementProviderWaterfall->reward = std::vector<std::string>{"A"};
    AdEvents::AdStartedShow.Add(this, [this] { heard.push_back(std::string("AdStartedShow showing=") + Showing()); });
    AdEvents::AdFailedShow.Add(this, [this] { heard.push_back("AdFailedShow"); });
    AdEvents::RewardAdShown.Add(this, [this](const std::string& l) { heard.push_back("RewardAdShown " + l); });
    StartAds(xPromo());
    // Has to follow StartAds, which creates the interface object that iface() searches for.
    iface()->m_prefabRewardAdBlocker = ZQAds::UI::RewardAdBlocker::TEMPLATE_PATH;
    world.Frames(2);
  }

  // Called from SetUp, so a derived fixture can supply a manager at the point where the document
  // exists and the ads manager does not yet.
  virtual ZQXPromo::XPromoManager* xPromo() { return nullptr; }
  ZQAds::Interface::AdsInterface* iface() { return Engine::Object::FindObjectOfType<ZQAds::Interface::AdsInterface>(); }
  // The unchecked cast relies on the reward system being second in the manager's list; a change of
  // that order would break it without a compile error.
  AdSystemRewardVideos& system() { return *static_cast<AdSystemRewardVideos*>(ads->AdSystems()[1]); }
  static const char* Showing() { return AdSystemBase::IsAdShowing() ? "yes" : "no"; }

  // The values are milliseconds: with a retry interval of 1000, a failing provider is asked again
  // at 1 second and at 2 seconds. Tests call this before the request that is to use it.
  void Blocker(int64_t duration, int64_t retry, int64_t overtime) {
    auto record = std::make_shared<ZQGameSettings::GameSettings::RewardAdBlockerSettings>();
    record->enabled = true;
    record->duration = duration;
    record->retryInterval = retry;
    record->overtimeToKill = overtime;
    settings.document->adSettings->rewardAdBlockerSettings = record;
  }
  void ShowVideo(const std::string& location = "shop") {
    ZQCore::Umbrella::Ads().ShowRewardAd(location, [this](VideoResult result) {
      // Notes the numeric result and the frame in which it came, for example "video 0 at 384".
      heard.push_back("video " + std::to_string(static_cast<int>(result)) + " at " + Now());
    });
  }
  std::string Now() const {
    // Turns the time since the request into whole frames of 1/64 second; the added 0.5 rounds to
    // the nearest one. Two seconds give 128, and an answer within the request itself gives 0.
    return std::to_string(static_cast<int>(Engine::Time::unscaledTimeAsDouble() * 64 - start * 64 + 0.5));
  }
  // Steps whole frames of 1/64 s until `seconds` of unscaled time passed since the request.
  void RunUntilSecond(double seconds) {
    while (Engine::Time::unscaledTimeAsDouble() - start < seconds - 1e-9) world.Step();
  }
  void Request() {
    // The start is taken before the request because a result may arrive inside the call, and its
    // callback already uses Now.
    start = Engine::Time::unscaledTimeAsDouble();
    ShowVideo();
  }
  // Counts all show calls the provider ever got, first attempts included, so tests compare it with
  // a count taken earlier.
  int Retries() const { return provider->Count("ShowRewardedVideo"); }

 public:
  std::shared_ptr<FakeAdsProvider> provider;
  std::vector<std::string> heard;
  double start = 0;
};

// In frames of 1/64 s after the request: 6 s is frame 384.
TEST_F(RewardVideosTest, WithoutAVideoTheBlockerGivesUpAndEndsTheRequestInUnscaledTime) {
  // The same frame numbers must come out with running and with frozen game time, which proves that
  // the blocker counts unscaled time.
  for (const double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    heard.clear();
    Blocker(5000, 1000, 500);
    Engine::Time::SetTimeScale(scale);
    // Taken before the request. The provider has no video ready, so even the first attempt makes
    // no show call and the count stays the same.
    const int before = Retries();
    Request();
    ASSERT_NE(system().rewardAdBlocker(), nullptr);
    EXPECT_TRUE(heard.empty()) << "nothing could show, the blocker waits";
    RunUntilSecond(5.5);
    EXPECT_EQ(Retries(), before) << "no retry while the first attempt is awaited";
    EXPECT_TRUE(system().rewardAdBlocker()->pendingFinish());
    // One frame before the end nothing may have been heard; together with the next run this pins
    // the result to frame 6 * 64 = 384 exactly.
    RunUntilSecond(6 - 1.0 / 64);
    EXPECT_TRUE(heard.empty());
    RunUntilSecond(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"video 0 at 384", "AdFailedShow"}));
    // The system lets go of the blocker in the same frame, but the object itself is found no more
    // only after the next frame, hence the Step below.
    EXPECT_EQ(system().rewardAdBlocker(), nullptr);
    world.Step();
    EXPECT_EQ(Engine::Object::FindObjectOfType<ZQAds::UI::RewardAdBlocker>(), nullptr);
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    EXPECT_FALSE(system().requestPending());
  }
  Engine::Time::SetTimeScale(1);
}

TEST_F(RewardVideosTest, EventsWhileTheBlockerWaits) {
  // One request per case, with an event sent at the given second while the blocker is up. The
  // expected list holds all that may be heard, with frames such as 2 * 64 = 128 and 5.5 * 64 =
  // 352.
  struct Case {
    const char* what;
    double at;
    std::function<void(RewardVideosTest&)> event;
    std::vector<std::string> heard;
  };
  // The provider is made ready before the event is sent, because the waiting retry shows the video
  // inside that call. After the give-up point the same event ends the request with no video,
  // although one is ready.
  const auto loaded = [](RewardVideosTest& t) {
    t.provider->rewardedReady = true;
    t.provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::Rewarded;
    ZQAds::Ads::AdsProviderBase::OnRewardedVideoAdLoadedEvent.Send();
  };
  const Case cases[] = {
      {"no internet", 2,
       [](RewardVideosTest&) { ZQAds::Ads::AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Send(520, "offline"); },
       {"video 1 at 128", "AdFailedShow"}},
      {"loaded, then shown by the pending retry", 2, loaded,
       {"AdStartedShow showing=yes", "RewardAdShown shop", "video 3 at 128"}},
      {"loaded after the give-up point", 5.5, loaded, {"video 0 at 352", "AdFailedShow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    // The cases share one provider, and the loaded event leaves it ready and rewarding, so both
    // fields go back to the start values for the next request.
    provider->rewardedReady = false;
    provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::None;
    Blocker(5000, 1000, 500);
    Request();
    RunUntilSecond(c.at);
    EXPECT_TRUE(heard.empty());
    c.event(*this);
    // No frame has passed since the event, so the outcome must have come within it.
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(system().rewardAdBlocker(), nullptr);
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    // Goes well past the point where a leftover retry or time limit could act; the list must not
    // grow.
    world.RunFor(2);
    EXPECT_EQ(heard.size(), c.heard.size()) << "one result per request";
  }
}

TEST_F(RewardVideosTest, AFailedRetryKeepsTheBlockerTryingAndTheFlagDown) {
  Blocker(5000, 1000, 500);
  Request();
  // The first attempt ends: the next retry is due at the interval.
  ZQAds::Ads::AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Send(3, "expired");
  EXPECT_TRUE(heard.empty());
  provider->rewardedReady = true;
  // Ready but failing at the show: each retry now reaches the provider, which makes the retries
  // countable.
  provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::Fails;
  const int before = Retries();
  RunUntilSecond(1);
  EXPECT_EQ(Retries(), before + 1);
  EXPECT_TRUE(heard.empty()) << "the blocker goes on";
  // A failed show must take the showing flag down again, or the rest of the program would believe
  // an ad is still on screen.
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  RunUntilSecond(2);
  EXPECT_EQ(Retries(), before + 2);
  provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::Skipped;
  RunUntilSecond(3);
  // The third retry, at 3 seconds or frame 192, is skipped and ends the request. For a skipped
  // video the result comes before RewardAdShown; a rewarded one, as in the case list above,
  // reports the other way round.
  EXPECT_EQ(heard, (std::vector<std::string>{"AdStartedShow showing=yes", "video 2 at 192", "RewardAdShown shop"}));
}

TEST_F(RewardVideosTest, TheBlockerRefusesBackAndItsLossEndsTheRequest) {
  Blocker(5000, 1000, 500);
  Request();
  ZQAds::UI::RewardAdBlocker* blocker = system().rewardAdBlocker();
  ASSERT_NE(blocker, nullptr);
  // Back must not close the blocker, as the request would then lose its screen while retries go
  // on. The same pointer three frames later shows that it was neither closed nor replaced.
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();
  world.Frames(3);
  EXPECT_EQ(system().rewardAdBlocker(), blocker);
  // Destroyed from outside, without an answer to the caller. The blocker's end still has to finish
  // the request, one frame later: three frames above plus one make frame 4.
  Engine::Object::Destroy(blocker->gameObject());
  world.Step();
  EXPECT_EQ(heard, std::vector<std::string>{"video 0 at 4"});
  EXPECT_FALSE(system().requestPending());
}

TEST_F(RewardVideosTest, WithoutTheBlockerANoFillEndsAtOnceWithItsCauses) {
  // No blocker settings were added, so the answer comes within the request, at frame 0, and no
  // retry follows.
  Request();
  EXPECT_EQ(heard, std::vector<std::string>{"video 0 at 0"});
  EXPECT_EQ(system().rewardAdBlocker(), nullptr);
  const auto noFill = analytics.Named("no_fill");
  ASSERT_EQ(noFill.size(), 1u);
  EXPECT_EQ(TextOf(noFill[0].Find("app_ad_unit_format")), "reward");
  // The three causes stand for three places that may refuse. The system itself had no objection,
  // the provider had no video, and cross-promotion is off because this fixture supplies no
  // manager.
  EXPECT_EQ(TextOf(noFill[0].Find("app_ad_rejection_cause_system")), "");
  EXPECT_EQ(TextOf(noFill[0].Find("app_ad_rejection_cause_mediator")), "NO_FILL");
  EXPECT_EQ(TextOf(noFill[0].Find("app_ad_rejection_cause_xpromo")), "XPROMO_NOT_ENABLED");
}

TEST_F(RewardVideosTest, NoAdsStillShowsAndAThrowingShownListenerDoesNotLoseTheResult) {
  market.noAds = true;
  // Makes the manager take up the changed purchase state. Reward videos must still show, since the
  // player asks for them in exchange for a reward.
  ads->ConfigureAdsEnabled();
  ASSERT_FALSE(system().AdsEnabled());
  // Uses the address of heard as its key, so it stands beside the listener that SetUp added to the
  // same event under this.
  AdEvents::RewardAdShown.Add(&heard, [](const std::string&) { throw std::runtime_error("listener"); });
  AdEvents::AdShown.Add(this, [this](const std::string& l) { heard.push_back("AdShown " + l); });
  provider->rewardedReady = true;
  provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::Rewarded;
  Request();
  // The exception is caught and logged: AdShown and the result still follow it, so a faulty
  // listener cannot cost the player the reward.
  EXPECT_EQ(heard, (std::vector<std::string>{"AdStartedShow showing=yes", "RewardAdShown shop", "AdShown shop",
                                             "video 3 at 0"}));
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  world.ExpectLog(Engine::Log::Level::Warning, "shown event's listener threw");
}

}  // namespace

namespace {

class RewardVideosXPromoTest : public RewardVideosTest {
 protected:
  void SetUp() override {
    // Made before the base SetUp runs, because that calls xPromo() below, which puts this record
    // into the document. The document does not exist yet at this point, so the record cannot be
    // stored there directly.
    xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    RewardVideosTest::SetUp();
  }
  // Called in the middle of the base SetUp. The fixture keeps ownership of the manager and hands
  // out a plain pointer.
  ZQXPromo::XPromoManager* xPromo() override {
    settings.document->xPromoSettings = xPromoSettings;
    manager = std::make_unique<ZQXPromo::XPromoManager>(&server);
    return manager.get();
  }
  std::shared_ptr<ZQGameSettings::GameSettings::XPromoSettings> xPromoSettings;
  std::unique_ptr<ZQXPromo::XPromoManager> manager;
};

// Both cross-promotion tries name the first thing that stops them; the mediation no-fill its own.
TEST_F(RewardVideosXPromoTest, EachNoFillNamesWhatStoppedCrossPromotion) {
  struct Case {
    bool enabled;
    int memoryNeeded;
    const char* cause;
  };
  // The device has 2048 here. The case that needs 4096 is refused as unsupported; the one that
  // needs 1024 passes that check and fails at the next, as no creative is ready.
  Engine::Application::SetSystemMemorySize(2048);
  for (const Case c : {Case{false, 0, "XPROMO_NOT_ENABLED"}, Case{true, 4096, "XPROMO_NOT_SUPPORTED"},
                       Case{true, 1024, "XPROMO_AD_NOT_READY"}}) {
    xPromoSettings->enableXPromo = c.enabled;
    xPromoSettings->systemMemorySize = c.memoryNeeded;
    // Repeats the device check after each change of the settings, as the manager was set up with
    // the earlier values.
    manager->CheckDeviceRequirements();
    Request();
    const auto noFill = analytics.Named("no_fill");
    // The rounds share one analytics fake, so the events pile up and back() is the one from this
    // request.
    ASSERT_FALSE(noFill.empty());
    EXPECT_EQ(TextOf(noFill.back().Find("app_ad_rejection_cause_xpromo")), c.cause);
    EXPECT_EQ(TextOf(noFill.back().Find("app_ad_rejection_cause_mediator")), "NO_FILL");
    EXPECT_EQ(heard.back(), "video 0 at 0");
  }
}

}  // namespace

namespace {

class NoBlocker : public AdSystemRewardVideos::IDelegate {
 public:
  std::string GetRewardAdBlocker() override { return ""; }
};

// The reward system on its own over a scripted provider whose record bids, and a real cross-promotion
// manager with one testing reward creative, bid window [0.01, 0.05], its picture cached.
class RewardSourcesTest : public AdsTest::MediationTest {
 protected:
  // Done in the constructor because the base SetUp already passes the pointer to the umbrella.
  RewardSourcesTest() { webResources = &web; }
  void SetUp() override {
    MediationTest::SetUp();
    ZQCore::Umbrella::InitialiseAttributionUmbrella(&attribution);
    Engine::Application::SetScreenSize(1080, 1920);
    settings.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    // The fake web resources hand out this file as the cached picture, so it is a real image,
    // copied into the world's data folder.
    web.file = world.dataPath() + "/picture.png";
    std::ifstream in(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png", std::ios::binary);
    std::ofstream(web.file, std::ios::binary) << std::string(std::istreambuf_iterator<char>(in), {});
    // The record's revenue is the bid that cross-promotion is measured against, and 0.02 lies
    // inside the creative's window. The unit id is set to a text that can be recognised in the
    // start event.
    provider->rewardRecord = provider->Record(0.02);
    provider->rewardRecord->AdUnitIdentifier = "unit-of-record";
    using XPromoEvents = ZQXPromo::XPromoEvents;
    XPromoEvents::OnRewardAdStartedEvent.Add(this, [this](const XPromoEvents::Info& info) {
      // Marks a start that came from the no-fill fallback, so the two ways into cross-promotion
      // differ in the list.
      heard.push_back(std::string("xpromo started ") + (info->providerNoFill ? "no-fill " : "") + info->adUnitId);
    });
    AdEvents::AdStartedShow.Add(this, [this] { heard.push_back("AdStartedShow"); });
  }
  void TearDown() override {
    // The system goes first because it was given a plain pointer to the manager. The listeners are
    // removed because they capture this fixture, which is about to be destroyed.
    system.reset();
    manager.reset();
    ZQXPromo::XPromoEvents::OnRewardAdStartedEvent.Remove(this);
    AdEvents::AdStartedShow.Remove(this);
  }
  ZQGameSettings::GameSettings::XPromoSettings& XSettings() { return *settings.document->xPromoSettings; }

  // A fresh manager and system (a show takes the creative's driver), the creative ready.
  void Start() {
    // The old system is dropped before its manager is replaced, so it never holds a pointer to a
    // destroyed one.
    system.reset();
    manager = std::make_unique<ZQXPromo::XPromoManager>(nullptr);
    system = std::make_unique<AdSystemRewardVideos>();
    system->Initialise({provider}, manager.get(), &delegate);
    // Forgets requests and cached files of an earlier round, so that the new manager has to ask
    // for the picture again and the answer below has a request to meet.
    web.requests.clear();
    web.cached.clear();
    XSettings().enableXPromo = true;
    manager->InitializeXPromoAds(
        XPromoTest::Read<ZQServer::Requests::XPromoStruct>(
            R"({"object_id": "xs", "object_type": "xpromo_struct", "current_ltv": 1, "ordered_campaigns": [)" +
            XPromoTest::Entry({"A", "a", "testing", 1, 0.05f, 0.01f, 0}) + "]}"),
        {XPromoTest::Creative("a", "ad-a", {"a.png"}, "png", "rv")});
    // Chooses the testing creative first; its picture is then answered as loaded. Both are needed
    // before the manager reports a reward ad as available.
    manager->PreselectTestingAdForAllTypes();
    web.Answer("a.png", "ad-a", true);
    ASSERT_TRUE(manager->IsRewardAdAvailable());
  }
  void Request() {
    system->ShowRewardAd("shop", [this](VideoResult result) {
      heard.push_back("video " + std::to_string(static_cast<int>(result)));
    });
  }
  // Gives format, system cause, mediator cause and cross-promotion cause of the newest no-fill, in
  // that order, or an empty list if there was none.
  std::vector<std::string> LastNoFill() const {
    const auto noFill = analytics.Named("no_fill");
    if (noFill.empty()) return {};
    const auto& last = noFill.back();
    return {TextOf(last.Find("app_ad_unit_format")), TextOf(last.Find("app_ad_rejection_cause_system")),
            TextOf(last.Find("app_ad_rejection_cause_mediator")), TextOf(last.Find("app_ad_rejection_cause_xpromo"))};
  }

  XPromoTest::FakeWebResources web;
  CoreTest::FakeAttribution attribution;
  NoBlocker delegate;
  std::shared_ptr<FakeAdsProvider> provider = std::make_shared<FakeAdsProvider>("mediator");
  std::unique_ptr<ZQXPromo::XPromoManager> manager;
  std::unique_ptr<AdSystemRewardVideos> system;
  std::vector<std::string> heard;
};

TEST_F(RewardSourcesTest, CrossPromotionByBidThenMediationThenTheNoFillFallback) {
  // The bid is compared with the window from 0.01 to 0.05. At 0.02 the creative wins even though a
  // video is ready; at 0.06 the video goes first, and the creative gets a second chance only if
  // there is no video and the settings allow the fallback.
  struct Case {
    const char* what;
    double bid;
    bool providerReady;
    bool noFillAllowed;
    std::string shown;  // "xpromo", "xpromo no-fill", "provider" or "" for none
  };
  const Case cases[] = {
      {"a bid in the window", 0.02, true, true, "xpromo"},
      {"a bid above it", 0.06, true, true, "provider"},
      {"no fill, fallback allowed", 0.06, false, true, "xpromo no-fill"},
      {"no fill, fallback refused", 0.06, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    provider->calls.clear();
    XSettings().rewardNoFillAllowed = c.noFillAllowed;
    provider->rewardRecord->Revenue = c.bid;
    provider->rewardedReady = c.providerReady;
    provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::Rewarded;
    // An ASSERT inside Start leaves just Start. This wrapper ends the test as well, so no request
    // is made on a half-built system.
    ASSERT_NO_FATAL_FAILURE(Start());
    Request();
    if (c.shown == "xpromo") {
      EXPECT_EQ(heard, (std::vector<std::string>{"xpromo started unit-of-record", "AdStartedShow"}))
          << "the id is the provider's record's";
    } else if (c.shown == "xpromo no-fill") {
      ASSERT_EQ(heard.size(), 2u);
      // The fallback does not use the record's id but makes a new one of 32 characters, so the
      // text is checked by its beginning and its length.
      EXPECT_TRUE(heard.front().starts_with("xpromo started no-fill ")) << heard.front();
      EXPECT_EQ(heard.front().size(), std::string("xpromo started no-fill ").size() + 32) << "a generated id";
    }
    if (c.shown.starts_with("xpromo")) {
      EXPECT_EQ(provider->Count("ShowRewardedVideo"), 0);
      EXPECT_TRUE(AdSystemBase::IsAdShowing());
      // Plays the end of the creative, which does not finish by itself in the test. Until then the
      // showing flag stays up and the request stays open.
      manager->AdDisplayFinished(ZQXPromo::XPromoManager::AdType::REWARD);
      EXPECT_EQ(heard.back(), "video 3") << "its reward ends the request";
    } else if (c.shown == "provider") {
      EXPECT_EQ(provider->Count("ShowRewardedVideo"), 1);
      // The scripted provider starts and rewards within the show call, so both entries are there
      // without a frame passing.
      EXPECT_EQ(heard, (std::vector<std::string>{"AdStartedShow", "video 3"}));
    } else {
      EXPECT_EQ(heard, std::vector<std::string>{"video 0"}) << "answered at once";
      EXPECT_EQ(LastNoFill(), (std::vector<std::string>{"reward", "", "NO_FILL", "XPROMO_NO_FILL_IS_NOT_ALLOWED"}));
    }
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    EXPECT_FALSE(system->requestPending());
    world.Step();
  }
}

// Simulated, the creative's impression is only counted: its own events send analytics and end
// nothing, and the mediation video is the one shown.
TEST_F(RewardSourcesTest, ASimulatedCreativeLeavesTheRequestToMediation) {
  // Set before Start so that the new manager and system see it from the beginning. The provider's
  // outcome is left unset, so its video stays open until the test sends the reward event itself.
  XSettings().simulationMode = true;
  provider->rewardedReady = true;
  ASSERT_NO_FATAL_FAILURE(Start());
  Request();
  // Its start and its reward came within the show: neither raised a start nor ended the request.
  EXPECT_EQ(heard, std::vector<std::string>{"xpromo started unit-of-record"});
  // The video reached the provider although the creative had reported its start, so the flag and
  // the open request below belong to mediation.
  EXPECT_EQ(provider->Count("ShowRewardedVideo"), 1);
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  const size_t before = analytics.Named("ad_reward").size();
  // Skips and failures of a creative that is really shown end the request. Simulated, they may add
  // analytics events, but the mediation video still holds the request and the flag.
  ZQXPromo::XPromoEvents::OnRewardAdSkippedEvent.Send(nullptr);
  ZQXPromo::XPromoEvents::OnRewardAdShowFailedEvent.Send(0, "display failed");
  EXPECT_GT(analytics.Named("ad_reward").size(), before) << "they are reported";
  EXPECT_TRUE(system->requestPending());
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  // The provider's own reward event is what ends the request. The count of one confirms that the
  // simulated reward did not answer the caller earlier.
  ZQAds::Ads::AdsProviderBase::OnRewardedVideoAdRewardedEvent.Send();
  EXPECT_EQ(heard.back(), "video 3");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "video 3"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
}

}  // namespace
