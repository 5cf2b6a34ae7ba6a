// The location-based cross-promotion's manager, show rules and video cache: grouping a reply into
// locations, the saved rotation and its resets, the boot and interstitial pacing across restarts,
// and the cached video files with their list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveDataFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Http.h"
#include "server/EndpointRecorder.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "server/ServerEvents.h"
#include "server/TestRecords.h"
#include "settings/GameSettings.h"
#include "xpromo/CrossPromotionCache.h"
#include "xpromo/CrossPromotionDisplay.h"
#include "xpromo/CrossPromotionManager.h"

namespace {

using ZQCrossPromotion::CrossPromotionCache;
using ZQCrossPromotion::CrossPromotionLocation;
using ZQCrossPromotion::CrossPromotionManager;
using Bucket = ZQCore::SaveData::BucketCrossPromotion;

// Input for ReplyJson. The location field holds the record id, such as "LA", and not the display
// name: two record ids may carry the same name, and the grouping tests depend on that difference.
// An empty video still writes an empty video_url, which is enough for tests that look only at
// grouping, rotation or pacing.
struct AdSpec {
  std::string id;
  std::string location;  // the location record's id
  std::string video = "";
};

// A reply of ads (in order) with their location records, each record written as JSON fields.
std::string ReplyJson(const std::vector<AdSpec>& ads, const std::vector<std::pair<std::string, std::string>>& locations) {
  // The three strings become the reply's three members. hits is keyed by ad id, order alone fixes
  // the sequence, and helpers holds the location records that each ad's location_id points to. Ids
  // and fields are pasted in without escaping, so callers must pass text that is already valid
  // inside JSON.
  std::string hits, order, helpers;
  for (const AdSpec& ad : ads) {
    // The comma goes in front of an entry and only when something is already there, so one ad
    // gives no comma and an empty list still yields a valid empty object.
    hits += (hits.empty() ? "" : ",") + ("\"" + ad.id + "\": {\"object_type\": \"cross_promotion_ad\", \"object_id\": \"" +
                                         ad.id + "\", \"name\": \"" + ad.id + "\", \"location_id\": \"" + ad.location +
                                         "\", \"video_url\": \"" + ad.video + "\", \"loop_count\": 0}");
    order += (order.empty() ? "\"" : ",\"") + ad.id + "\"";
  }
  for (const auto& [id, fields] : locations) {
    // The fields are spliced in after "object_id" and a comma, so they must be at least one JSON
    // member, without braces around them or a comma in front.
    helpers += (helpers.empty() ? "" : ",") + ("\"" + id + "\": {\"object_type\": \"cross_promotion_location\", "
                                               "\"object_id\": \"" + id + "\", " + fields + "}");
  }
  return "{\"hits\": {" + hits + "}, \"order\": [" + order + "], \"helper_objects\": {" + helpers + "}}";
}

// Turns the no-ads purchase into a plain flag, false until a test sets it, so a show rule can be
// tried for both kinds of player without a store.
class MarketWithNoAds : public CoreTest::FakeMarket {
 public:
  bool HasPurchasedNoAds() override { return noAds; }
  bool noAds = false;
};

// Holds the promotion manager through a unique_ptr so that Reboot can destroy it and build another
// over the same saved data. The field hides the base class's manager() method, which is why the
// save data is reached as SaveDataTest::manager() throughout.
class PromotionLocationsTest : public SwervixTest::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    // Boot hands the address of the save data manager to the facade, so the base set-up and
    // Initialise have to come first.
    Initialise();
    Boot();
  }

  void TearDown() override {
    // A fresh cache per reply, so a record id used again is read anew.
    const auto cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
    // The promotion manager is destroyed before the base tear-down runs, so it does not outlive
    // anything that step takes away.
    manager.reset();
    SaveDataTest::TearDown();
  }

  // A fresh process over the saved data: the facade, the settings and a new manager.
  void Boot() {
    ZQCore::Umbrella::InitialiseCoreUmbrella(&this->SaveDataTest::manager(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr);
    recorder.auth.authPlayerId = "p1";
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, nullptr);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
    ZQCore::Umbrella::InitialiseMarketUmbrella(&market);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Built only after the facade holds the save data, server, settings and market, so that all of
    // them can already be reached while the manager is constructed.
    manager = std::make_unique<CrossPromotionManager>();
    ZQServer::Server::RegisterSharedServerObjects();
  }

  void Reboot() {
    // The order matters: the progress must be saved before the restart, and the old manager must
    // be gone before Boot builds its successor. The fakes are members of the fixture and survive,
    // so settings made before a reboot still hold after it.
    SaveDataTest::manager().Save();
    manager.reset();
    Restart();
    Boot();
  }

  // Both times are in milliseconds, while the manager and the cache report seconds. The whole
  // document is replaced, so a value set by an earlier call does not linger.
  void Settings(int64_t maxAdDownloadTime, int64_t videoCacheExpireTime = 0) {
    remote.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    remote.document->crossPromotionSettings = std::make_shared<ZQGameSettings::GameSettings::CrossPromotionSettings>();
    remote.document->crossPromotionSettings->maxAdDownloadTime = maxAdDownloadTime;
    remote.document->crossPromotionSettings->videoCacheExpireTime = videoCacheExpireTime;
  }

  void Reply(const std::vector<AdSpec>& ads, const std::vector<std::pair<std::string, std::string>>& locations) {
    // A fresh cache per reply, so a record id used again is read anew.
    const auto cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
    // The reply goes straight to the manager's handler without a request, so the recorder's queue
    // stays out of these tests.
    manager->HandleCrossPromotionResponse(
        std::make_shared<ZQServer::Server::ResponseObjectHandler>(ServerTest::Data(ReplyJson(ads, locations)), cache));
  }

  // One location "Boot" with the given custom settings.
  void BootLocation(const std::string& custom) {
    // The custom settings are wrapped in braces here, so callers pass only the members inside
    // them.
    Reply({{"b1", "L"}}, {{"L", R"("name": "Boot", "show_ads": true, "custom_settings": {)" + custom + "}"}});
  }

  // Gives an empty list both for an unknown location and for one without ads. A test that must
  // tell the two apart asks GetLocationSettings for null.
  std::vector<std::string> AdIds(const std::string& name) {
    std::vector<std::string> ids;
    if (CrossPromotionLocation* location = manager->GetLocationSettings(name))
      for (const auto& ad : location->Ads()) ids.push_back(ad->objectID);
    return ids;
  }

  // The facade is given the addresses of these fakes. They stand before the manager so that, with
  // members destroyed in reverse order, they are still there when it goes.
  ServerTest::RecordingServer recorder;
  CoreTest::FakeGameSettings remote;
  MarketWithNoAds market;
  std::unique_ptr<CrossPromotionManager> manager;
};

