// The web image cache over the scripted HTTP client and a manual clock: shared downloads, the memory
// and disk caches and their freshness, cancel keys and destroyed requesters, failures, time-outs,
// the bound on disk operations, oversized and undecodable images, and the pinned URL key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/WebImage.h"
#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/HttpFake.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "settings/GameSettings.h"

namespace CoreTest {
namespace {

namespace fs = std::filesystem;
using Engine::Http::FakeReply;
using Engine::Log::Level;
using Engine::Testing::World;
using ZQCore::Utils::WebImage;

// Shared by every requester object, so the order of its lines shows who was answered first. It
// outlives a single test: the fixture's SetUp clears it, and a test that runs without the fixture
// has to clear it itself, or lines of an earlier test would enter its comparison.
std::vector<std::string> g_events;  // what every requester heard, in order

// A component and not a plain object, because a request is tied to something that can be
// destroyed: one test destroys a requester while its download runs and expects no callback to
// arrive.
class Requester : public Engine::Component {
 public:
  void Ask(const std::string& url, const std::string& cancelKey, float timeout = WebImage::NO_TIMEOUT) {
    WebImage::Request(url, {this, &Requester::OnLoaded}, {this, &Requester::OnFailed}, {this, &Requester::OnProgress},
                      cancelKey, timeout);
  }
  void OnLoaded(std::shared_ptr<Engine::Texture2D> texture, bool isCached) {
    held = texture;
    // In these tests isCached is true only for an answer from memory. A disk copy reports
    // "loaded", just as a download does, so telling those two apart takes the count of sent
    // requests.
    g_events.push_back(gameObject()->name() + (isCached ? " cached " : " loaded ") + std::to_string(texture->width()) +
                       "x" + std::to_string(texture->height()));
  }
  void OnFailed(const std::string& error) { g_events.push_back(gameObject()->name() + " failed: " + error); }
  void OnProgress(float progress, bool done) {
    // Only the finishing call goes into the list. The calls before it depend on how many frames a
    // download lasts, so they are merely counted and cannot disturb the exact comparisons.
    if (done) g_events.push_back(gameObject()->name() + " progress " + std::to_string(progress) + " done");
    ++progressCalls;
  }

  std::shared_ptr<Engine::Texture2D> held;  // a caller's hold keeps the memory entry
  int progressCalls = 0;
};

Requester* Make(const char* name) { return Engine::GameObject::Create(name)->AddComponent<Requester>(); }

std::string Png() {
  return Engine::Files::ReadAll(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png").value_or("");
}

// The PNG with its header saying 10000 x 10000 (its checksum is not checked by the decoder).
std::string HugePng() {
  std::string png = Png();
  // A PNG begins with 8 signature bytes, then 4 of chunk length and 4 of chunk type, which puts
  // the width at byte 16 and the height at byte 20, each as four bytes with the highest first.
  // 10000 is 0x2710, so the last two bytes become 0x27 and 0x10.
  for (size_t at : {size_t{16}, size_t{20}}) {
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = static_cast<char>(10000 >> 8);
    png[at + 3] = static_cast<char>(10000 & 0xFF);
  }
  return png;
}

class WebImageTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }

  size_t Sent(const std::string& url) { return world.http().SentMatching(url).size(); }

  // A disk copy of `url` written `ageSeconds` ago by the device clock.
  std::string PlaceCopy(const std::string& url, const std::string& bytes, int64_t ageSeconds) {
    // The path comes from the same key function the cache uses, so a file written here is found by
    // a later request for this URL without any download having taken place.
    const std::string path = WebImage::DiskCopyPath(WebImage::GetHashCodeInt64(url));
    EXPECT_TRUE(Engine::AtomicFile::Write(path, bytes).ok());
    // The age is counted back from the device clock, not from the clock of the machine running the
    // test: ageSeconds of 10 gives a time 10000 ms before the device's present.
    const std::chrono::sys_time<std::chrono::milliseconds> written{
        std::chrono::milliseconds(Engine::DeviceClock::UtcNowMilliseconds() - ageSeconds * 1000)};
    // last_write_time takes a time of the file clock, whose epoch may differ from the system
    // clock's, hence the conversion.
    fs::last_write_time(path, std::chrono::file_clock::from_sys(written));
    return path;
  }

