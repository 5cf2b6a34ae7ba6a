// The location-based cross-promotion's display and widgets over the recording video player and a
// manual clock: the boot interstitial's conditions, the ambient widget's rotation, loops, pauses
// and fallbacks, the popup's close timer and its events, the banner's one callback and the links a
// tap may open.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "core/PopupFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/webresources/ContentDelivery.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/VideoPlayer.h"
#include "server/EndpointRecorder.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"
#include "settings/GameSettings.h"
#include "xpromo/CrossPromotionDisplay.h"
#include "xpromo/CrossPromotionInterface.h"
#include "xpromo/CrossPromotionManager.h"
#include "xpromo/CrossPromotionWidgets.h"

namespace {

using ZQCrossPromotion::CrossPromotion;
using ZQCrossPromotion::CrossPromotionAmbient;
using ZQCrossPromotion::CrossPromotionDisplay;
using ZQCrossPromotion::CrossPromotionInterstitialPopup;
using ZQCrossPromotion::CrossPromotionLocation;
using ZQCrossPromotion::CrossPromotionManager;
namespace Templates = ZQCrossPromotion::CrossPromotionTemplates;

// Ends in a slash, so file names and relative picture paths can be appended directly.
constexpr const char* kCdn = "https://cdn.example.test/";

// The extra text is a run of JSON members without a comma in front, such as "loop_count": 2. If it
// contains video_url, Reply leaves out its default address.
struct Ad {
  std::string id;
  std::string extra;  // more JSON fields
};

// The boot interstitial depends on this purchase, so its test flips the flag from case to case.
class MarketWithNoAds : public CoreTest::FakeMarket {
 public:
  bool HasPurchasedNoAds() override { return noAds; }
  bool noAds = false;
};

// Here the manager and the display are plain members, one pair for each test, with their addresses
// given to the facade. Popups that open are collected in shown, and time moves only when a test
// steps the world, which makes the checks just before and just after a limit exact.
class PromotionWidgetsTest : public CoreTest::PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    ZQServer::Server::RegisterSharedServerObjects();
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, nullptr);
    remote.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    remote.document->crossPromotionSettings = std::make_shared<ZQGameSettings::GameSettings::CrossPromotionSettings>();
    // 10000 ms is how long a widget waits for its video before it falls back. The backup image
    // test checks shortly before and after that moment.
    remote.document->crossPromotionSettings->maxAdDownloadTime = 10000;
    remote.document->crossPromotionSettings->ambientImageBackupDisplayTime = 5000;
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
    ZQCore::Umbrella::InitialiseMarketUmbrella(&market);
    ZQCore::Utils::CoroutineHelper::Instance();
    auto* object = Engine::GameObject::Create("CrossPromotionInterface");
    face = object->AddComponent<ZQCrossPromotion::CrossPromotionInterface>();
    face->m_prefabCrossPromotionAmbient = Templates::AMBIENT;
    face->m_prefabCrossPromotionInterstitial = Templates::INTERSTITIAL;
    face->m_prefabCrossPromotionBanner = Templates::BANNER;
    // A fresh cache per reply, so a record id used again is read anew.
    const auto cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
    // Comes after the settings are registered, because the manager takes its wait time from them.
    manager.Initialise();  // no back end: nothing is fetched
    display.Initialise(face, &manager);
    ZQCore::Umbrella::InitialiseCrossPromotionUmbrella(&manager, &display);
    // Covers mp4 files on the content host only. An address on another host has no scripted video,
    // which the error test uses.
    world.http().Script("https://cdn.example.test/*.mp4", Engine::Http::FakeReply::Status(200, "video"));
  }

  // One location of ads; an ad's video is "<id>.mp4" on the content host unless its fields say.
  void Reply(const std::string& location, const std::vector<Ad>& ads, const std::string& locationFields = "") {
    std::string hits, order;
    for (const Ad& ad : ads) {
      // The default video address is added only if the extra fields bring none, so that the record
      // does not hold the same key twice. For a1 without extras it is the content host followed by
      // a1.mp4.
      hits += (hits.empty() ? "" : ",") + ("\"" + ad.id + "\": {\"object_type\": \"cross_promotion_ad\", \"object_id\": \"" +
                                           ad.id + "\", \"name\": \"" + ad.id + "\", \"location_id\": \"L\"" +
                                           (ad.extra.find("video_url") == std::string::npos
                                                ? ", \"video_url\": \"" + std::string(kCdn) + ad.id + ".mp4\""
                                                : std::string()) +
                                           (ad.extra.empty() ? "" : ", " + ad.extra) + "}");
      order += (order.empty() ? "\"" : ",\"") + ad.id + "\"";
    }
    // Every call uses the record id "L", whatever the location's name. Two calls with different
    // names therefore give two locations in the manager, not one that is renamed.
    const std::string json = "{\"hits\": {" + hits + "}, \"order\": [" + order + "], \"helper_objects\": {\"L\": " +
                             "{\"object_type\": \"cross_promotion_location\", \"object_id\": \"L\", \"name\": \"" +
                             location + "\", \"show_ads\": true" + (locationFields.empty() ? "" : ", " + locationFields) +
                             "}}}";
    // A fresh cache per reply, so a record id used again is read anew.
    const auto cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
    manager.HandleCrossPromotionResponse(
        std::make_shared<ZQServer::Server::ResponseObjectHandler>(ServerTest::Data(json), cache));
  }

  // Starts all the downloads and then waits until none is pending. With the files on disk, a
  // player's address is the local path that PathOf gives.
  void CacheVideos(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) manager.cache().CacheVideo(kCdn + id + ".mp4");
    ASSERT_TRUE(world.RunUntil([&] { return manager.cache().downloadingVideos().empty(); }));
  }

  // An ambient widget from the library's template under a container, filled by the display.
  CrossPromotionAmbient* Ambient() {
    // Returns null if the display refuses. Otherwise the widget is the container's first child,
    // but its inner player is not ready yet: tests step the world once before they ask for
    // crossPromotion().
    container = Engine::GameObject::Create("Container");
    if (!display.TryShowCrossPromotionAmbient(container->transform())) return nullptr;
    return container->transform()->GetChild(0)->gameObject()->GetComponent<CrossPromotionAmbient>();
  }

  // Lets the current video get ready and play to its end (two frames long); returns its file.
  std::string PlayThrough(CrossPromotion* player) {
    Engine::VideoPlayer* video = nullptr;
    // The player may still be between two videos, so this waits for one to appear and does not
    // expect it at once.
    EXPECT_TRUE(world.RunUntil([&] { return (video = player->videoPlayer()) != nullptr; }, 100));
    if (!video) return "";
    const std::string url = video->url();
    // The weak reference reads as null once the engine object is destroyed, which is how the end
    // of the clip is noticed. The raw pointer would dangle at that point, and for the same reason
    // the address is copied beforehand.
    const Engine::Ref<Engine::VideoPlayer> played = video;
    // The length has to be known before the prepare step completes, since playing can start from
    // there.
    video->SetMedia(2, 64);
    video->CompletePrepare();
    EXPECT_TRUE(world.RunUntil([&] { return !played.Get(); }, 100));
    return url;
  }

  // Initialise runs before the pointer is handed out, so the caller receives a manager that is
  // ready. As a member it starts anew for each test, so no pacing carries over.
  ZQCore::SaveData::SaveDataManager* CoreSaveData() override {
    saveData.Initialise(nullptr);
    return &saveData;
  }

  // Uses the cache's own path function, so the expected paths follow any change in how files are
  // named.
  std::string PathOf(const std::string& id) { return ZQCrossPromotion::CrossPromotionCache::ComposeVideoPath(kCdn + id + ".mp4", "mp4"); }

  ZQCore::SaveData::SaveDataManager saveData;
  CoreTest::FakeGameSettings remote;
  ServerTest::RecordingServer recorder;
  MarketWithNoAds market;
  // Declared before the display, which keeps its address, so the display is destroyed first.
  CrossPromotionManager manager;
  CrossPromotionDisplay display;
  ZQCrossPromotion::CrossPromotionInterface* face = nullptr;
  Engine::GameObject* container = nullptr;
};