// The settings are in place before Initialise, and 10000 ms must come out as a wait of 10 s. The
// recorder is not emptied between the two steps, so the final count of 2 means one request from
// Initialise and one from the event.
TEST_F(PromotionLocationsTest, InitialiseFetchesWithoutCacheAndAgainForANewPlayerAndReadsTheWaitTime) {
  Settings(10000);
  manager->Initialise();
  ASSERT_EQ(recorder.queued.size(), 1u);
  EXPECT_EQ(recorder.queued[0].request.method, "GET");
  EXPECT_EQ(recorder.queued[0].request.endpoint, "cross-promotion");
  EXPECT_EQ(recorder.queued[0].cacheTimeout, 0);
  EXPECT_EQ(CrossPromotionManager::MaxWaitTime(), 10);
  // The manager is not called here. The second request can only come from its own subscription to
  // the event.
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  EXPECT_EQ(recorder.queued.size(), 2u);
}

// LA and LA2 are different records with the same name, so a1 and a2 end up in one "Ambient" group
// although i1 stands between them. LA comes first and allows showing, and the false in LA2 does
// not override it.
TEST_F(PromotionLocationsTest, ARepliesAdsGroupByLocationNameInReplyOrderAndAMissingLocationCannotShow) {
  Reply({{"a1", "LA"}, {"i1", "LI"}, {"a2", "LA2"}},
        {{"LA", R"("name": "Ambient", "show_ads": true)"},
         {"LI", R"("name": "Interstitial", "show_ads": true)"},
         {"LA2", R"("name": "Ambient", "show_ads": false)"}});
  EXPECT_EQ(manager->locationNames(), (std::vector<std::string>{"Ambient", "Interstitial"}));
  EXPECT_EQ(AdIds("Ambient"), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_TRUE(manager->CanShowCrossPromotionAtLocation("Ambient")) << "the first record of the location holds";
  EXPECT_TRUE(manager->CanShowCrossPromotionAtLocation("Interstitial"));

  // The second reply leaves out "Interstitial". That location stays known but may no longer show,
  // whereas "Banner", which no reply has named, gives null. Callers can therefore meet a location
  // that exists and still refuses.
  Reply({{"a3", "LA"}}, {{"LA", R"("name": "Ambient", "show_ads": true)"}});
  EXPECT_EQ(AdIds("Ambient"), (std::vector<std::string>{"a3"}));
  ASSERT_NE(manager->GetLocationSettings("Interstitial"), nullptr);
  EXPECT_FALSE(manager->CanShowCrossPromotionAtLocation("Interstitial"));
  EXPECT_FALSE(manager->CanShowCrossPromotionAtLocation("Banner"));
  EXPECT_EQ(manager->GetLocationSettings("Banner"), nullptr);
}

// Boots 1 and 2 are the wait before the first show, boot 3 shows, boot 4 is the one boot between,
// and boot 5 shows again. The count has to pass through the saved data, because each boot has a
// new manager.
TEST_F(PromotionLocationsTest, BootsBeforeFirstTwoAndBetweenOneShowAtBootsThreeAndFiveAndAnswerOncePerBoot) {
  std::vector<bool> answers;
  for (int boot = 1; boot <= 5; ++boot) {
    if (boot > 1) Reboot();
    BootLocation(R"("bootsBeforeFirst": 2, "bootsBetween": 1)");
    CrossPromotionLocation* location = manager->GetLocationSettings("Boot");
    ASSERT_NE(location, nullptr);
    const bool first = location->CanShow_BootsBetween();
    // Asking twice in one boot must not count twice. If it did, five boots would advance the
    // counter by ten and the expected series would shift.
    EXPECT_EQ(location->CanShow_BootsBetween(), first) << "boot " << boot;
    answers.push_back(first);
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, true}));
}