  World world;
};

TEST_F(WebImageTest, TwoRequestsShareOneDownloadAndAreServedInRequestOrder) {
  // The reply is held back for three frames so that the second request arrives while the first
  // one's download is still running and joins it.
  world.http().Script("https://cdn.test/a.png", FakeReply::Status(200, Png()).AfterFrames(3));
  Requester* first = Make("first");
  Requester* second = Make("second");
  first->Ask("https://cdn.test/a.png", "k1");
  second->Ask("https://cdn.test/a.png", "k2");
  world.Frames(5);

  EXPECT_EQ(Sent("https://cdn.test/a.png"), 1u);
  // Progress goes to the requester that began the download. The one that joined hears just the
  // result, after the first.
  EXPECT_EQ(g_events, (std::vector<std::string>{"first progress 1.000000 done", "first loaded 3x2", "second loaded 3x2"}));
  EXPECT_GE(first->progressCalls, 3) << "once a frame while it downloads";
  EXPECT_EQ(second->progressCalls, 0);
  EXPECT_EQ(first->held, second->held) << "one texture";
  EXPECT_TRUE(fs::exists(WebImage::DiskCopyPath(WebImage::GetHashCodeInt64("https://cdn.test/a.png"))));

  // Held by a caller, it is in memory: answered within the call.
  g_events.clear();
  Requester* third = Make("third");
  third->Ask("https://cdn.test/a.png", "k3");
  EXPECT_EQ(g_events, (std::vector<std::string>{"third progress 1.000000 done", "third cached 3x2"}));

  // Once no caller holds it, the memory entry is gone and the disk copy answers.
  for (Requester* requester : {first, second, third}) requester->held.reset();
  g_events.clear();
  Make("fourth")->Ask("https://cdn.test/a.png", "k4");
  world.Step();
  // No finishing progress call comes with an answer from disk, unlike one from memory or from a
  // download. The unchanged count of one sent request proves that the image did not come over the
  // network again.
  EXPECT_EQ(g_events, (std::vector<std::string>{"fourth loaded 3x2"}));
  EXPECT_EQ(Sent("https://cdn.test/a.png"), 1u);
}

class Settings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() override { return document; }
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> document;
};

TEST_F(WebImageTest, ADiskCopyIsUsedWhileFresherThanTheLongerOfThreeDaysAndTheSettings) {
  world.http().Script("https://cdn.test/*", FakeReply::Status(200, Png()));
  Settings settings;
  ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
  struct Case {
    int64_t imageCacheTimeout;  // ms; -1: no webImageSettings
    int64_t ageSeconds;
    bool used;
  };
  // The limit is the larger of 4320 s and the setting, and a copy must be strictly younger. 1000
  // ms is far below the floor, so 4319 s passes and 4320 s does not. 86400000 ms gives 86400 s, so
  // 86399 passes and 86400 fails. The last case shows that a part of a second does not count: the
  // extra 999 ms leave the limit at 86400 s.
  const std::vector<Case> cases = {
      {-1, 4319, true},      {-1, 4320, false},     {1000, 4319, true},       {1000, 4320, false},
      {86400000, 86399, true}, {86400000, 86400, false}, {86400999, 86400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.imageCacheTimeout) + " ms, " + std::to_string(c.ageSeconds) + " s");
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    // A value of -1 leaves webImageSettings null, which checks that the floor also holds when the
    // settings document has no such section.
    if (c.imageCacheTimeout >= 0) {
      settings.document->webImageSettings = std::make_shared<ZQGameSettings::GameSettings::WebImageSettings>();
      settings.document->webImageSettings->imageCacheTimeout = c.imageCacheTimeout;
    }
    // The index in the URL gives each case its own key, so no case can be answered by an image
    // left from an earlier one. The subtraction works only because c is a reference into the
    // vector; a copy would have an unrelated address.
    const std::string url = "https://cdn.test/" + std::to_string(&c - cases.data()) + ".png";
    PlaceCopy(url, Png(), c.ageSeconds);
    Requester* requester = Make("r");
    requester->Ask(url, "k");
    world.Frames(2);
    EXPECT_EQ(Sent(url), c.used ? 0u : 1u);
    // The image arrives in every case; only its source differs.
    ASSERT_TRUE(requester->held);
  }
}

TEST_F(WebImageTest, AnEmptyCancelKeyDoesNothing) {
  Make("r")->Ask("https://cdn.test/a.png", "");
  world.Frames(3);
  // An empty key ends the request before anything is sent, and the requester is not told: neither
  // failure nor progress is heard.
  EXPECT_TRUE(world.http().sent().empty());
  EXPECT_TRUE(g_events.empty());
}