TEST_F(PromotionWidgetsTest, TheBootInterstitialShowsOnlyWhenEveryConditionHoldsAndPlaysTheInterstitialLocation) {
  // The second reply does not name "Boot", which stays known from the first. That is enough for
  // the boot popup, while the ads it plays come from "Interstitial".
  Reply("Boot", {{"b1", ""}});
  Reply("Interstitial", {{"i1", ""}});
  // The defaults describe a case where nothing stands in the way, except that shows starts as
  // false. Each refused row therefore spoils one condition, and the row with noAdsGivesBootAds
  // shows that this setting lifts the no-ads refusal.
  struct Case {
    const char* name;
    bool withTemplate = true, reachable = true, requestedBefore = false, noAds = false, noAdsGivesBootAds = false;
    bool shows = false;
  };
  const Case cases[] = {
      {"no template", false},
      {"offline", true, false},
      {"already requested", true, true, true},
      {"no-ads owned", true, true, false, true, false},
      {"no-ads owned, boot ads given", true, true, false, true, true, true},
      {"all hold", true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    // Each case needs a new display, because the mark for an earlier request is kept in the
    // display. With a shared one, every row after the first request would be refused for that
    // reason alone.
    CrossPromotionDisplay boot;
    face->m_prefabCrossPromotionInterstitial = c.withTemplate ? Templates::INTERSTITIAL : "";
    boot.Initialise(face, &manager);
    Engine::Application::SetInternetReachability(c.reachable ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                             : Engine::NetworkReachability::NotReachable);
    if (c.requestedBefore) boot.TryShowBootPromotionInterstitial({});
    market.noAds = c.noAds;
    remote.document->crossPromotionSettings->noAdsGivesBootAds = c.noAdsGivesBootAds;
    // Counted after the optional first request, so a popup opened by that request is not taken for
    // the result of the second.
    const size_t before = shown.size();
    EXPECT_EQ(boot.TryShowBootPromotionInterstitial({}), c.shows) << c.name;
    EXPECT_EQ(shown.size(), before + (c.shows ? 1 : 0)) << c.name;
    if (c.shows) {
      auto* popup = dynamic_cast<CrossPromotionInterstitialPopup*>(shown.back());
      ASSERT_NE(popup, nullptr);
      // The two names differ on purpose: analytics records where the popup was asked for, "boot",
      // while the location says whose ads are played.
      EXPECT_EQ(popup->analyticsLocation(), "boot");
      EXPECT_EQ(popup->crossPromotion()->location()->Name(), "Interstitial");
    }
  }
}

TEST_F(PromotionWidgetsTest, WithoutABootLocationTheBootInterstitialIsMarkedRequestedAndNotShown) {
  Reply("Interstitial", {{"i1", ""}});
  EXPECT_FALSE(display.TryShowBootPromotionInterstitial({}));
  // The refusal still uses up the request, since the mark is set although no popup opened.
  EXPECT_TRUE(display.bootInterstitialRequested());
}

TEST_F(PromotionWidgetsTest, TheAmbientWidgetIsFilledWithTheAmbientLocationAndItsAnalyticsLocation) {
  EXPECT_EQ(Ambient(), nullptr) << "no location yet";
  Reply("Ambient", {{"a1", ""}});
  CrossPromotionAmbient* ambient = Ambient();
  ASSERT_NE(ambient, nullptr);
  EXPECT_EQ(ambient->analyticsLocation(), "demo_loc");
  // The analytics location can be read at once, but the inner player exists only after a step of
  // the world.
  world.Step();
  ASSERT_NE(ambient->crossPromotion(), nullptr);
  EXPECT_EQ(ambient->crossPromotion()->location(), manager.GetLocationSettings("Ambient"));
}

// loop_count gives the repeats after the first play, so 2 means 1 + 2 = 3 plays of a1. With -1 the
// second ad repeats without end, so the remaining three of the six plays are all a2 and the index
// stays at 1.
TEST_F(PromotionWidgetsTest, ALoopCountOfTwoPlaysThreeTimesAndMinusOneNeverMovesTheRotationOn) {
  Reply("Ambient", {{"a1", "\"loop_count\": 2"}, {"a2", "\"loop_count\": -1"}}, "\"mute\": true");
  CacheVideos({"a1", "a2"});
  CrossPromotionAmbient* ambient = Ambient();
  ASSERT_NE(ambient, nullptr);
  world.Step();
  CrossPromotion* player = ambient->crossPromotion();
  std::vector<std::string> played;
  for (int i = 0; i < 6; ++i) played.push_back(PlayThrough(player));
  EXPECT_EQ(played, (std::vector<std::string>{PathOf("a1"), PathOf("a1"), PathOf("a1"), PathOf("a2"), PathOf("a2"),
                                              PathOf("a2")}));
  EXPECT_EQ(manager.GetLocationSettings("Ambient")->Index(), 1);
}

// The timer of 1000 ms is checked at 0.9 s, with the widget hidden and no player, and at 1.1 s,
// when a2 has its player. Only a2 is cached because the empty ad has nothing to play. No call from
// the test moves the rotation on; the widget does it when the timer ends.
TEST_F(PromotionWidgetsTest, AnEmptyAdHidesTheWidgetForItsTimerThenTheNextAdComes) {
  Reply("Ambient", {{"e1", "\"status\": \"empty\", \"timer_ms\": 1000"}, {"a2", ""}}, "\"mute\": true");
  CacheVideos({"a2"});
  CrossPromotionAmbient* ambient = Ambient();
  ASSERT_NE(ambient, nullptr);
  world.Step();
  CrossPromotion* player = ambient->crossPromotion();
  Engine::GameObject* visual = player->m_visualContainer.Get();
  world.RunFor(0.9);
  EXPECT_FALSE(visual->activeSelf());
  EXPECT_EQ(player->videoPlayer(), nullptr);
  world.RunFor(0.2);
  ASSERT_NE(player->videoPlayer(), nullptr);
  EXPECT_EQ(player->videoPlayer()->url(), PathOf("a2"));
}

// The flag is the location's mute setting, so one body covers the muted and the unmuted widget.
class MuteTest : public PromotionWidgetsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MuteTest, AMutedLocationHasNoAudioAndAnAdElsewhereMutesAnUnmutedWidgetUntilItIsShown) {
  const bool muted = GetParam();
  Reply("Ambient", {{"a1", ""}}, muted ? "\"mute\": true" : "\"mute\": false");
  CacheVideos({"a1"});
  CrossPromotionAmbient* ambient = Ambient();
  ASSERT_NE(ambient, nullptr);
  world.Step();
  CrossPromotion* player = ambient->crossPromotion();
  ASSERT_NE(player->videoPlayer(), nullptr);
  // Comparing with muted checks both directions: a muted widget must have no audio source and an
  // unmuted one must have it. The output mode of the video player has to agree.
  EXPECT_EQ(player->audioSource() == nullptr, muted);
  EXPECT_EQ(player->videoPlayer()->audioOutputMode() == Engine::VideoAudioOutputMode::None, muted);
  // The rest reads the audio source, which is null for a muted location.
  if (muted) return;
  EXPECT_FALSE(player->audioSource()->mute());
  // The start event silences the widget while an ad plays somewhere else. The shown event lifts
  // this again, although it carries the name of another location.
  ZQAds::Ads::AdEvents::SendAdStartedShowEvent();
  EXPECT_TRUE(player->audioSource()->mute());
  ZQAds::Ads::AdEvents::SendAdShownEvent("elsewhere");
  EXPECT_FALSE(player->audioSource()->mute());
}

