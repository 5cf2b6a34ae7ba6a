// The cross-promotion counters against the local stand-in: what one world writes, the next world
// reads back (as text); the game itself reads at start-up and writes at its quit-time pause, and
// says nothing of counters offline. Through the start-up component's real focus sequence, only a
// resume into a new analytics session reads again.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "BackendStandInTest.h"
#include "ads/AdsProviderBase.h"
#include "app/Services.h"
#include "common/TestWorld.h"
#include "core/savedata/JsonUtility.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/HttpFake.h"
#include "engine/Scenes.h"
#include "xpromo/XPromoBucketLLE.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoLowLatencyCountersManager.h"
#include "xpromo/XPromoLowLatencyRequests.h"

namespace {

using ZQAds::Ads::AdsProviderBase;
using ZQAds::Ads::CoreAdImpressionData;
using ZQXPromo::XPromoLowLatencyCountersManager;
using ZQXPromo::XPromoLowLatencyRequests;

// Ends the run a few frames after a counters read was answered.
class CountersWatcher : public Engine::Component {
 public:
  // Static, so the test can hand the flag to RunFrom before the boot scene has created the
  // component that sets it.
  static inline std::atomic<bool> stop{false};

 protected:
  void Awake() override {
    DontDestroyOnLoad(gameObject());
    // The handler only marks the answer and leaves the counting of frames to Update. It captures
    // this and the event is static, so OnDestroy has to take it off again.
    XPromoLowLatencyRequests::OnReadAnswered.Add(this, [this] { m_answered = true; });
  }
  void OnDestroy() override { XPromoLowLatencyRequests::OnReadAnswered.Remove(this); }
  void Update() override {
    // m_frames moves only once m_answered is true, so a slow reply costs no frames of the margin:
    // the eleventh Update after the answer sets stop.
    if (m_answered && ++m_frames > 10) stop = true;
  }

 private:
  bool m_answered = false;
  int m_frames = 0;
};

class CountersRunTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<CountersWatcher>("BootCounters", "CountersWatcher"); }

  // The trailing slash matters: the request names are appended directly, which gives the paths
  // /counters/read and /counters/write that the tests look for.
  std::string CountersBase() const { return backend.baseUrl() + "counters/"; }
};

TEST_F(CountersRunTest, ANewWorldReadsBackWhatTheLastOneWrote) {
  auto counted = [](const XPromoLowLatencyCountersManager& counters) {
    return counters.ReadServerStructure().GetCurrentPlayerData();
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "the run that writes" : "the run that reads");
    Engine::Testing::World world;
    ConnectToBackend();
    Engine::Application::SetDeviceUniqueIdentifier("device-1");
    ZQCore::SaveData::SaveDataManager saveData;
    saveData.Initialise(nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    ASSERT_TRUE(XPromoLowLatencyRequests::SetServiceAddresses(CountersBase(), CountersBase()));
    XPromoLowLatencyCountersManager counters(nullptr);
    // The read is answered asynchronously, so the world has to be run until the reply is in before
    // the counters can be compared or added to.
    ASSERT_TRUE(Await(world, [&] { return counters.ReceivedReadRequest(); }));
    ASSERT_TRUE(counted(counters));
    if (run == 0) {
      // An unknown install reads as zeros.
      EXPECT_EQ(counted(counters)->mediator.interstitial.impressions, 0);
      AdsProviderBase::OnInterstitialAdStartedEvent.Send(CoreAdImpressionData("id", std::nullopt, "menu", 0.5f));
      AdsProviderBase::OnInterstitialAdStartedEvent.Send(CoreAdImpressionData("id", std::nullopt, "menu", 0.5f));
      AdsProviderBase::OnInterstitialAdClickedEvent.Send("menu");
      counters.DoOnApplicationFocus(false);
      ASSERT_TRUE(Await(world, [&] {
        for (const auto& request : backend.requests()) {
          if (request.path == "/counters/write" && request.status != 0) return true;
        }
        return false;
      }));
    } else {
      EXPECT_EQ(counted(counters)->mediator.interstitial.impressions, 2);
      EXPECT_EQ(counted(counters)->mediator.interstitial.clicks, 1);
      // One click over two impressions is 1 / 2 = 0.5, which a float holds exactly, so a plain
      // equality check is enough.
      EXPECT_EQ(counted(counters)->mediator.interstitial.ctr, 0.5f);
    }
  }
  ASSERT_EQ(RequestsTo("/counters/read"), 2u);
  for (const auto& request : backend.requests()) {
    if (request.path.rfind("/counters/", 0) != 0) continue;
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.status, 200);
  }
}

