// The web resources cache: one download per URL however many ask, the list and files across restarts,
// files that vanish, failures, refused formats, stalled downloads, the start-up purge and damaged
// lists; once end to end over libcurl against a peer on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/Listener.h"
#include "common/TestWorld.h"
#include "core/json/BinaryValue.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "core/webresources/ContentDelivery.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/Files.h"
#include "engine/Time.h"

namespace CoreTest {
namespace {

namespace fs = std::filesystem;
using Engine::Http::FakeReply;
using Engine::Log::Level;
using Engine::Testing::World;
using ZQCore::WebResources::WebResourcesManager;
namespace ContentDelivery = ZQCore::WebResources::ContentDelivery;

// Ends in a slash because the relative URLs of the tests are appended to it as they stand.
constexpr char CDN[] = "https://cdn.test/game/";

// The frame is kept so a test can tell an answer given within the call from one in a later frame,
// and compare when two clients heard.
struct Heard {
  std::string resourceId;
  bool succeeded = false;
  int frame = 0;
};

class Client : public WebResourcesManager::IDelegate {
 public:
  void GetWebResourceCacheFinished(const std::string& resourceId, bool succeeded) override {
    heard.push_back({resourceId, succeeded, Engine::Time::frameCount()});
  }
  std::vector<Heard> heard;
};

class WebResourcesTest : public ::testing::Test {
 protected:
  // Without a base address every request is refused at once, so it has to be set before any test
  // body runs.
  void SetUp() override { ASSERT_TRUE(ContentDelivery::SetBaseAddress(CDN)); }

  // Counts by the full address, since that is what the HTTP client sees, while the manager's lists
  // are keyed by the relative URL.
  size_t Sent(const std::string& relative) { return world.http().SentMatching(std::string(CDN) + relative).size(); }

  // Caches `url` with the fake answering `body`, and waits for the outcome.
  void Download(WebResourcesManager& manager, const std::string& url, const std::string& body) {
    // Scripted for one reply only, so a second download of the same URL can be given a different
    // body.
    world.http().ScriptOnce(std::string(CDN) + url, FakeReply::Status(200, body));
    Client client;
    manager.CacheResource(url, "id", &client);
    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // and fails at its own expectations.
    ASSERT_TRUE(world.RunUntil([&] { return !client.heard.empty(); }, 100));
    ASSERT_TRUE(client.heard[0].succeeded);
  }