INSTANTIATE_TEST_SUITE_P(Locations, MuteTest, ::testing::Bool());

TEST_F(PromotionWidgetsTest, AVideoNotReadyInTimeFallsBackToTheBackupImage) {
  // The ad gives its backup image as a relative path, which is resolved against this base address.
  ZQCore::WebResources::ContentDelivery::SetBaseAddress(kCdn);
  // A real picture is needed because the reply's bytes must decode into a texture.
  const std::optional<std::string> png = Engine::Files::ReadAll(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png");
  ASSERT_TRUE(png);
  world.http().Script("https://cdn.example.test/pictures/a1.png", Engine::Http::FakeReply::Status(200, *png));
  Reply("Ambient", {{"a1", "\"backup_image_url\": \"pictures/a1.png\""}}, "\"mute\": true");
  CacheVideos({"a1"});
  CrossPromotionAmbient* ambient = Ambient();
  ASSERT_NE(ambient, nullptr);
  world.Step();
  CrossPromotion* player = ambient->crossPromotion();
  // The player exists, but nothing completes its prepare step, so the cached video never becomes
  // ready. At 9.9 s the widget still waits; at 10.1 s the limit of 10 s has passed and the picture
  // takes over.
  ASSERT_NE(player->videoPlayer(), nullptr);
  world.RunFor(9.9);
  EXPECT_FALSE(player->m_visualContainer.Get()->activeSelf()) << "still waiting for the video";
  world.RunFor(0.2);
  EXPECT_TRUE(player->m_visualContainer.Get()->activeSelf());
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->m_image.Get()->texture(), player->texture());
}

