// The low-end device tests: download speed at pauses, the frame rate over a stage, free disk and
// memory from the meminfo reader, the use statistics that own them, and the debug overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/UseStatsManager.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/lowend/BandwidthTest.h"
#include "core/lowend/FramerateTest.h"
#include "core/lowend/MemInfo.h"
#include "core/lowend/MemInfoOverlay.h"
#include "core/lowend/MemoryInfoTest.h"
#include "core/lowend/MemoryInfoUtils.h"
#include "core/umbrella/Umbrella.h"
#include "core/webresources/ContentDelivery.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/HttpFake.h"
#include "engine/Input.h"
#include "engine/Overlay.h"
#include "frontend/GameCoreEvents.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace CoreTest {
namespace {

using Document = ZQGameSettings::GameSettings::GameSettings;
using Engine::Http::FakeReply;
using ZQCore::Umbrella;
using ZQCore::LowEndDeviceTests::BandwidthTest;
using ZQCore::LowEndDeviceTests::FramerateTest;
using ZQGameSettings::GameSettings::GameSettingsEvents;

// Checks the low-end device measurements inside a simulated world, where the test scripts the HTTP
// replies, moves the clock frame by frame and writes the meminfo file itself. The fixture connects
// a fake settings source, a download host and a known memory file. A measuring object has to exist
// before Switch sends its settings update, because it starts switched off and learns its state
// from that event. After that, pauses start downloads and stage events start and end the
// frame-rate average. The last tests put the same memory figures through the use statistics and
// the on-screen overlay.
constexpr const char* kCdn = "https://cdn.swervix.test/";
// The full address the bandwidth test is expected to ask for. It serves both to script the replies
// and to count the requests.
const std::string kTestFile = std::string(kCdn) + BandwidthTest::DOWNLOAD_PATH;

// Figures in kB; the lines holding "(" come after the plain ones they would otherwise overwrite.
constexpr const char* kMemInfo =
    "MemTotal:        3884436 kB\n"
    "MemFree:          204800 kB\n"
    "MemAvailable:    1500000 kB\n"
    "Cached:           512000 kB\n"
    "SwapCached:        20480 kB\n"
    "Active:           900000 kB\n"
    "Inactive:         600000 kB\n"
    "Active(anon):     300000 kB\n"
    "Inactive(anon):   100000 kB\n"
    "Active(file):     600000 kB\n"
    "Inactive(file):   500000 kB\n"
    "SwapTotal:       1048576 kB\n"
    "SwapFree:        1000000 kB\n";

using RemoteSettings = FakeGameSettings;

class LowEndTest : public testing::Test {
 protected:
  // The settings source, base address and meminfo path are set again before each test, since tests
  // here change the last two and would otherwise pass their values on.
  void SetUp() override {
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    ZQCore::WebResources::ContentDelivery::SetBaseAddress(kCdn);
    meminfo::SetPath(WriteMemInfo(kMemInfo));
  }

  // A settings update whose document switches the tests on or off.
  void Switch(bool on) {
    // Builds a new document for each call, so a test that has emptied the record of an earlier one
    // does not affect the next switch.
    remote.document = std::make_shared<Document>();
    remote.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    remote.document->xPromoSettings->enableLowEndDeviceSupportTest = on;
    // Filling in the document is not enough: the tests take over the switch when this event
    // arrives.
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
  }

  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned. Using the same name again overwrites the earlier file.
  std::string WriteMemInfo(const std::string& text, const std::string& name = "meminfo") {
    const std::string path = (std::filesystem::path(world.dataPath()) / name).string();
    std::ofstream(path) << text;
    return path;
  }

  // Counts the requests since the world was made, finished or not. Tests that loop therefore
  // compare against an earlier count.
  size_t Downloads() { return world.http().SentMatching(kTestFile).size(); }