TEST_F(PromotionLocationsTest, EachLocationPacesItsBootsOnItsOwn) {
  Reply({{"b1", "LB"}, {"a1", "LA"}},
        {{"LB", R"("name": "Boot", "show_ads": true, "custom_settings": {"bootsBeforeFirst": 1})"},
         {"LA", R"("name": "Ambient", "show_ads": true)"}});
  EXPECT_TRUE(manager->GetLocationSettings("Ambient")->CanShow_BootsBetween());
  EXPECT_FALSE(manager->GetLocationSettings("Boot")->CanShow_BootsBetween()) << "the ambient's answer is not reused";
  // The location name is the last argument, so each location has its own saved value under the
  // shared key. The default of -1 tells a counter that was never written from the 1 expected after
  // the first boot.
  EXPECT_EQ(SaveDataTest::manager().GetInt(Bucket::CROSSPROMO_BOOT_COUNTER, -1, "Boot"), 1);
  EXPECT_TRUE(SaveDataTest::manager().GetBool(Bucket::CROSSPROMO_BOOT_FIRST, false, "Ambient"));
}

// The index has to survive a restart as long as the list is the same. The last reply holds the
// same three ads with a2 and a3 swapped, so comparing the ids as a set, or just their number,
// would miss the change and leave the index at 1.
TEST_F(PromotionLocationsTest, TheRotationIndexIsSavedAndAChangedListRestartsIt) {
  const std::vector<std::pair<std::string, std::string>> loc = {{"L", R"("name": "Ambient", "show_ads": true)"}};
  Reply({{"a1", "L"}, {"a2", "L"}, {"a3", "L"}}, loc);
  CrossPromotionLocation* location = manager->GetLocationSettings("Ambient");
  EXPECT_EQ(location->BumpIndex(), 1);
  Reboot();
  Reply({{"a1", "L"}, {"a2", "L"}, {"a3", "L"}}, loc);
  EXPECT_EQ(manager->GetLocationSettings("Ambient")->Index(), 1);
  Reply({{"a1", "L"}, {"a3", "L"}, {"a2", "L"}}, loc);
  EXPECT_EQ(manager->GetLocationSettings("Ambient")->Index(), 0) << "a new order is a new list";
}