TEST_F(WebImageTest, DestroyedAndCancelledRequestersAreSkippedAndOthersServed) {
  world.http().Script("https://cdn.test/*", FakeReply::Status(200, Png()).AfterFrames(2));
  // Destroyed while it downloads; the next request is answered from the copy it left.
  Requester* gone = Make("gone");
  gone->Ask("https://cdn.test/a.png", "k1");
  Engine::Object::Destroy(gone);
  // Four frames outlast the two-frame reply. The download runs to its end although nobody is left
  // to hear it, and still writes its disk copy, which the next request depends on.
  world.Frames(4);
  EXPECT_TRUE(g_events.empty());
  Make("next")->Ask("https://cdn.test/a.png", "k2");
  world.Step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"next loaded 3x2"}));
  EXPECT_EQ(Sent("https://cdn.test/a.png"), 1u);

  // The first requester cancelled: the second waiter still gets the image.
  g_events.clear();
  Make("cancelled")->Ask("https://cdn.test/b.png", "k3");
  Make("waiting")->Ask("https://cdn.test/b.png", "k4");
  // Cancelling by key removes one waiter, not the shared download. The cancelled requester hears
  // nothing at all, not even a failure, although it was the one that began the download.
  WebImage::CancelRequest("k3");
  world.Frames(4);
  EXPECT_EQ(g_events, (std::vector<std::string>{"waiting loaded 3x2"}));
}

TEST_F(WebImageTest, AFailureReachesTheFirstRequesterOnlyAndALaterRequestDownloadsAgain) {
  // The one-time reply is used up by the first download, after which the standing 200 reply
  // answers. That lets the later request succeed at the same URL.
  world.http().ScriptOnce("https://cdn.test/a.png", FakeReply::Status(404));
  world.http().Script("https://cdn.test/a.png", FakeReply::Status(200, Png()));
  Make("first")->Ask("https://cdn.test/a.png", "k1");
  Make("second")->Ask("https://cdn.test/a.png", "k2");
  world.Frames(3);
  // The requester that joined gets no callback of either kind. A caller that shares a download
  // therefore cannot count on being told when it fails.
  EXPECT_EQ(g_events, (std::vector<std::string>{"first progress 1.000000 done", "first failed: HTTP 404"}));

  Make("later")->Ask("https://cdn.test/a.png", "k3");
  world.Frames(3);
  // Two sends show that a failure is not remembered: the later request starts a new download.
  EXPECT_EQ(Sent("https://cdn.test/a.png"), 2u);
  EXPECT_EQ(g_events.back(), "later loaded 3x2");
}