TEST_F(PromotionWidgetsTest, WithoutVideoOrImageTheWidgetHidesAndReportsItsError) {
  // No video is scripted for this host and the ad has no backup image, so both ways of showing
  // something fail. The banner must then call the error callback exactly once and the played
  // callback not at all.
  Reply("Banner", {{"b1", "\"video_url\": \"https://nowhere.example.test/b1.mp4\""}});
  int played = 0, failed = 0;
  display.ShowCrossPromotionBanner([&] { ++played; }, [&] { ++failed; });
  world.Frames(3);
  EXPECT_EQ(played, 0);
  EXPECT_EQ(failed, 1);
}

// Being offline stops the banner before it starts, and this counts as played and not as failed. A
// caller that waits for one of the two callbacks can therefore go on, and gets only one. The empty
// canvas shows that no banner object stays behind.
TEST_F(PromotionWidgetsTest, ABannerThatCannotPlayReportsPlayedOnlyAndRemovesItself) {
  Reply("Banner", {{"b1", ""}});
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  int played = 0, failed = 0;
  display.ShowCrossPromotionBanner([&] { ++played; }, [&] { ++failed; });
  world.Frames(3);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(canvas->transform()->childCount(), 0);
}

// The fade depends on the distance to the nearer end of the clip. Frame 10 gives 10 / 25 = 0.4,
// and frame 90 is also 10 frames from its end, hence the same value. Frame 50 would give 2 and is
// capped at 1.
TEST_F(PromotionWidgetsTest, TheFadeIsClearAtTheEndsOfTheClipAndOpaqueInTheMiddle) {
  const float step = 0.02f;  // half a second is 25 frames
  struct Case {
    int64_t frame;
    float alpha;
  } cases[] = {{0, 0}, {10, 0.4f}, {50, 1}, {90, 0.4f}, {100, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CrossPromotion::FadeAlpha(c.frame, 100, step), c.alpha) << c.frame;
}

// The parameter is the engine's time scale. At 0 the game stands still, yet the countdown must run
// as it does at 1, or a popup over a paused game could never be closed.
class PopupTimerTest : public PromotionWidgetsTest, public ::testing::WithParamInterface<double> {};

TEST_P(PopupTimerTest, ADelayBeforeCloseOfTwoAndAHalfSecondsCountsDownInRealTime) {
  Reply("Interstitial", {{"i1", ""}}, R"("custom_settings": {"delayBeforeClose": 2500})");
  CacheVideos({"i1"});
  // Set only once the video is cached, so the download is finished before the clock is scaled.
  Engine::Time::SetTimeScale(GetParam());
  display.ShowCrossPromotionInterstitial({}, "test");
  auto* popup = dynamic_cast<CrossPromotionInterstitialPopup*>(shown.back());
  ASSERT_NE(popup, nullptr);
  auto text = [&] { return popup->m_closeButtonTimerText.Get()->text(); };
  // The label rounds the remaining seconds up. It shows 3 at 2.5 s and at 2.25 s, 2 at 1.75 s and
  // 1 at 0.75 s. After 2.55 s in all, the delay is over and the close icon replaces the timer.
  EXPECT_EQ(text(), "3");
  world.RunFor(0.25);
  EXPECT_EQ(text(), "3");
  world.RunFor(0.5);
  EXPECT_EQ(text(), "2");
  world.RunFor(1.0);
  EXPECT_EQ(text(), "1");
  EXPECT_FALSE(popup->m_closeButtonIconObject.Get()->activeSelf());
  world.RunFor(0.8);
  EXPECT_TRUE(popup->m_closeButtonIconObject.Get()->activeSelf());
  EXPECT_FALSE(popup->m_closeButtonTimerObject.Get()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PopupTimerTest, ::testing::Values(0.0, 1.0));

TEST_F(PromotionWidgetsTest, ClosingThePopupSendsTheShownEventsWithTheLocationName) {
  Reply("Interstitial", {{"i1", ""}});
  CacheVideos({"i1"});
  std::vector<std::string> events;
  // Both handlers write to the same list, so it records the order of the two events as well as
  // their names.
  ZQAds::Ads::AdEvents::CrossPromotionAdShown.Add(this, [&](const std::string& l) { events.push_back("cross " + l); });
  ZQAds::Ads::AdEvents::AdShown.Add(this, [&](const std::string& l) { events.push_back("ad " + l); });
  bool finished = false;
  display.ShowCrossPromotionInterstitial([&] { finished = true; }, "boot");
  auto* popup = dynamic_cast<CrossPromotionInterstitialPopup*>(shown.back());
  ASSERT_NE(popup, nullptr);
  world.Step();
  popup->PressedX();
  // Waits for the callback and for the events together, so the test does not depend on which comes
  // first.
  ASSERT_TRUE(world.RunUntil([&] { return finished && !events.empty(); }, 200));
  // The cross-promotion event comes before the general one. Both carry the location's name and not
  // "boot", which was passed in for analytics.
  EXPECT_EQ(events, (std::vector<std::string>{"cross Interstitial", "ad Interstitial"}));
  // The events are static and the handlers refer to locals of this test, so they are removed under
  // the key they were added with.
  ZQAds::Ads::AdEvents::CrossPromotionAdShown.Remove(this);
  ZQAds::Ads::AdEvents::AdShown.Remove(this);
}

// The store and https links are passed on unchanged. The script, intent and empty links must open
// nothing, because the address comes from the reply and not from the game.
TEST_F(PromotionWidgetsTest, ATapOpensWebAndStoreLinksOnly) {
  struct Case {
    const char* link;
    bool opened;
  } cases[] = {{"market://details?id=com.example.game", true}, {"https://example.test/game", true},
               {"javascript:alert(1)", false}, {"intent://x#Intent;end", false}, {"", false}};
  for (const Case& c : cases) {
    // Each case sends the same ad id with another link, which works because Reply reads the record
    // anew.
    Reply("Ambient", {{"a1", std::string("\"actioned_url\": \"") + c.link + "\""}});
    CrossPromotion* player = Engine::GameObject::Create("Player")->AddComponent<CrossPromotion>();
    // The player needs its location, and the location its current ad, before the tap: PressedAdd
    // takes the link from that ad.
    player->SetLocation(manager.GetLocationSettings("Ambient"));
    manager.GetLocationSettings("Ambient")->UpdateAd();
    // The list of opened addresses grows over the cases, so each one is compared with the size
    // just before its own tap.
    const size_t before = Engine::Application::openedUrls().size();
    player->PressedAdd();
    EXPECT_EQ(Engine::Application::openedUrls().size(), before + (c.opened ? 1 : 0)) << c.link;
    if (c.opened) {
      EXPECT_EQ(Engine::Application::openedUrls().back(), c.link);
    }
  }
  world.ExpectLog(Engine::Log::Level::Warning, "not opened");
}

}  // namespace