TEST_F(PromotionLocationsTest, WithoutLoopListTheRotationStopsAfterTheLastAdAndWithItWraps) {
  for (const bool loop : {false, true}) {
    // The passes use different location names because the index is saved by name and the ad list
    // is the same. With one name, the second pass would start from the index left by the first.
    const std::string name = loop ? "Looped" : "Once";
    Reply({{"a1", "L"}, {"a2", "L"}}, {{"L", R"("name": ")" + name + R"(", "show_ads": true, "custom_settings": {"loopList": )" +
                                                 (loop ? "true" : "false") + "}"}});
    CrossPromotionLocation* location = manager->GetLocationSettings(name);
    location->BumpIndex();
    // With two ads the first bump moves from 0 to 1. The second gives 2, one past the end, without
    // looping, and CanShow then refuses; with looping it wraps to 0 and showing goes on.
    EXPECT_EQ(location->BumpIndex(), loop ? 0 : 2) << name;
    EXPECT_EQ(location->CanShow(), loop) << name;
  }
}

// The daily check takes place as a reply is handled, so each step sends a reply. The two ads stay
// the same every time, which rules out the changed-list reset as the reason for the final 0.
TEST_F(PromotionLocationsTest, ADailyResetStoresTheDayFirstAndRestartsTheRotationOnTheNextCalendarDay) {
  const std::vector<std::pair<std::string, std::string>> loc = {
      {"L", R"("name": "Ambient", "show_ads": true, "daily_reset": true)"}};
  Reply({{"a1", "L"}, {"a2", "L"}}, loc);
  manager->GetLocationSettings("Ambient")->BumpIndex();
  Reply({{"a1", "L"}, {"a2", "L"}}, loc);
  EXPECT_EQ(manager->GetLocationSettings("Ambient")->Index(), 1) << "the first check only stores the day";
  EXPECT_EQ(SaveDataTest::manager().GetInt(Bucket::PROMOTION_DAY, -1, "Ambient"),
            ZQCore::Utils::TimeUtils::GetLocalDayOfTheYear());
  Reply({{"a1", "L"}, {"a2", "L"}}, loc);
  EXPECT_EQ(manager->GetLocationSettings("Ambient")->Index(), 1) << "the same day keeps the rotation";
  // Moving the clock on by 86400 s changes the day of the year, which is what the saved value is
  // compared with.
  world().AdvanceDeviceTime(86400);
  Reply({{"a1", "L"}, {"a2", "L"}}, loc);
  EXPECT_EQ(manager->GetLocationSettings("Ambient")->Index(), 0);
}

// With no other ad the location waits, and after one it shows. Two more satisfy adsBetween but
// make only three this session, below the minimum of four. The fourth satisfies both. The first
// show passed with one ad in the session, so the session minimum does not hold that one back.
TEST_F(PromotionLocationsTest, AdsBetweenCountsOtherInterstitialsAndTheSessionMinimum) {
  Reply({{"i1", "L"}}, {{"L", R"("name": "Interstitial", "show_ads": true,
      "custom_settings": {"adsBeforeFirst": 1, "adsBetween": 2, "minimumAdsBeforePerSession": 4})"}});
  CrossPromotionLocation* location = manager->GetLocationSettings("Interstitial");
  EXPECT_FALSE(location->CanShow_AdsBetween());
  location->IncreaseAdsBetweenCounter();
  EXPECT_TRUE(location->CanShow_AdsBetween()) << "the first after one other";
  location->IncreaseAdsBetweenCounter();
  location->IncreaseAdsBetweenCounter();
  EXPECT_FALSE(location->CanShow_AdsBetween()) << "four others this session are needed";
  location->IncreaseAdsBetweenCounter();
  EXPECT_TRUE(location->CanShow_AdsBetween());
  // A true answer has an effect: it restarts the counter. Asking again without showing anything
  // therefore uses up the turn.
  EXPECT_FALSE(location->CanShow_AdsBetween()) << "the counter starts again";
}

TEST_F(PromotionLocationsTest, ACoolDownOfSixtySecondsHoldsFiftyNineSecondsAfterAShowAndNotSixtyOne) {
  ZQCrossPromotion::CrossPromotionDisplay display;
  display.Initialise(nullptr, manager.get());
  Reply({{"i1", "L"}}, {{"L", R"("name": "Interstitial", "show_ads": true, "custom_settings": {"coolDown": 60000})"}});
  // The coolDown of 60000 ms is 60 s. Writing the saved timestamp 59 s and then 61 s back puts the
  // clock on either side of the limit without waiting, and the limit itself is not pinned down.
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeSeconds();
  SaveDataTest::manager().SetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, now - 59);
  EXPECT_TRUE(display.IsCrossPromotionCoolingDown());
  SaveDataTest::manager().SetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, now - 61);
  EXPECT_FALSE(display.IsCrossPromotionCoolingDown());
}