  // Declared before the world and so destroyed after it. The umbrella was given this object's
  // address, which stays valid while the world shuts down.
  RemoteSettings remote;
  Engine::Testing::World world;
};

// With a file of 128000 bytes, one second gives 128000 bytes per second and two seconds give
// 64000.
TEST_F(LowEndTest, TheSpeedIsTheFileSizeOverTheDownloadTime) {
  for (double seconds : {1.0, 2.0}) {
    SCOPED_TRACE(seconds);
    BandwidthTest bandwidth;
    Switch(true);
    world.http().ScriptOnce(kTestFile, FakeReply::Status(200, std::string(128000, 'x')).After(seconds));
    bandwidth.DoOnApplicationPause(true);
    // Runs a quarter second past the scripted delay, so the reply has arrived when the figures are
    // read.
    world.RunFor(seconds + 0.25);
    EXPECT_FLOAT_EQ(bandwidth.GetBandWidthTestDownloadSpeed(), static_cast<float>(128000 / seconds));
    EXPECT_FLOAT_EQ(bandwidth.GetDownloadTime(), static_cast<float>(seconds));
  }
  EXPECT_EQ(Downloads(), 2u);
}

TEST_F(LowEndTest, OnlyAPauseWhileSwitchedOnDownloadsAndOneAtATime) {
  BandwidthTest bandwidth;
  // This script answers every matching request, unlike ScriptOnce, so the counts below depend on
  // the pauses and not on replies running out.
  world.http().Script(kTestFile, FakeReply::Status(200).After(0.5));
  bandwidth.DoOnApplicationPause(true);
  EXPECT_EQ(Downloads(), 0u) << "off until a settings update";
  Switch(true);
  bandwidth.DoOnApplicationPause(false);
  world.RunFor(1);
  EXPECT_EQ(Downloads(), 0u) << "a resume measures nothing";
  bandwidth.DoOnApplicationPause(true);
  // No time passes between these two pauses, so the first download is still waiting for its reply
  // when the second pause comes.
  bandwidth.DoOnApplicationPause(true);
  world.RunFor(1);
  EXPECT_EQ(Downloads(), 1u) << "a pause while one runs starts no second";
  bandwidth.DoOnApplicationPause(true);
  world.RunFor(1);
  EXPECT_EQ(Downloads(), 2u) << "after a success the next pause measures again";

  // The record is removed while the switch is on. The update must neither crash on the null record
  // nor turn the test off, so the next pause still downloads.
  remote.document->xPromoSettings = nullptr;
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  bandwidth.DoOnApplicationPause(true);
  EXPECT_EQ(Downloads(), 3u) << "a document without the record keeps the switch";
}

TEST_F(LowEndTest, AFailedDownloadEndsBandwidthTestingForTheRun) {
  // A missing connection and an HTTP error status must both count as failure. The failure belongs
  // to the object: the second round makes a new BandwidthTest, which downloads once again.
  for (const FakeReply& failure : {FakeReply::NoConnection(), FakeReply::Status(404)}) {
    BandwidthTest bandwidth;
    Switch(true);
    // Removes the lasting success script left by the previous round, which could otherwise answer
    // in place of this round's failure.
    world.http().ClearScripts();
    world.http().ScriptOnce(kTestFile, failure);
    const size_t before = Downloads();
    bandwidth.DoOnApplicationPause(true);
    world.RunFor(0.5);
    // From here a download would succeed and give a speed. A count of one more than before and a
    // speed of 0 therefore show that the second pause sent nothing.
    world.http().Script(kTestFile, FakeReply::Status(200).After(1));
    bandwidth.DoOnApplicationPause(true);
    world.RunFor(2);
    EXPECT_EQ(Downloads(), before + 1);
    EXPECT_EQ(bandwidth.GetBandWidthTestDownloadSpeed(), 0);
  }
}

TEST_F(LowEndTest, ADownloadMeasuredAsNoTimeChangesNothingAndWithoutAHostNothingIsFetched) {
  BandwidthTest bandwidth;
  Switch(true);
  world.http().Script(kTestFile, FakeReply::Status(200));
  bandwidth.DoOnApplicationPause(true);
  // Steps of zero length let the reply arrive without moving the clock, so the measured time is
  // exactly 0 and no speed can be worked out.
  world.Step(0);
  world.Step(0);
  EXPECT_EQ(Downloads(), 1u);
  EXPECT_EQ(bandwidth.GetBandWidthTestDownloadSpeed(), 0) << "128000 / 0 would be infinite";
  bandwidth.DoOnApplicationPause(true);
  EXPECT_EQ(Downloads(), 2u) << "not a failure: the next pause measures again";

  // Lets the second download finish. If it were still running, the next pause would start nothing
  // for that reason alone, and the check on the host would prove nothing.
  world.RunFor(0.25);
  ZQCore::WebResources::ContentDelivery::SetBaseAddress("");
  bandwidth.DoOnApplicationPause(true);
  EXPECT_EQ(Downloads(), 2u);
}

TEST_F(LowEndTest, TheFrameRateIsAveragedOverAStageAndHeldToTheRefreshRate) {
  FramerateTest rate;
  Switch(true);
  rate.HandleStageStartedEvent();
  // Four frames of 1/32 s take 0.125 s, and 4 / 0.125 is 32. If the zero-length frame below were
  // counted, the result would be 5 / 0.125, or 40.
  world.Frames(4, 1.0 / 32);
  world.Step(0);  // a frame of no time counts for nothing
  rate.HandleStageCompletedEvent();
  EXPECT_FLOAT_EQ(rate.GetAverageFPS(), 32);

  rate.HandleStageStartedEvent();
  rate.HandleStageCompletedEvent();
  EXPECT_FLOAT_EQ(rate.GetAverageFPS(), 32) << "a stage ending in its start frame keeps the average";

  rate.HandleStageStartedEvent();
  world.Frames(8, 1.0 / 75);
  rate.HandleStageCompletedEvent();
  EXPECT_FLOAT_EQ(rate.GetAverageFPS(), 60) << "75 fps on a 60 Hz screen";

  // With a refresh rate of 0 the result is 0 instead of the 32 that the frames would give. A new
  // object is used because the first one still holds its average of 60.
  Engine::Application::SetScreenRefreshRate(0);
  FramerateTest noRate;
  Switch(true);
  noRate.HandleStageStartedEvent();
  world.Frames(4, 1.0 / 32);
  noRate.HandleStageCompletedEvent();
  EXPECT_EQ(noRate.GetAverageFPS(), 0);
}

TEST_F(LowEndTest, TheGameStageEventsDriveTheMeasurement) {
  using ZQGameCore::GameCoreEvents;
  // Held by pointer so that the test can destroy it while the world and its events live on.
  auto rate = std::make_unique<FramerateTest>();
  Switch(true);
  GameCoreEvents::SendGameStageStartedEvent();
  world.Frames(4, 1.0 / 32);
  GameCoreEvents::SendGameStageFailedEvent();
  EXPECT_FLOAT_EQ(rate->GetAverageFPS(), 32) << "a failed stage ends the measurement too";

  GameCoreEvents::SendGameStageStartedEvent();
  world.Frames(4, 1.0 / 16);
  GameCoreEvents::SendGameStageCompletedEvent();
  EXPECT_FLOAT_EQ(rate->GetAverageFPS(), 16);

  // The event sent next would call into a destroyed object if its destructor had left the handler
  // registered.
  rate.reset();
  GameCoreEvents::SendGameStageStartedEvent();  // a destroyed test is no longer a listener
}

TEST_F(LowEndTest, ASecondStageStartStopsTheEarlierMeasurement) {
  FramerateTest rate;
  // The number of routines the world runs by itself. The later checks compare with this baseline,
  // so they do not depend on what else is running.
  const size_t idle = world.engine().liveRoutineCount();
  rate.HandleStageStartedEvent();
  EXPECT_EQ(world.engine().liveRoutineCount(), idle) << "switched off: nothing runs";
  Switch(true);
  rate.HandleStageStartedEvent();
  // These two frames take 0.125 s, as do the four after the restart. If both groups were counted
  // the average would be 6 / 0.25, or 24, so a result of 32 shows that the first group was
  // dropped.
  world.Frames(2, 1.0 / 16);
  rate.HandleStageStartedEvent();
  world.Frames(4, 1.0 / 32);
  EXPECT_EQ(world.engine().liveRoutineCount(), idle + 1);
  rate.HandleStageCompletedEvent();
  EXPECT_FLOAT_EQ(rate.GetAverageFPS(), 32) << "only the frames since the second start";
  EXPECT_EQ(world.engine().liveRoutineCount(), idle);
}

// The reader turns kB into whole MB by dividing by 1024 and dropping the rest: 3884436 kB becomes
// 3793. The available RAM is the free figure plus the cache, 200 + 500 = 700, and not the 1464 of
// the MemAvailable line.
TEST_F(LowEndTest, TheMemInfoReaderFollowsItsLineRules) {
  ASSERT_TRUE(meminfo::getMemInfo());
  // A reference to the reader's own figures, so it shows the result of every later read without
  // being fetched again.
  const meminfo::meminf& m = meminfo::minf();
  EXPECT_EQ(m.memtotal, 3793);
  EXPECT_EQ(m.memfree, 200);
  EXPECT_EQ(m.memavailable, 1464);
  EXPECT_EQ(m.memcache, 500) << "the swap-cache line is not the cache";
  EXPECT_EQ(m.swapcached, 20);
  EXPECT_EQ(m.active, 878) << "the \"(\" lines set nothing";
  EXPECT_EQ(m.inactive, 585);
  EXPECT_EQ(m.swaptotal, 1024);
  EXPECT_EQ(m.swapfree, 976);
  EXPECT_EQ(ZQCore::Utils::MemoryInfoUtils::GetAvailableRAMSpace(), 700);

  struct Case {
    const char* text;
    // Names the one figure that the line may set, so a single loop can check different fields.
    int meminfo::meminf::*field;
    int value;
  };
  // Two of the names contain another one: a loose match could let "Inactive" set active, or
  // "SwapCached" set memcache. The third case shows the rounding, as 1023 kB is just short of 1 MB
  // and gives 0.
  const std::vector<Case> single = {
      {"Inactive: 2048 kB\n", &meminfo::meminf::inactive, 2},
      {"SwapCached: 2048 kB\n", &meminfo::meminf::swapcached, 2},
      {"MemFree: 1023 kB\n", &meminfo::meminf::memfree, 0},
  };
  for (const Case& c : single) {
    SCOPED_TRACE(c.text);
    meminfo::SetPath(WriteMemInfo(c.text, "single"));
    ASSERT_TRUE(meminfo::getMemInfo());
    // Starts from the default figures and sets just the field of this case, so a line that also
    // changed one of the other compared fields fails the check.
    meminfo::meminf expected;
    expected.*c.field = c.value;
    EXPECT_EQ(std::vector<int>({m.active, m.inactive, m.memcache, m.swapcached, m.memfree}),
              std::vector<int>({expected.active, expected.inactive, expected.memcache, expected.swapcached,
                                expected.memfree}));
  }

  // Reads good figures first. The zeros after the failed read then prove that the old values were
  // cleared, since memtotal was 3793 just before.
  meminfo::SetPath(WriteMemInfo(kMemInfo));
  ASSERT_TRUE(meminfo::getMemInfo());
  meminfo::SetPath(world.dataPath() + "/missing");
  EXPECT_FALSE(meminfo::getMemInfo());
  EXPECT_EQ(m.memtotal, 0) << "the figures are cleared first";
  EXPECT_EQ(ZQCore::Utils::MemoryInfoUtils::GetAvailableRAMSpace(), 0);
}

TEST_F(LowEndTest, UseStatsHandThePauseToTheBandwidthTestThenTheMemoryTest) {
  // The first of the three numbers is the free space that the statistics are expected to report.
  Engine::Application::SetStorageSpace(Engine::StorageSpace{1234, 5000, 3766});
  ZQCore::Stats::UseStatsManager stats;
  stats.Initialise(nullptr);
  Switch(true);
  world.RunFor(1);
  EXPECT_EQ(stats.GetDownloadSpeed(), 0) << "never paused";
  EXPECT_EQ(stats.GetAvailableDiskSpaceInMB(), 0);
  EXPECT_EQ(stats.GetAvailableRAMSpaceInMB(), 0);

  // Starts at -1, a value the statistics do not give here, so a reply function that was never
  // called cannot pass for a disk figure of 0.
  int diskSeenByTheDownload = -1;
  // The reply function runs while the pause is still being handled, so it can record which figures
  // existed when the download was sent.
  world.http().Script(kTestFile, [&](const Engine::Http::Request&) {
    diskSeenByTheDownload = stats.GetAvailableDiskSpaceInMB();
    return FakeReply::Status(200).After(1);
  });
  stats.DoOnApplicationPause(false);
  EXPECT_EQ(stats.GetAvailableDiskSpaceInMB(), 0) << "a resume measures no memory";
  stats.DoOnApplicationPause(true);
  EXPECT_EQ(diskSeenByTheDownload, 0) << "the download starts before the memory test";
  EXPECT_EQ(stats.GetAvailableDiskSpaceInMB(), 1234);
  EXPECT_EQ(stats.GetAvailableRAMSpaceInMB(), 700);
  // The disk and memory figures were ready as soon as the pause returned, but the speed needs the
  // one-second reply to arrive first. The scripted reply has no body, yet the speed is 128000, so
  // the size is a fixed figure and not the length received.
  world.RunFor(1.25);
  EXPECT_FLOAT_EQ(stats.GetDownloadSpeed(), 128000);
}

TEST_F(LowEndTest, TheOverlayShowsTheFiguresAndItsButtonsWork) {
  Engine::GameObject::Create("Overlay")->AddComponent<test>();
  world.Step();
  const float height = static_cast<float>(Engine::Application::screenHeight());
  // The comparison covers order as well as content: two buttons, nine figures, then the total,
  // which makes 12 controls.
  std::vector<Engine::Overlay::Control> expected = {
      {Engine::Overlay::Kind::Button, {10, height - 85, 280, 75}, "Get MemInfo", 35},
      {Engine::Overlay::Kind::Button, {315, height - 85, 300, 75}, "Native Gc Collect", 35},
  };
  const char* captions[] = {"memtotal: \t<color=cyan>3793",   "memfree: \t\t<color=cyan>200",
                            "memavailable: \t<color=cyan>1464", "active: \t\t<color=cyan>878",
                            "inactive: \t\t<color=cyan>585",    "memcache: \t<color=cyan>500",
                            "swapcached: \t<color=cyan>20",     "swaptotal: \t<color=cyan>1024",
                            "swapfree: \t<color=cyan>976"};
  // The labels start at 10 and are 50 apart, so the nine figures end at 410 and the total stands
  // at 460.
  float top = 10;
  for (const char* caption : captions) {
    expected.push_back({Engine::Overlay::Kind::Label, {50, top, 450, 40}, std::string(caption) + "</color>", 35});
    top += 50;
  }
  expected.push_back({Engine::Overlay::Kind::Label, {50, top, 450, 40}, "Total Free: \t<color=lime>700</color>", 35});
  EXPECT_EQ(Engine::Overlay::Controls(), expected);

  meminfo::SetPath(WriteMemInfo("MemFree: 2048 kB\n", "other"));
  world.Step();
  // Index 3 is the second label, after the two buttons and memtotal. The file has already changed,
  // but the overlay keeps the figures it read before.
  EXPECT_EQ(Engine::Overlay::Controls()[3].text, "memfree: \t\t<color=cyan>200</color>") << "until pressed";
  Engine::Overlay::Press("Get MemInfo");
  Engine::Overlay::Press("Native Gc Collect");
  world.Step();
  world.Step();
  EXPECT_EQ(Engine::Overlay::Controls()[3].text, "memfree: \t\t<color=cyan>2</color>");
  // Two frames have passed since the press, and the single call shows that one press asks for one
  // collection.
  EXPECT_EQ(Engine::AndroidBridge::Calls("java.lang.System", "gc").size(), 1u);

  EXPECT_FALSE(Engine::Application::quitRequested());
  Engine::Input::PressKey(Engine::Input::KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(Engine::Application::quitRequested()) << "the back key quits";
}

TEST_F(LowEndTest, TheOverlayUsesSmallerControlsOffTheMobilePlatforms) {
  // Set before the overlay is created, so that its first frame already uses this platform's sizes.
  Engine::Application::SetPlatform("Linux");
  auto* overlay = Engine::GameObject::Create("Overlay")->AddComponent<test>();
  world.Step();
  EXPECT_EQ(overlay->bx, 0);
  EXPECT_EQ(overlay->by, 0);
  // Stops the test here if controls are missing, since the lines below index into the list.
  ASSERT_EQ(Engine::Overlay::Controls().size(), 12u);
  EXPECT_EQ(Engine::Overlay::Controls()[0].fontSize, 22);
  EXPECT_EQ(Engine::Overlay::Controls()[1].rect, Engine::Rect(200, Engine::Application::screenHeight() - 50.0f, 200, 40));
}

}  // namespace
}  // namespace CoreTest