TEST_F(WebImageTest, TimesOutAfterItsScaledSecondsAndNeverWhileTheGameIsPaused) {
  world.http().Script("https://cdn.test/*", FakeReply::Stall());
  Requester* requester = Make("r");
  requester->Ask("https://cdn.test/slow.png", "k", 1);
  // 0.98 s stays just under the limit of 1 s; the further 0.1 s carries it to 1.08 s.
  world.RunFor(0.98);
  EXPECT_TRUE(g_events.empty());
  world.RunFor(0.1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r failed: timeout"}));
  EXPECT_EQ(world.http().pendingCount(), 0u) << "its download is stopped";

  g_events.clear();
  // The time-out counts scaled time, so at scale 0 it stands still: 30 s of running add nothing to
  // it and the request stays open without a word to the requester.
  Engine::Time::SetTimeScale(0);
  requester->Ask("https://cdn.test/paused.png", "k", 1);
  world.RunFor(30);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(WebImageTest, AtMostFiveDiskOperationsRunInAFrame) {
  for (int i = 0; i < 7; ++i) PlaceCopy("https://cdn.test/" + std::to_string(i) + ".png", Png(), 10);
  // All seven share one cancel key, so a key need not be unique among requests.
  for (int i = 0; i < 7; ++i) Make("r")->Ask("https://cdn.test/" + std::to_string(i) + ".png", "k");
  EXPECT_EQ(g_events.size(), 5u);
  // The five answers have already been delivered, yet their operations still count. A slot is
  // freed as frames pass and not when its callback returns, so requests six and seven wait for the
  // next frame.
  EXPECT_EQ(WebImage::ioOperationsInFlight(), 5);
  world.Step();
  EXPECT_EQ(g_events.size(), 7u);
  world.Step();
  EXPECT_EQ(WebImage::ioOperationsInFlight(), 0);
  EXPECT_TRUE(world.http().sent().empty());
}

TEST_F(WebImageTest, OversizedAndUndecodableImagesEndAsDecided) {
  // One byte over the bound. The bytes are no image either, but the expected message is about
  // size, so the size check comes before decoding.
  world.http().Script("https://cdn.test/big.png", FakeReply::Status(200, std::string(WebImage::MAX_SIZE_BYTES + 1, 'x')));
  world.http().Script("https://cdn.test/huge.png", FakeReply::Status(200, HugePng()));
  struct Case {
    const char* url;
    const char* error;
  };
  for (const Case& c : {Case{"https://cdn.test/big.png", "larger than 1048576 bytes"},
                        Case{"https://cdn.test/huge.png", "10000 x 10000 pixels, more than 4096 x 4096"}}) {
    SCOPED_TRACE(c.url);
    g_events.clear();
    Make("r")->Ask(c.url, "k");
    world.Frames(3);
    ASSERT_EQ(g_events.size(), 2u);
    // The whole body arrives before it is judged, so the finishing progress call comes first and
    // the failure second.
    EXPECT_EQ(g_events[0], "r progress 1.000000 done");
    EXPECT_NE(g_events[1].find(c.error), std::string::npos) << g_events[1];
    EXPECT_FALSE(fs::exists(WebImage::DiskCopyPath(WebImage::GetHashCodeInt64(c.url))));
    Make("again")->Ask(c.url, "k");
    world.Frames(3);
    EXPECT_EQ(Sent(c.url), 2u) << "nothing was kept";
  }
  world.ExpectLog(Level::Warning, "10000 x 10000");

  // A fresh copy cut short: deleted, and the image fetched again for the same waiters.
  world.http().Script("https://cdn.test/cut.png", FakeReply::Status(200, Png()));
  // Ten seconds old, the copy passes the age check, so only the attempt to decode its 50 bytes can
  // reject it.
  const std::string copy = PlaceCopy("https://cdn.test/cut.png", Png().substr(0, 50), 10);
  g_events.clear();
  Make("one")->Ask("https://cdn.test/cut.png", "k1");
  Make("two")->Ask("https://cdn.test/cut.png", "k2");
  world.Frames(4);
  EXPECT_EQ(Sent("https://cdn.test/cut.png"), 1u);
  // The bad copy itself causes no callback. Both waiters stay on and see what looks like an
  // ordinary first download, with progress going to the first of them.
  EXPECT_EQ(g_events, (std::vector<std::string>{"one progress 1.000000 done", "one loaded 3x2", "two loaded 3x2"}));
  EXPECT_EQ(Engine::Files::ReadAll(copy), Png()) << "replaced by the download";
  world.ExpectLog(Level::Warning, "unreadable and is fetched again");
}

TEST(WebImageKey, IsPinnedBecauseDiskCopiesAreFoundByIt) {
  World world;
  // A change to the hash would leave the copies already on a device under names nobody looks up
  // any more, so this value must stay the same from one release to the next.
  EXPECT_EQ(WebImage::GetHashCodeInt64("https://cdn.test/images/banner.png"), 5973982174318822963u);
  EXPECT_EQ(WebImage::GetHashCodeInt64(""), (uint64_t{2166136261u} << 32) | 2166136261u);
  // The key is two 32-bit hashes side by side, the first half of the text in the high word and the
  // second in the low word. For one character the split is 1 / 2 = 0, so the high word keeps its
  // starting value and only the low word changes.
  EXPECT_EQ(WebImage::GetHashCodeInt64("a"), (uint64_t{2166136261u} << 32) | 3826002220u) << "the first half is empty";
  EXPECT_EQ(WebImage::DiskCopyPath(42), world.cachePath() + "/CACHE42");
}

TEST(WebImageFiles, LoadImageFromDiskReadsALocalFileWithoutFileScheme) {
  World world;
  g_events.clear();
  const std::string path = world.dataPath() + "/local.png";
  ASSERT_TRUE(Engine::AtomicFile::Write(path, Png()).ok());
  Requester* requester = Engine::GameObject::Create("local")->AddComponent<Requester>();
  // The scheme is cut off before the file is opened, and the next call passes a bare path, so both
  // forms are accepted. The answer comes within the call and without progress.
  WebImage::LoadImageFromDisk("file://" + path, {requester, &Requester::OnLoaded}, {requester, &Requester::OnFailed},
                              {requester, &Requester::OnProgress}, "k");
  EXPECT_EQ(g_events, (std::vector<std::string>{"local loaded 3x2"}));
  WebImage::LoadImageFromDisk(world.dataPath() + "/missing.png", {requester, &Requester::OnLoaded},
                              {requester, &Requester::OnFailed}, {requester, &Requester::OnProgress}, "k");
  // A missing file leaves nothing but a warning in the log; a caller that waits for a callback
  // would wait for ever.
  EXPECT_EQ(g_events.size(), 1u) << "neither failure nor progress is called";
  EXPECT_TRUE(fs::exists(path)) << "a local file is never deleted";
  world.ExpectLog(Level::Warning, "cannot load");
}

}  // namespace
}  // namespace CoreTest