// ---- the video cache ----

class PromotionCacheTest : public PromotionLocationsTest {
 protected:
  void SetUp() override {
    PromotionLocationsTest::SetUp();
    // Called for its effect alone: the coroutine helper is in place before a test starts a
    // download.
    ZQCore::Utils::CoroutineHelper::Instance();
  }
  // The extension counts, since the cache takes the format from the address and ComposeVideoPath
  // receives it as "mp4".
  static constexpr const char* kVideo = "https://cdn.example.test/ads/one.mp4";
};

TEST_F(PromotionCacheTest, TwoRequestsDuringOneDownloadStartOneGetAndTheFileIsServedAfterARestart) {
  // The reply is delayed so that the second CacheVideo call arrives while the first download is
  // still running. With an instant reply the file could already be cached, and the check for one
  // GET would prove less.
  world().http().Script(kVideo, Engine::Http::FakeReply::Status(200, "video bytes").After(1));
  CrossPromotionCache& videos = manager->cache();
  videos.CacheVideo(kVideo);
  world().Step();
  videos.CacheVideo(kVideo);
  ASSERT_TRUE(world().RunUntil([&] { return videos.downloadingVideos().empty(); }));
  EXPECT_EQ(world().http().sent().size(), 1u);
  const std::optional<std::string> path = videos.GetCachedVideo(kVideo);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, CrossPromotionCache::ComposeVideoPath(kVideo, "mp4"));
  EXPECT_NE(path->find("/crossPromoCachedVideo"), std::string::npos);

  Reboot();
  manager->cache().Init();
  // Both sides are optionals and path is known to hold a value, so an empty result fails here as
  // well as a different path.
  EXPECT_EQ(manager->cache().GetCachedVideo(kVideo), path);
  manager->cache().CacheVideo(kVideo);
  EXPECT_TRUE(world().http().sent().empty()) << "a cached video is not fetched again";
}

TEST_F(PromotionCacheTest, AFileDeletedByHandReadsAsNotCachedAndLeavesTheSavedList) {
  world().http().Script(kVideo, Engine::Http::FakeReply::Status(200, "video bytes"));
  manager->cache().CacheVideo(kVideo);
  ASSERT_TRUE(world().RunUntil([&] { return manager->cache().downloadingVideos().empty(); }));
  // The file goes without the cache being told. GetCachedVideo has to look at the disk and not
  // only at its list, or it would hand out a path to nothing.
  std::filesystem::remove(*manager->cache().GetCachedVideo(kVideo));
  EXPECT_EQ(manager->cache().GetCachedVideo(kVideo), std::nullopt);
  // A second cache object reads the list from disk, so this proves that the removed entry was also
  // saved and not merely dropped from memory.
  CrossPromotionCache fresh;
  fresh.LoadListFromDisk();
  EXPECT_TRUE(fresh.knowUrls().empty());
}

TEST_F(PromotionCacheTest, FormatsAndAddressesThatCannotBeFetchedAreRefusedWithoutADownload) {
  // The addresses vary one thing each: a query after the extension, no extension, two schemes
  // other than https, and an overlong format.
  for (const char* url : {"https://cdn.example.test/ad.mp4?x=1", "https://cdn/noextension", "http://cdn.example.test/ad.mp4",
                          "ftp://cdn.example.test/ad.mp4", "https://cdn.example.test/ad.toolongformat"}) {
    manager->cache().CacheVideo(url);
    // A step after each call gives a download started in a coroutine the chance to appear, so the
    // empty list of requests means something.
    world().Step();
  }
  EXPECT_TRUE(world().http().sent().empty());
  world().ExpectLog(Engine::Log::Level::Warning, "not cached");
}