TEST_F(CountersRunTest, TheGameReadsAtStartUpAndWritesAtItsQuitTimePause) {
  Swervix::App::RegisterServiceCreators();
  Swervix::App::RegisterScenes();
  Swervix::App::Options options;
  options.online = true;
  options.backend = backend.baseUrl();
  options.counters = CountersBase();
  options.frames = 60 * 60;  // a bound only: the watcher ends the run
  std::string output;
  ASSERT_EQ(RunFrom("BootCounters", options, CountersWatcher::stop, output), 0) << output;
  const size_t read = output.find("counters: read answered");
  const size_t written = output.find("counters: write sent");
  ASSERT_NE(read, std::string::npos) << output;
  ASSERT_NE(written, std::string::npos) << output;
  // Positions in the output stand for order in time: the answer to the read, then the write, then
  // the line that reports the pause sequence as run, so the write goes out within that sequence.
  EXPECT_LT(read, written);
  EXPECT_LT(written, output.find("focus lost: pause sequence run"));
  EXPECT_GE(RequestsTo("/counters/write"), 1u);

  // Offline nothing is said of counters.
  Swervix::App::Options offline;
  offline.frames = 60;
  offline.fixedClock = true;
  // Never set, so only the limit of 60 frames ends the offline run.
  std::atomic<bool> never{false};
  ASSERT_EQ(RunFrom("Boot", offline, never, output), 0) << output;
  EXPECT_EQ(output.find("counters:"), std::string::npos) << output;
}

TEST_F(CountersRunTest, OnlyAResumeIntoANewAnalyticsSessionReadsAgain) {
  Engine::Testing::World world;
  Engine::Application::SetPersistentDataPath(dataDir());
  Swervix::App::RegisterServiceCreators();
  Swervix::App::RegisterScenes();
  const std::string base = "https://counters.example:743/";
  ASSERT_TRUE(XPromoLowLatencyRequests::SetServiceAddresses(base, base));
  // The wildcard answers both the read and the write with an empty JSON object.
  world.http().Script(base + "*", Engine::Http::FakeReply::Status(200, "{}"));
  Engine::Scenes::LoadScene("Boot");
  world.Frames(30);
  // Counts all matching requests since the world began, so the expected values below are running
  // totals.
  auto reads = [&] { return world.http().SentMatching(base + "read").size(); };
  ASSERT_EQ(reads(), 1u);
  AdsProviderBase::OnInterstitialAdStartedEvent.Send(CoreAdImpressionData("id", std::nullopt, "menu", 0.5f));
  // Decodes the saved record anew on each call, so the checks see the session count as it is
  // stored and not a copy held by the manager.
  auto sessionImpressions = [] {
    ZQXPromo::LowLatencyCounters::Impression saved;
    ZQCore::SaveData::JsonUtility::FromJson(
        ZQCore::Umbrella::Core().GetString(ZQXPromo::XPromoBucketLLE::IMPRESSIONS_COUNTER, ""), saved);
    return saved.previous_mopub_interstitial_impressions_session;
  };
  ASSERT_EQ(sessionImpressions(), 1);

  // The clock is moved between losing and regaining focus, so the resume sees exactly the given
  // absence. The two frames afterwards give the work started by the resume a chance to run.
  auto away = [&](int64_t milliseconds) {
    const int64_t now = Engine::DeviceClock::UtcNowMilliseconds();
    world.SetFocus(false);
    world.SetDeviceTime(now + milliseconds);
    world.SetFocus(true);
    world.Frames(2);
  };
  // The boundary is tested from both sides: an absence of exactly 120000 ms stays in the session,
  // so the totals remain 1 read and 1 impression. One millisecond more starts a new session, which
  // reads again and sets the session's impressions back to 0. Each absence is measured from the
  // current device time, so the first does not add to the second.
  away(120000);
  EXPECT_EQ(reads(), 1u);
  EXPECT_EQ(sessionImpressions(), 1);
  away(120001);
  EXPECT_EQ(reads(), 2u);
  EXPECT_EQ(sessionImpressions(), 0);
}

}  // namespace