  // Declared before the manager, so it is built first and destroyed last: the manager has its
  // clock, files and HTTP client for its whole life.
  World world;
  WebResourcesManager manager;
};

TEST_F(WebResourcesTest, TwoCallsInOneFrameShareOneDownloadAndTheSecondHearsLaterFromTheCache) {
  world.http().Script(std::string(CDN) + "ads/a.mp4", FakeReply::Status(200, "video bytes").AfterFrames(2));
  Client first, second;
  manager.CacheResource("ads/a.mp4", "first", &first);
  // The URL is already listed as downloading, so this call sends nothing and its client is held
  // back until that download has ended.
  manager.CacheResource("ads/a.mp4", "second", &second);
  EXPECT_TRUE(second.heard.empty()) << "it waits for the running download";
  const int called = Engine::Time::frameCount();
  ASSERT_TRUE(world.RunUntil([&] { return !second.heard.empty(); }, 100));

  EXPECT_EQ(Sent("ads/a.mp4"), 1u);
  ASSERT_EQ(first.heard.size(), 1u);
  ASSERT_EQ(second.heard.size(), 1u);
  EXPECT_EQ(first.heard[0].resourceId, "first");
  EXPECT_TRUE(first.heard[0].succeeded);
  EXPECT_EQ(second.heard[0].resourceId, "second");
  EXPECT_TRUE(second.heard[0].succeeded);
  // An answer that needs the network never comes within the call, so a caller can finish its own
  // work before it is called back.
  EXPECT_GT(first.heard[0].frame, called);
  EXPECT_GE(second.heard[0].frame, first.heard[0].frame) << "asks again once the download has ended";

  const std::optional<std::string> path = manager.GetCachedResource("ads/a.mp4");
  ASSERT_TRUE(path);
  // The file name is the MD5 of the relative URL as the caller passed it, not of the full address,
  // followed by a dot and the format. A change of base address therefore keeps the files already
  // stored.
  EXPECT_EQ(*path, (fs::path(world.dataPath()) / "WebResourcesCachedData" /
                    (ZQCore::Utils::Encryption::CalculateMD5Hash("ads/a.mp4") + ".mp4")).string());
  EXPECT_EQ(Engine::Files::ReadAll(*path), "video bytes");
  EXPECT_TRUE(manager.downloadingResources().empty());
}

TEST_F(WebResourcesTest, TheEntrySurvivesARestartAndAHandDeletedFileIsDroppedThenDownloadedAgain) {
  Download(manager, "ads/b.html", "<html></html>");
  const int64_t downloadedAt = manager.cachedResources().at("ads/b.html").timeStamp;

  // A second manager over the same data folder stands for the next start of the game; all it knows
  // comes from the saved list.
  WebResourcesManager restarted;
  restarted.Initialise();
  ASSERT_TRUE(restarted.IsResourceCached("ads/b.html", false));
  EXPECT_EQ(restarted.cachedResources().at("ads/b.html"),
            (WebResourcesManager::CacheData{"ads/b.html", downloadedAt, "html"}));

  fs::remove(*restarted.GetResourcePath("ads/b.html"));
  // The look-up checks the file as well as the list. Finding the file gone, it drops the entry, so
  // asking is not free of side effects.
  EXPECT_FALSE(restarted.IsResourceCached("ads/b.html", false));
  EXPECT_TRUE(restarted.cachedResources().empty());
  // A third manager is needed here: the second one's empty list shows only its memory, while this
  // one shows that the removal reached the disk.
  WebResourcesManager again;
  again.Initialise();
  EXPECT_TRUE(again.cachedResources().empty()) << "the dropped entry was saved";

  Download(again, "ads/b.html", "<html>2</html>");
  EXPECT_EQ(Sent("ads/b.html"), 2u);
}

TEST_F(WebResourcesTest, ACachedResourceIsAnsweredAtOnceAndItsTimeStampRefreshed) {
  Download(manager, "ads/c.png", "png");
  world.AdvanceDeviceTime(100);
  Client client;
  manager.CacheResource("ads/c.png", "c", &client);
  // Answered before the call returns, so a caller must be ready to have its delegate called inside
  // CacheResource.
  ASSERT_EQ(client.heard.size(), 1u);
  EXPECT_TRUE(client.heard[0].succeeded);
  // The stamp moves to the present on use. As the start-up purge goes by this stamp, a resource
  // that is asked for again is kept longer.
  EXPECT_EQ(manager.cachedResources().at("ads/c.png").timeStamp, ZQCore::Utils::TimeUtils::GetEpochTimeSeconds());
  EXPECT_EQ(Sent("ads/c.png"), 1u);
}

TEST_F(WebResourcesTest, AnUnknownUrlIsNotCachedAndLeavesTheListUntouched) {
  EXPECT_EQ(manager.GetCachedResource("ads/none.mp4"), std::nullopt);
  EXPECT_FALSE(manager.IsResourceCached("ads/none.mp4", true));
  EXPECT_EQ(manager.GetResourcePath("ads/none.mp4"), std::nullopt);
  // Looking up an unknown URL must not save the list, or a mere question would create the file.
  EXPECT_FALSE(fs::exists(WebResourcesManager::CACHED_DATA_LIST_PATH()));
}

TEST_F(WebResourcesTest, AFailedDownloadRecordsNothingAndTheNextCallTriesAgain) {
  // A bound of 16 bytes makes the 17-byte body below too large by one, with no need for a big
  // reply.
  manager.SetDownloadLimits(60, 16);
  struct Case {
    const char* name;
    FakeReply reply;
  };
  const std::vector<Case> cases = {
      {"status 404", FakeReply::Status(404, "missing")},
      {"no connection", FakeReply::NoConnection("refused")},
      {"over the size bound", FakeReply::Status(200, std::string(17, 'x'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = std::string("ads/") + std::to_string(&c - cases.data()) + ".mp4";
    world.http().Script(std::string(CDN) + url, c.reply);
    // The second attempt is the point of the loop: the sent count equals the attempt number only
    // if the first failure left no entry, no file and no mark of a running download.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      Client client;
      manager.CacheResource(url, "id", &client);
      ASSERT_TRUE(world.RunUntil([&] { return !client.heard.empty(); }, 100));
      EXPECT_EQ(client.heard[0].resourceId, "id");
      EXPECT_FALSE(client.heard[0].succeeded);
      EXPECT_EQ(Sent(url), static_cast<size_t>(attempt));
    }
    EXPECT_TRUE(manager.cachedResources().empty());
    EXPECT_FALSE(fs::exists(WebResourcesManager::ComposeResourcePath(url, "mp4")));
    EXPECT_TRUE(manager.downloadingResources().empty());
  }
  world.ExpectLog(Level::Warning, "failed");
}

TEST_F(WebResourcesTest, OnlyShortLetterAndDigitFormatsAreFetched) {
  world.http().Script(std::string(CDN) + "*", FakeReply::Status(200, "x"));
  struct Case {
    const char* url;
    bool fetched;
  };
  // Each refused case breaks the rule in its own way: a query adds signs to the format, one URL
  // has no dot, one has nothing after it, and nine letters are one too many. A slash must be
  // refused because the format becomes the end of the file name and could lead out of the folder.
  // Capitals and digits are allowed, as in HTML5.
  const std::vector<Case> cases = {
      {"v/clip.mp4", true},   {"v/page.HTML5", true}, {"v/clip.mp4?x=1", false}, {"x/video", false},
      {"v/clip.", false},     {"v/a.abcdefghi", false}, {"v/a.../../x", false},  {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The reply pattern matches every address, so the total of sent requests is compared before
    // and after; a refused URL must add none.
    const size_t before = world.http().sent().size();
    Client client;
    manager.CacheResource(c.url, "id", &client);
    if (!c.fetched) {
      ASSERT_EQ(client.heard.size(), 1u) << "answered at once";
      EXPECT_FALSE(client.heard[0].succeeded);
    }
    ASSERT_TRUE(world.RunUntil([&] { return !client.heard.empty(); }, 100));
    EXPECT_EQ(client.heard[0].succeeded, c.fetched);
    EXPECT_EQ(world.http().sent().size(), before + (c.fetched ? 1 : 0));
  }
  world.ExpectLog(Level::Warning, "format is not 1-8 letters or digits: v/clip.mp4?x=1");
}

TEST_F(WebResourcesTest, AStalledDownloadFailsAfterItsTimeOutOfRealTimeAndTheNextCallSendsAgain) {
  world.http().Script(std::string(CDN) + "ads/slow.mp4", FakeReply::Stall());
  Engine::Time::SetTimeScale(0);  // real time, so a paused game does not hold it either
  Client client;
  const double start = Engine::Time::realtimeSinceStartupAsDouble();
  manager.CacheResource("ads/slow.mp4", "slow", &client);
  // Half a second short of the 60 s limit, nothing may have been reported.
  world.RunFor(59.5);
  EXPECT_TRUE(client.heard.empty());
  ASSERT_TRUE(world.RunUntil([&] { return !client.heard.empty(); }, 100));
  EXPECT_FALSE(client.heard[0].succeeded);
  EXPECT_GE(Engine::Time::realtimeSinceStartupAsDouble() - start, 60);
  // The URL has to leave the running list when it times out. If it stayed there, the next call
  // would wait for a download that no longer exists and not send its own.
  EXPECT_TRUE(manager.downloadingResources().empty());

  Client next;
  manager.CacheResource("ads/slow.mp4", "slow", &next);
  // Counted without stepping a frame, so the new request goes out within the call.
  EXPECT_EQ(Sent("ads/slow.mp4"), 2u);
  world.ExpectLog(Level::Warning, "timed out");
}

TEST_F(WebResourcesTest, StartUpDropsEntriesOlderThanThreeDaysWithTheirFiles) {
  const int64_t start = Engine::DeviceClock::UtcNowMilliseconds();
  Download(manager, "old.mp4", "old");
  world.SetDeviceTime(start + 1000);
  Download(manager, "kept.mp4", "kept");
  // Taken before the purge, since the path can no longer be asked for once the entry is gone.
  const std::string oldFile = *manager.GetResourcePath("old.mp4");
  // Stamps are whole seconds. This makes sure that the 1000 ms step gave two different ones, on
  // which the comparison at the limit rests.
  ASSERT_EQ(manager.cachedResources().at("kept.mp4").timeStamp, manager.cachedResources().at("old.mp4").timeStamp + 1);

  // Three days are 3 * 86400 = 259200 s. The old entry is then 259201 s old and goes; the other is
  // exactly 259200 s old and stays, so the limit itself still counts as young enough.
  world.SetDeviceTime(start + 259201 * int64_t{1000});
  WebResourcesManager restarted;
  restarted.Initialise();
  EXPECT_FALSE(restarted.cachedResources().contains("old.mp4")) << "259201 s old";
  EXPECT_FALSE(fs::exists(oldFile));
  EXPECT_TRUE(restarted.IsResourceCached("kept.mp4", false)) << "259200 s old";
  WebResourcesManager later;
  // Only loads the list and does not run the start-up purge, which could otherwise hide that the
  // earlier one was never saved.
  later.LoadListFromDisk();
  EXPECT_EQ(later.cachedResources().size(), 1u) << "the purge was saved";
}

TEST_F(WebResourcesTest, AListThatCannotBeReadCountsAsEmpty) {
  Download(manager, "a.mp4", "a");
  const std::string list = WebResourcesManager::CACHED_DATA_LIST_PATH();
  const std::string good = *Engine::Files::ReadAll(list);

  // Built with the real writer so the list itself reads correctly; then only the check of each
  // entry can turn the second one away.
  ZQCore::Json::Binary::Writer hostile;
  for (char c : std::string("SXWR")) hostile.U8(static_cast<uint8_t>(c));
  hostile.U8(1);
  using ZQCore::Json::Table;
  using ZQCore::Json::Value;
  hostile.Any(Value(Table{
      {"a.mp4", Value(Table{{"url", Value("a.mp4")}, {"timeStamp", Value(int64_t{1709294400})}, {"format", Value("mp4")}})},
      {"b", Value(Table{{"url", Value("b")}, {"timeStamp", Value(int64_t{1709294400})}, {"format", Value("/../../x")}})}}));

  struct Case {
    const char* name;
    std::string bytes;
    size_t entries;
  };
  // The byte at index 4 follows the four letters and holds the version, so replacing it with 2
  // leaves the rest intact. Damage to the list as a whole loses every entry, while one bad entry
  // is left out alone and its neighbour a.mp4 is kept.
  const std::vector<Case> cases = {
      {"garbage", "not a list at all", 0},
      {"cut short", good.substr(0, good.size() - 3), 0},
      {"another version", good.substr(0, 4) + '\x02' + good.substr(5), 0},
      {"an entry whose format leaves the folder", hostile.Take(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Engine::AtomicFile::Write(list, c.bytes).ok());
    WebResourcesManager restarted;
    restarted.Initialise();
    EXPECT_EQ(restarted.cachedResources().size(), c.entries);
  }
  world.ExpectLog(Level::Warning, "the list cannot be read");
  world.ExpectLog(Level::Warning, "damaged and left out: b");
}

TEST_F(WebResourcesTest, WithoutABaseAddressNothingIsSent) {
  // An empty address is accepted and clears the base that SetUp put in place.
  ContentDelivery::SetBaseAddress("");
  Client client;
  manager.CacheResource("ads/a.mp4", "a", &client);
  ASSERT_EQ(client.heard.size(), 1u);
  EXPECT_FALSE(client.heard[0].succeeded);
  EXPECT_TRUE(world.http().sent().empty());
  world.ExpectLog(Level::Warning, "no content-delivery address");
}

TEST(ContentDelivery, TakesHttpsOrLoopbackHttpAddressesEndingInASlash) {
  World world;
  EXPECT_EQ(ContentDelivery::BaseAddress(), "") << "none by default";
  struct Case {
    const char* address;
    const char* base;  // null: refused, the earlier base stays
  };
  // The order matters: the refused addresses follow an accepted one, so a refusal that wiped the
  // base would show. Plain http passes for the loopback address but not for another host. A query
  // is refused because relative URLs are appended to the end of the base.
  const std::vector<Case> cases = {
      {"https://cdn.example/game", "https://cdn.example/game/"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
      {"http://cdn.example/", nullptr},
      {"https://cdn.example/?v=1", nullptr},
      {"ftp://cdn.example/", nullptr},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string before = ContentDelivery::BaseAddress();
    EXPECT_EQ(ContentDelivery::SetBaseAddress(c.address), c.base != nullptr);
    EXPECT_EQ(ContentDelivery::BaseAddress(), c.base ? std::string(c.base) : before);
  }
  world.ExpectLog(Level::Error, "ContentDelivery: base address refused");
}

TEST(WebResourcesEndToEnd, DownloadsFromAPeerOnThisMachineOverLibcurl) {
  Engine::Testing::Listener peer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nclip!");
  World world;
  // Has to come after the World, whose fake client it replaces; from here on requests use real
  // sockets.
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  ASSERT_TRUE(ContentDelivery::SetBaseAddress(peer.Url("/cdn")));
  WebResourcesManager manager;
  Client client;
  manager.CacheResource("ads/e.mp4", "e", &client);
  // A real connection needs real time, which stepping frames does not provide, so each step sleeps
  // 1 ms. The bound of 10000 rounds ends the loop after some ten seconds if nothing answers.
  for (int i = 0; i < 10000 && client.heard.empty(); ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(client.heard.size(), 1u);
  EXPECT_TRUE(client.heard[0].succeeded);
  ASSERT_EQ(peer.requests().size(), 1u);
  // Searching from position 0 only makes this a test of how the request starts. The path shows
  // that the base "/cdn" gained its slash before the relative URL was joined on.
  EXPECT_EQ(peer.requests()[0].rfind("GET /cdn/ads/e.mp4 HTTP/1.1\r\n", 0), 0u) << peer.requests()[0];
  EXPECT_EQ(Engine::Files::ReadAll(*manager.GetCachedResource("ads/e.mp4")), "clip!");
}

}  // namespace
}  // namespace CoreTest