// At 59 s the download is still pending; it then has to end by itself. The stalled reply is
// scripted for one request only, so the retry meets the normal one. The total of 2 includes the
// stalled GET.
TEST_F(PromotionCacheTest, AStalledGetFailsAtSixtySecondsAndTheNextCallDownloadsAgain) {
  world().http().ScriptOnce(kVideo, Engine::Http::FakeReply::Stall());
  manager->cache().CacheVideo(kVideo);
  world().RunFor(59);
  EXPECT_EQ(manager->cache().downloadingVideos().size(), 1u);
  ASSERT_TRUE(world().RunUntil([&] { return manager->cache().downloadingVideos().empty(); }, 200));
  EXPECT_FALSE(manager->cache().IsVideoCached(kVideo, false));
  world().ExpectLog(Engine::Log::Level::Warning, "failed");
  world().http().Script(kVideo, Engine::Http::FakeReply::Status(200, "video bytes"));
  manager->cache().CacheVideo(kVideo);
  ASSERT_TRUE(world().RunUntil([&] { return manager->cache().downloadingVideos().empty(); }));
  EXPECT_TRUE(manager->cache().IsVideoCached(kVideo, false));
  EXPECT_EQ(world().http().sent().size(), 2u);
}

TEST_F(PromotionCacheTest, AFailedWriteLeavesNoFileAndNoEntry) {
  world().http().Script(kVideo, Engine::Http::FakeReply::Status(200, "video bytes"));
  // A folder in the place of the file cannot be replaced by it.
  std::filesystem::create_directories(CrossPromotionCache::ComposeVideoPath(kVideo, "mp4") + "/x");
  manager->cache().CacheVideo(kVideo);
  // The address must leave the pending list after a failed write too. The GET itself succeeds
  // here, so the missing entry is due to the write alone.
  ASSERT_TRUE(world().RunUntil([&] { return manager->cache().downloadingVideos().empty(); }));
  EXPECT_TRUE(manager->cache().knowUrls().empty());
  EXPECT_FALSE(manager->cache().IsVideoCached(kVideo, false));
  world().ExpectLog(Engine::Log::Level::Warning, "cannot write");
}

TEST_F(PromotionCacheTest, TheExpiryIsAtLeastThreeDaysAndTheSweepAtStartDropsOlderEntriesWithTheirFiles) {
  // 86400000 ms is one day, below the lower limit, so the expiry becomes three days: 3 * 86400 =
  // 259200 s.
  Settings(0, 86400000);
  manager->cache().CalculateExpireDate();
  EXPECT_EQ(manager->cache().expireTimeSeconds(), 259200);

  world().http().Script("https://cdn.example.test/*", Engine::Http::FakeReply::Status(200, "video bytes"));
  const std::string old = "https://cdn.example.test/old.mp4", kept = "https://cdn.example.test/kept.mp4";
  manager->cache().CacheVideo(old);
  ASSERT_TRUE(world().RunUntil([&] { return manager->cache().downloadingVideos().empty(); }));
  // The one second between the downloads gives the entries different ages, which lets a single
  // sweep drop one and keep the other.
  world().AdvanceDeviceTime(1);
  manager->cache().CacheVideo(kept);
  ASSERT_TRUE(world().RunUntil([&] { return manager->cache().downloadingVideos().empty(); }));
  // The path is taken while the entry still exists. After the sweep the cache can no longer supply
  // it, and the test needs it to see that the file itself is gone.
  const std::string oldFile = *manager->cache().GetCachedVideo(old);

  Reboot();
  world().AdvanceDeviceTime(259201);  // old: 259201 s, kept: 259200 s
  manager->cache().Init();
  EXPECT_FALSE(std::filesystem::exists(oldFile));
  ASSERT_EQ(manager->cache().knowUrls().size(), 1u);
  EXPECT_EQ(manager->cache().knowUrls()[0].URL, kept);
}

TEST_F(PromotionCacheTest, AnUnreadableListReadsEmpty) {
  { std::ofstream(Engine::Application::persistentDataPath() + CrossPromotionCache::LIST_PATH) << "garbage"; }
  // The stream above is a temporary, closed at the end of its statement, so Init finds the whole
  // text on disk. A damaged list must cost no more than the cached entries: Init goes on with an
  // empty one and logs a warning.
  manager->cache().Init();
  EXPECT_TRUE(manager->cache().knowUrls().empty());
  world().ExpectLog(Engine::Log::Level::Warning, "cannot be read");
}

}  // namespace
