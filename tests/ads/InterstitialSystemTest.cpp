// The interstitial system over a scripted provider and a real cross-promotion manager: refusals, the
// three sources, the clear popup, the splash interstitial, the consecutive ad, and that every path
// ends in exactly one callback with the showing flag false once nothing is on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdBreakPopup.h"
#include "ads/AdsInterface.h"
#include "ads/AdsManager.h"
#include "ads/AdEvents.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/ClearInterstitialPopUp.h"
#include "ads/MediationFixture.h"
#include "analytics/FirebaseAdsTracker.h"
#include "common/FakeAdsProvider.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "core/interface/CoreUIInterface.h"
#include "core/json/Value.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "frontend/GameCoreEvents.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"
#include "engine/MediationSdk.h"
#include "xpromo/DisplayDriverManager.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoImageState.h"
#include "xpromo/XPromoFixture.h"
#include "xpromo/XPromoManager.h"

namespace {

using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdSystemBase;
using ZQAds::Ads::AdSystemInterstitials;
using ZQAds::Testing::FakeAdsProvider;
using ZQCore::Json::TextOf;

// Every fixture starts with a settings entry for this location, so a plain Request() names a place
// that is allowed to show.
constexpr const char* kLocation = "gameover";
constexpr const char* kClearTemplate = "Test/ClearInterstitial";
constexpr const char* kAdBreakTemplate = "Test/AdBreak";
// A power of two, so sums of frames are exact in binary: 31 frames are 0.484375 s and 32 are
// exactly 0.5 s, which lets a test pin a threshold to a single frame.
constexpr double kFrame = 1.0 / 64;

// Supplies the template names the system asks for. They are plain fields, so a test can point one
// at a template that was never registered and take the path where the popup cannot be shown.
class Delegate : public AdSystemInterstitials::IDelegate {
 public:
  std::string GetInterstitialClearPrefab() override { return clear; }
  std::string GetAdBreakPopup() override { return adBreak; }
  std::string clear = kClearTemplate;
  std::string adBreak = kAdBreakTemplate;
};

// Wires one interstitial system to fakes and records every event and game callback in one list,
// heard, so that a test can check order as well as counts. Tests adjust settings, provider and
// cross-promotion first, then call Start and Request.
class InterstitialSystemTest : public ::testing::Test {
 protected:
  // The order matters: the save data comes before the stats built on it, the canvas before the
  // core UI, and both settings blocks before AddLocation, which dereferences the ad settings. The
  // umbrellas receive pointers to fixture members, so those members must outlive whatever is
  // reached through them.
  void SetUp() override {
    data.Initialise(nullptr);
    stats.Initialise(&data);
    Engine::Application::SetScreenSize(1080, 1920);
    ui = Engine::GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    ui->m_canvas = Engine::GameObject::Create("Canvas");
    coreUI.Initialise(ui);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&data, &queue, &stats, nullptr, nullptr, &coreUI, nullptr, &web, nullptr,
                                             nullptr);
    settings.document = std::make_shared<AdsTest::Document>();
    settings.document->adSettings = std::make_shared<ZQGameSettings::GameSettings::AdSettings>();
    settings.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    location = AddLocation(kLocation);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseAttributionUmbrella(&attribution);
    ZQCore::Umbrella::InitialiseGDPRUmbrella(&consent);

    Engine::Templates::Register<ZQAds::UI::ClearInterstitialPopUp>(kClearTemplate, [] {
      auto frame = ZQCore::DefaultTemplates::BuildPopupFrame("Clear", "", "");
      frame.root->AddComponent<ZQAds::UI::ClearInterstitialPopUp>();
      return frame.root;
    });
    Engine::Templates::Register<ZQAds::UI::AdBreakPopup>(kAdBreakTemplate, [] {
      auto* root = Engine::GameObject::Create("AdBreak");
      root->AddComponent<ZQAds::UI::AdBreakPopup>();
      return root;
    });
    // A real picture is copied into the world's data folder because the creative is read from
    // disk. A test can break that read later by clearing web.file.
    web.file = world.dataPath() + "/picture.png";
    std::ifstream in(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png", std::ios::binary);
    std::ofstream(web.file, std::ios::binary) << std::string(std::istreambuf_iterator<char>(in), {});

    // The handlers are keyed by this, the same key TearDown removes them with. They write to the
    // list the request callbacks write to, so heard gives the order of events and callbacks
    // together.
    AdEvents::AdStartedShow.Add(this, [this] { heard.push_back("AdStartedShow"); });
    AdEvents::AdFailedShow.Add(this, [this] { heard.push_back("AdFailedShow"); });
    AdEvents::InterstitialAdShown.Add(this, [this](const std::string& l) { heard.push_back("InterstitialAdShown " + l); });
    AdEvents::AdShown.Add(this, [this](const std::string& l) { heard.push_back("AdShown " + l); });
    ZQXPromo::XPromoEvents::OnInterstitialAdStartedEvent.Add(this, [this](const ZQXPromo::XPromoEvents::Info& info) {
      heard.push_back(std::string("xpromo started ") + (info->providerNoFill ? "no-fill " : "") + info->adUnitId);
    });
    xPromo = std::make_unique<ZQXPromo::XPromoManager>(nullptr);
    // The default bid of 0.02 lies inside the window ReadyXPromo gives its campaign, 0.01 to 0.05,
    // so a ready creative wins unless a test changes the revenue. The recognisable unit id shows
    // later whose record an event was built from.
    provider->interstitialRecord = provider->Record(0.02);
    provider->interstitialRecord->AdUnitIdentifier = "unit-of-record";
    world.Step();  // the gate's start delay counts real time since start-up
  }
  // The system goes before the cross-promotion manager because it was handed a raw pointer to it.
  // The events are static and outlive the fixture, so handlers capturing this must be removed or a
  // later test would call into a dead object.
  void TearDown() override {
    system.reset();
    xPromo.reset();
    AdEvents::AdStartedShow.Remove(this);
    AdEvents::AdFailedShow.Remove(this);
    AdEvents::InterstitialAdShown.Remove(this);
    AdEvents::AdShown.Remove(this);
    ZQXPromo::XPromoEvents::OnInterstitialAdStartedEvent.Remove(this);
  }

  // Appends an entry to the settings and returns the same shared object, so a caller can still
  // change its cool-down, probability or popup switch afterwards. The optional list is created on
  // first use. The default probability of 0 keeps the consecutive ad out of tests that do not ask
  // for it.
  std::shared_ptr<ZQGameSettings::GameSettings::InterstitialLocation> AddLocation(const std::string& name,
                                                                                 float probability = 0) {
    auto entry = std::make_shared<ZQGameSettings::GameSettings::InterstitialLocation>();
    entry->location = name;
    entry->canShow = true;
    entry->probability = probability;
    auto& list = settings.document->adSettings->interstitialLocationSettings;
    if (!list) list.emplace();
    list->push_back(entry);
    return entry;
  }
  ZQGameSettings::GameSettings::XPromoSettings& XSettings() { return *settings.document->xPromoSettings; }
  ZQGameSettings::GameSettings::AdSettings& Ads() { return *settings.document->adSettings; }

  // Replaces any earlier system, so state such as the splash attempt or a pending request starts
  // afresh. The static showing flag is not part of the object and carries over, so a test that
  // drops a system during an ad has to clear it itself.
  AdSystemInterstitials& Start() {
    system = std::make_unique<AdSystemInterstitials>();
    system->Initialise({provider}, xPromo.get(), &delegate);
    return *system;
  }
  // Frees the old manager, which a system from an earlier Start was given by raw pointer. Loops
  // therefore reset the system before coming here and call Start again afterwards.
  void NewXPromo() {
    xPromo = std::make_unique<ZQXPromo::XPromoManager>(nullptr);
    web.requests.clear();
    web.cached.clear();
  }
  // One testing creative whose bid window is [0.01, 0.05], its picture cached and its driver ready.
  void ReadyXPromo() {
    // The steps depend on each other: the campaign list is loaded, an ad is preselected, and only
    // then is the picture request answered, which makes the ad available. Callers that want other
    // cross-promotion settings set them before this call.
    XSettings().enableXPromo = true;
    xPromo->InitializeXPromoAds(
        XPromoTest::Read<ZQServer::Requests::XPromoStruct>(
            R"({"object_id": "xs", "object_type": "xpromo_struct", "current_ltv": 1, "ordered_campaigns": [)" +
            XPromoTest::Entry({"A", "a", "testing", 1, 0.05f, 0.01f, 0}) + "]}"),
        {XPromoTest::Creative("a", "ad-a", {"a.png"}, "png")});
    xPromo->PreselectTestingAdForAllTypes();
    web.Answer("a.png", "ad-a", true);
    ASSERT_TRUE(xPromo->IsInterstitialAdAvailable());
  }
  // The line is captured by value because the callback may run long after this returns. Giving a
  // second request its own text lets a test tell whose callback arrived.
  void Request(const std::string& where = kLocation, const std::string& line = "callback") {
    system->TryToShowInterstitial(where, [this, line] { heard.push_back(line); }, false);
  }
  // Counts whole-line matches only, so "AdShown" does not count "AdShown gameover".
  int Heard(const std::string& line) const { return static_cast<int>(std::count(heard.begin(), heard.end(), line)); }
  // Returns the newest no_fill event as format, system cause, mediator cause and cross-promotion
  // cause, in that order. With no such event the result is empty, so a caller that indexes it must
  // know that one was sent.
  std::vector<std::string> LastNoFill() const {
    const auto noFill = analytics.Named("no_fill");
    if (noFill.empty()) return {};
    const auto& last = noFill.back();
    return {TextOf(last.Find("app_ad_unit_format")), TextOf(last.Find("app_ad_rejection_cause_system")),
            TextOf(last.Find("app_ad_rejection_cause_mediator")), TextOf(last.Find("app_ad_rejection_cause_xpromo"))};
  }
  // Ends the ad on screen through the providers' shared static event. The fake leaves an ad open
  // when its outcome is None, so tests choose the moment of the end with this call.
  void Finish() { ZQAds::Ads::AdsProviderBase::OnInterstitialAdFinishedEvent.Send(std::nullopt); }
  // Reads the counter from the saved use statistics, so it shows what was stored and not what the
  // system believes.
  int Watched() { return ZQCore::Umbrella::Core().GetInt(ZQCore::SaveData::BucketUseStats::INTERSTITIALS_WATCHED, 0); }

  // Declared first and so destroyed last: members go in reverse order, and everything below is
  // gone before the world is.
  Engine::Testing::World world;
  ZQCore::SaveData::SaveDataManager data;
  AdsTest::Stats stats;
  ZQCore::EventsQueue queue;
  ZQCore::Interface::CoreUIInterface* ui = nullptr;
  ZQCore::CoreUI coreUI;
  XPromoTest::FakeWebResources web;
  CoreTest::FakeGameSettings settings;
  AdsTest::Analytics analytics;
  CoreTest::FakeAttribution attribution;
  AdsTest::Consent consent;
  CoreTest::FakeServer server;
  AdsTest::Market market;
  std::shared_ptr<ZQGameSettings::GameSettings::InterstitialLocation> location;
  Delegate delegate;
  std::shared_ptr<FakeAdsProvider> provider = std::make_shared<FakeAdsProvider>("mediator");
  std::unique_ptr<ZQXPromo::XPromoManager> xPromo;
  std::unique_ptr<AdSystemInterstitials> system;
  std::vector<std::string> heard;
};

// A refused request must still be answered, and synchronously: no frame is stepped between Request
// and the checks.
TEST_F(InterstitialSystemTest, RefusalsAnswerBeforeTheCallReturns) {
  Ads().enableMetricAdaptiveAdSystem = true;
  provider->interstitialReady = true;
  Start();
  ASSERT_TRUE(system->coolDownManager()->usesAdaptiveGate());

  // With ads disabled the refusal comes before the cool-down gate, so the count of locations
  // reached stays 0. In the next part the gate is asked first and the same count becomes 1,
  // although that request is refused too.
  system->SetAdsEnabled(false);
  Request();
  EXPECT_EQ(heard, std::vector<std::string>{"callback"});
  EXPECT_EQ(analytics.Named("no_fill").size(), 1u);
  EXPECT_EQ(LastNoFill(), (std::vector<std::string>{"interstitial", "ADS_NOT_ENABLED", "", ""}));
  EXPECT_EQ(system->coolDownManager()->adaptiveGate().numIntLocationsReached(), 0) << "the gate was not asked";
  EXPECT_EQ(provider->Count("ShowInterstitial"), 0);

  // Another system's ad on screen (a reward video): refused, and its flag stays.
  system->SetAdsEnabled(true);
  // The showing flag is static and shared by the ad systems, so setting it here stands for an ad
  // this system did not start. The refusal must not clear it, since this request never owned it.
  AdSystemBase::SetIsAdShowing(true);
  Request();
  EXPECT_EQ(Heard("callback"), 2);
  EXPECT_EQ(LastNoFill()[1], "AD_SHOWING_ALREADY");
  EXPECT_EQ(system->coolDownManager()->adaptiveGate().numIntLocationsReached(), 1) << "the gate runs first";
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  EXPECT_FALSE(system->requestPending());
}

// The choice turns on the provider's bid against the campaign window of 0.01 to 0.05. A bid of
// 0.02 lies inside and the creative shows; 0.06 lies above and mediation shows. If the provider
// has nothing ready, the creative may still fill in, but only when the no-fill setting allows it.
TEST_F(InterstitialSystemTest, TheThreeSourcesInOrder) {
  struct Case {
    const char* what;
    bool xPromoReady;
    double bid;
    bool providerReady;
    bool noFillAllowed;
    std::string shown;  // "xpromo", "xpromo no-fill", "provider" or "" for none
  };
  const Case cases[] = {
      {"a bid in the window", true, 0.02, true, true, "xpromo"},
      {"a bid above it", true, 0.06, true, true, "provider"},
      {"no fill, fallback allowed", true, 0.06, false, true, "xpromo no-fill"},
      {"no fill, fallback refused", true, 0.06, false, false, ""},
  };
  for (const Case& c : cases) {
    heard.clear();
    provider->calls.clear();
    NewXPromo();
    XSettings().interstitialNoFillAllowed = c.noFillAllowed;
    if (c.xPromoReady) ReadyXPromo();
    provider->interstitialReady = c.providerReady;
    // The provider holds this same record, so changing its revenue changes the bid the system
    // compares. It is set again for every row because the record is shared by all of them.
    provider->interstitialRecord->Revenue = c.bid;
    Start();
    Request();
    if (c.shown == "xpromo") {
      // The start event carries the provider's unit id because a provider record took part in the
      // decision. In the no-fill row further down an id of 32 characters is generated instead.
      EXPECT_EQ(heard.front(), "xpromo started unit-of-record") << c.what << ": the id is the provider's record's "
                                                                << ::testing::PrintToString(LastNoFill());
      EXPECT_EQ(provider->Count("ShowInterstitial"), 0) << c.what;
    } else if (c.shown == "provider") {
      EXPECT_EQ(provider->Count("ShowInterstitial"), 1) << c.what;
      EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const std::string& h) { return h.starts_with("xpromo"); }));
    } else if (c.shown == "xpromo no-fill") {
      ASSERT_FALSE(heard.empty()) << c.what;
      EXPECT_TRUE(heard.front().starts_with("xpromo started no-fill ")) << heard.front();
      EXPECT_EQ(heard.front().size(), std::string("xpromo started no-fill ").size() + 32) << "a generated id";
    } else {
      EXPECT_EQ(heard, std::vector<std::string>{"callback"}) << c.what << ": answered at once";
      // The system cause is empty because the system itself refused nothing: the mediator and
      // cross-promotion columns each give their own reason.
      EXPECT_EQ(LastNoFill(), (std::vector<std::string>{"interstitial", "", "NO_FILL", "XPROMO_NO_FILL_IS_NOT_ALLOWED"}));
      EXPECT_FALSE(system->requestPending());
    }
    EXPECT_EQ(AdSystemBase::IsAdShowing(), !c.shown.empty()) << c.what;
    // Three of the rows leave an ad on screen with its request open. Destroying the system does
    // not end that ad, so the static flag is cleared by hand or the next row would be refused as
    // already showing.
    system.reset();
    AdSystemBase::SetIsAdShowing(false);
    world.Step();
  }
}

// Each row fails a later check than the one before: switched off, then enabled on a device with
// 1024 of memory where 4096 is needed, then enabled and supported but with no creative loaded. The
// reported cause is that of the check that failed.
TEST_F(InterstitialSystemTest, TheCrossPromotionCausesOfANoFill) {
  struct Case {
    const char* what;
    bool enabled;
    int32_t memoryNeeded;
    std::string cause;
  };
  for (const Case& c : {Case{"off", false, 0, "XPROMO_NOT_ENABLED"},
                        Case{"a device too small", true, 4096, "XPROMO_NOT_SUPPORTED"},
                        Case{"nothing cached", true, 0, "XPROMO_AD_NOT_READY"}}) {
    XSettings().enableXPromo = c.enabled;
    XSettings().systemMemorySize = c.memoryNeeded;
    Engine::Application::SetSystemMemorySize(1024);
    NewXPromo();
    // The check belongs to the manager just created and reads the memory size and the setting, so
    // it has to run after all three are in place.
    xPromo->CheckDeviceRequirements();
    Start();
    Request();
    EXPECT_EQ(LastNoFill(), (std::vector<std::string>{"interstitial", "", "NO_FILL", c.cause})) << c.what;
    system.reset();
  }
  // The list is not cleared between rows, so three callbacks mean one for each refused request.
  EXPECT_EQ(Heard("callback"), 3);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
}

// The clear popup is a way out of an ad whose end is never reported. It has to count real time
// because scaled time may be stopped while the ad is up.
TEST_F(InterstitialSystemTest, TheClearPopUpComesAfterHalfASecondOfRealTime) {
  provider->interstitialReady = true;
  Start();
  Engine::Time::SetTimeScale(0);
  Request();
  // 31 frames of 1/64 s come to 0.484375 s, just short of the threshold. The single step after the
  // check reaches exactly 0.5 s.
  for (int frame = 0; frame < 31; ++frame) world.Step(kFrame);  // 0.484 s
  EXPECT_EQ(system->clearPopUp(), nullptr);
  world.Step(kFrame);
  ZQAds::UI::ClearInterstitialPopUp* popup = system->clearPopUp();
  ASSERT_NE(popup, nullptr) << "shown at 0.5 s of real time, with scaled time stopped";
  EXPECT_EQ(ZQAds::UI::ClearInterstitialPopUp::Current(), popup);
  EXPECT_TRUE(system->requestPending());

  // Closing the popup ends the request in place of the ad: the callback runs, the provider is told
  // to clear its ad, and the flag drops. The ad does not count as watched.
  popup->OnClosePressed();
  world.RunFor(0.5, kFrame);
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_EQ(provider->calls.back(), "ClearInterstitial()") << "after the callback";
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  EXPECT_EQ(ZQAds::UI::ClearInterstitialPopUp::Current(), nullptr);
  // The request is already closed, so this late end must neither call back again nor raise the
  // watched counter.
  Finish();  // the ad's own end arrives late
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_EQ(Watched(), 0);
  Engine::Time::SetTimeScale(1);

  // An ad that ends at 0.3 s, and a request without a callback: no clear popup.
  Request();
  // The ad ends before the half second is up. Running one more second shows that the pending popup
  // was dropped with the request and not merely delayed.
  world.RunFor(0.3, kFrame);
  Finish();
  world.RunFor(1, kFrame);
  EXPECT_EQ(Heard("callback"), 2);
  // With no callback there is nothing for the clear popup to hand back, so it does not appear. The
  // request still stays pending until the ad finishes.
  system->TryToShowInterstitial(kLocation, nullptr, false);
  world.RunFor(1, kFrame);
  EXPECT_EQ(system->clearPopUp(), nullptr);
  EXPECT_EQ(ZQAds::UI::ClearInterstitialPopUp::Current(), nullptr);
  Finish();
  EXPECT_FALSE(system->requestPending());
}

// The library's own template: one popup at a time, closed by its button.
TEST_F(InterstitialSystemTest, TheClearPopUpIsOneAtATime) {
  using ZQAds::UI::ClearInterstitialPopUp;
  // The first popup adds 1 and the second adds 10, so the total tells which callbacks ran: 1 means
  // only the first, 11 means both exactly once.
  int closed = 0;
  auto* first = ZQCore::PopUpBase::ShowPopup<ClearInterstitialPopUp>(ClearInterstitialPopUp::DEFAULT_TEMPLATE,
                                                                     [&closed] { ++closed; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ClearInterstitialPopUp::Current(), first);
  auto* second = ZQCore::PopUpBase::ShowPopup<ClearInterstitialPopUp>(ClearInterstitialPopUp::DEFAULT_TEMPLATE,
                                                                      [&closed] { closed += 10; });
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ClearInterstitialPopUp::Current(), second) << "the new one registers itself";
  // Registration changes hands at once, but the close callback is only checked after half a second
  // of running, as a popup may need frames to finish closing.
  world.RunFor(0.5);
  EXPECT_EQ(closed, 1) << "the previous one was closed as by its button";
  auto* button = second->gameObject()->GetComponentInChildren<Engine::Button>();
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_EQ(ClearInterstitialPopUp::Current(), nullptr);
  world.RunFor(0.5);
  EXPECT_EQ(closed, 11);
}

// With a start of 3 and a step of 3 the ad shows on boots 3, 6 and 9 and not on 2 or 4. A zero in
// either setting turns the splash ad off, even on boot 3.
TEST_F(InterstitialSystemTest, TheSplashInterstitialByBootCount) {
  provider->interstitialReady = true;
  auto splash = std::make_shared<ZQGameSettings::GameSettings::SplashInterstitialSettings>();
  Ads().splashInterstitialSettings = splash;
  // The splash location needs its own entry that allows showing, as any other location does.
  AddLocation(AdSystemInterstitials::SPLASH_INTERSTITIAL_LOCATION);
  ZQCore::Events::CoreEvents::SendOnSplashScreenCompleted(true);
  struct Case {
    int startAfter, every, boots;
    bool shows;
  };
  for (const Case& c : {Case{3, 3, 2, false}, Case{3, 3, 3, true}, Case{3, 3, 4, false}, Case{3, 3, 6, true},
                        Case{3, 3, 9, true}, Case{0, 3, 3, false}, Case{3, 0, 3, false}}) {
    splash->startShowingAfterBoots = c.startAfter;
    splash->showEveryXBoots = c.every;
    stats.boots = c.boots;
    provider->calls.clear();
    Start();  // the queue is running: the step runs at once
    EXPECT_EQ(provider->Count("ShowInterstitial(splash_interstitial)"), c.shows ? 1 : 0) << c.boots << " " << c.every;
    EXPECT_FALSE(queue.isRunning()) << "the step let the queue go on";
    // The ad must end before the next row, or the static flag would still be set when a new system
    // tries its splash step.
    if (c.shows) Finish();
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
  }

  // Offered again when an ad loads, once; never after a stage has started.
  stats.boots = 3;
  splash->startShowingAfterBoots = 3;
  splash->showEveryXBoots = 3;
  provider->interstitialReady = false;
  provider->calls.clear();
  Start();
  provider->interstitialReady = true;
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdReadyEvent.Send();
  EXPECT_EQ(provider->Count("ShowInterstitial(splash_interstitial)"), 1);
  Finish();
  // The provider still reports an ad ready here, so the unchanged count shows that the attempt is
  // remembered.
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdReadyEvent.Send();
  EXPECT_EQ(provider->Count("ShowInterstitial(splash_interstitial)"), 1) << "not twice";
  EXPECT_TRUE(system->isSplashAdShowAttempted());

  provider->calls.clear();
  provider->interstitialReady = false;
  Start();
  // Once a stage has started, an ad that loads late must not interrupt it, so the same ready event
  // that worked above now shows nothing.
  ZQGameCore::GameCoreEvents::SendGameStageStartedEvent();
  provider->interstitialReady = true;
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdReadyEvent.Send();
  EXPECT_EQ(provider->Count("ShowInterstitial"), 0);
  EXPECT_TRUE(system->isGameStarted());
}

// The probabilities are 0 or 1, so the random draw has a fixed result and only the matching of
// locations is tested.
TEST_F(InterstitialSystemTest, TheConsecutiveDrawMatchesContainingLocations) {
  Ads().enableDoubleIntSystem = true;
  struct Case {
    std::vector<std::pair<std::string, float>> entries;
    bool consecutive;
  };
  // An entry matches when its name contains the current location, not the other way round:
  // "gameover_x" contains "gameover", while "game" does not. When several match the first one
  // decides, so a 0 before a 1 gives no consecutive ad.
  const Case cases[] = {
      {{{"gameover_x", 1}}, true},
      {{{"game", 1}}, false},
      {{{"gameover_a", 0}, {"gameover_b", 1}}, false},
      {{{"gameover", 0}}, false},
  };
  for (const Case& c : cases) {
    // emplace replaces the list with an empty one. Otherwise the "gameover" entry from SetUp, with
    // probability 0, would stand first and decide every row.
    Ads().interstitialLocationSettings.emplace();
    for (const auto& [name, probability] : c.entries) AddLocation(name, probability);
    Start();
    system->SetCurrentAdLocation(kLocation);
    system->CheckProbabilityForConsecutiveAd();
    EXPECT_EQ(system->showConsecutiveAd(), c.consecutive) << c.entries.front().first;
  }
}

// One request may show two ads, and the game hears back only after the second. Both ads count as
// watched, but there is a single callback.
TEST_F(InterstitialSystemTest, AConsecutiveAdFollowsTheFirstAndEndsInTheSameCallback) {
  Ads().enableDoubleIntSystem = true;
  // Large enough to refuse any ordinary request right after an ad, so the second show proves that
  // a consecutive ad is exempt from the global cool-down.
  Ads().interstitialGlobalCoolDown = 600000;
  location->probability = 1;
  location->cooldown = -1;  // the first ad's end and the second request fall in one millisecond here
  provider->interstitialReady = true;
  Start();
  Request();
  EXPECT_TRUE(system->showConsecutiveAd());
  // The end of the first ad starts the second inside this call. The callback count is therefore
  // still 0, the flag is still set, and the consecutive mark is used up, so no third ad can
  // follow.
  Finish();
  EXPECT_EQ(provider->Count("ShowInterstitial(gameover)"), 2)
      << "the second passes the global cool-down " << ::testing::PrintToString(LastNoFill());
  EXPECT_EQ(Heard("callback"), 0);
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  EXPECT_FALSE(system->showConsecutiveAd());
  Finish();
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_EQ(Watched(), 2);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());

  // A no-fill ends the request: the next one is not judged consecutive.
  Ads().interstitialGlobalCoolDown = 0;
  provider->interstitialReady = false;
  Request();
  EXPECT_EQ(Heard("callback"), 2);
  EXPECT_FALSE(system->showConsecutiveAd());
}

// With this outcome the fake opens and ends the ad inside the show call, so the whole sequence has
// run when Request returns. The game's callback must come last, after every report about the ad.
TEST_F(InterstitialSystemTest, AMediationEndReportsThenCallsBackOnce) {
  provider->interstitialReady = true;
  provider->interstitialOutcome = FakeAdsProvider::ShowOutcome::Opens;
  Start();
  // The tracker's count is static and may hold displays from earlier tests, so only the difference
  // is compared.
  const int watchedBefore = ZQCore::Firebase::FirebaseAdsTracker::count();
  Request();
  EXPECT_EQ(heard, (std::vector<std::string>{"AdStartedShow", "InterstitialAdShown gameover", "AdShown gameover",
                                             "callback"}));
  EXPECT_EQ(Watched(), 1);
  EXPECT_EQ(ZQCore::Firebase::FirebaseAdsTracker::count(), watchedBefore + 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  std::vector<std::string> types;
  for (const auto& event : analytics.Named("ad_interstitial")) types.push_back(TextOf(event.Find("app_ad_type")));
  EXPECT_EQ(types, (std::vector<std::string>{"shown", "closed"}));
}

// In simulation mode the creative wins the bid as usual, but only its impression is reported.
// Nothing of it is shown, so the request must go on to mediation, which then owns the ending.
TEST_F(InterstitialSystemTest, SimulatedCrossPromotionLeavesTheRequestToMediation) {
  XSettings().simulationMode = true;
  ReadyXPromo();
  provider->interstitialReady = true;
  Start();
  Request();
  EXPECT_EQ(heard.front(), "xpromo started unit-of-record") << "the impression is simulated";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "AdStartedShow"), 0);
  EXPECT_EQ(provider->Count("ShowInterstitial(gameover)"), 1) << "mediation shows";
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  // A cross-promotion failure must not end a request that mediation is showing, so the request
  // stays pending until the provider's own end arrives.
  ZQXPromo::XPromoEvents::SendOnInterstitialAdShowFailedEvent("No message");
  EXPECT_TRUE(system->requestPending());
  Finish();
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  world.Step();
}

// Every way a request can end: exactly one callback, and the flag false once nothing shows.
TEST_F(InterstitialSystemTest, EveryPathEndsInOneCallback) {
  provider->interstitialReady = true;
  Start();

  // A second request during an ad, then a load failure: neither touches the first.
  Request();
  // The second request is refused and answered through its own callback. The first keeps its
  // callback and stays pending.
  Request(kLocation, "second");
  EXPECT_EQ(Heard("second"), 1);
  // A load failure may concern an ad fetched in the background, so it says nothing about the one
  // on screen. Only the show failure sent further down ends the request.
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdLoadFailedEvent.Send("load failed");
  EXPECT_TRUE(system->requestPending());
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdShowFailedEvent.Send("failed");
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_EQ(Heard("AdFailedShow"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());

  // A failure inside the show call.
  provider->interstitialOutcome = FakeAdsProvider::ShowOutcome::Fails;
  Request();
  EXPECT_EQ(Heard("callback"), 2);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  EXPECT_FALSE(system->requestPending());
  provider->interstitialOutcome = FakeAdsProvider::ShowOutcome::None;

  // A load failure during a reward video leaves its flag.
  AdSystemBase::SetIsAdShowing(true);
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdLoadFailedEvent.Send("load failed");
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  AdSystemBase::SetIsAdShowing(false);

  // A throwing callback is logged; the next request works.
  system->TryToShowInterstitial(kLocation, [] { throw std::runtime_error("boom"); }, false);
  Finish();
  world.ExpectLog(Engine::Log::Level::Error, "the game's callback threw: boom");
  EXPECT_FALSE(system->requestPending());
  Request();
  Finish();
  EXPECT_EQ(Heard("callback"), 3);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  // Time runs on to catch a delayed duplicate. The total of 3 is the show failure, the failure
  // inside the call and the last finished request; the throwing callback and the second request
  // leave no such line.
  world.RunFor(1);
  EXPECT_EQ(Heard("callback"), 3);
}

// The creative counts as available because its picture was cached, and the fault appears only when
// it is shown. The request must then end as a failed show, with one callback.
TEST_F(InterstitialSystemTest, ACrossPromotionFailureInsideTheShowEndsTheRequest) {
  ReadyXPromo();
  web.file.clear();  // the cached picture no longer reads
  Start();
  Request();
  world.RunFor(1);
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_EQ(Heard("AdFailedShow"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  EXPECT_FALSE(system->requestPending());
}

// While the ad break popup is up the system holds a pending request but shows no ad. However the
// popup goes away, that request must be answered exactly once.
TEST_F(InterstitialSystemTest, TheAdBreakPopupHandsControlBackOnce) {
  location->enableAdBreakPopup = true;
  // With a collect button the popup waits for its answer instead of starting the interstitial itself.
  Ads().adBreakPopupSettings = std::make_shared<ZQGameSettings::GameSettings::AdBreakPopupSettings>();
  Ads().adBreakPopupSettings->enableCollectButton = true;
  provider->interstitialReady = true;
  struct Case {
    const char* what;
    int endsBy;  // 0 video path, 1 back press, 2 interstitial handler, 3 destroyed
  };
  for (const Case& c : {Case{"video path", 0}, Case{"back press", 1}, Case{"interstitial", 2}, Case{"destroyed", 3}}) {
    heard.clear();
    provider->calls.clear();
    Start();
    Request();
    ZQAds::UI::AdBreakPopup* popup = system->adBreakPopup();
    ASSERT_NE(popup, nullptr) << c.what;
    EXPECT_EQ(provider->Count("ShowInterstitial"), 0) << c.what;
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    // The showing flag is false here, so it is the pending request that causes the refusal. It is
    // reported with the same cause as an ad on screen.
    Request(kLocation, "second");
    EXPECT_EQ(LastNoFill()[1], "AD_SHOWING_ALREADY") << c.what << ": the popup holds the request";
    switch (c.endsBy) {
      case 0:
        // The callback is invoked twice and the popup then closed, three chances to answer the
        // request, and still only one callback may reach the game.
        popup->rewardAdCallback()();
        popup->rewardAdCallback()();
        popup->Close(false);
        break;
      case 1: ZQCore::Events::CoreEvents::SendSystemBackPressedEvent(); break;
      case 2:
        // The popup hands over to the ad and closes. That close must not answer the request,
        // because the ad now holds it until Finish.
        popup->interstitialAdShowHandler()();
        popup->Close(false);
        EXPECT_EQ(Heard("callback"), 0) << "the ad is on screen";
        Finish();
        break;
      // Destroying the object skips Close altogether, as when a scene is torn down, so the request
      // has to be answered from the destruction itself.
      case 3: Engine::Object::Destroy(popup->gameObject()); break;
    }
    world.RunFor(1);
    EXPECT_EQ(Heard("callback"), 1) << c.what;
    EXPECT_EQ(provider->Count("ShowInterstitial"), c.endsBy == 2 ? 1 : 0) << c.what;
    EXPECT_FALSE(AdSystemBase::IsAdShowing()) << c.what;
    EXPECT_FALSE(system->requestPending()) << c.what;
    EXPECT_EQ(system->adBreakPopup(), nullptr) << c.what;
  }

  // A popup that cannot be shown: straight to the sources.
  delegate.adBreak = "Test/Missing";
  Start();
  Request();
  world.ExpectLog(Engine::Log::Level::Warning, "no template 'Test/Missing'");
  EXPECT_EQ(provider->Count("ShowInterstitial"), 1);
  Finish();
  EXPECT_EQ(Heard("callback"), 2);
}

// Through the facade, the ads manager and the simulated mediation SDK: its bid lies in the campaign's
// window, so the creative shows; its close button ends the request once and counts the display.
TEST_F(InterstitialSystemTest, ACrossPromotionCreativeThroughTheFacade) {
  auto lists = std::make_shared<ZQGameSettings::GameSettings::AdPlacementProviderWaterfall>();
  lists->interstitial = std::vector<std::string>{"IronSource"};
  settings.document->adPlacementProviderWaterfall = lists;
  server.auth.authPlayerId = "player-7";
  ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
  ZQCore::Umbrella::InitialiseMarketUmbrella(&market);
  Engine::Mediation::SimulatedSdk* sdk = Engine::Mediation::Simulated();
  // A bid of 0.02 lies between the campaign's 0.01 and 0.05, so mediation has an ad to offer and
  // still loses to the creative.
  sdk->SetDefaultLoad(Engine::Mediation::Format::Interstitial, Engine::Mediation::LoadScript::Fill(0, 0.02));
  ReadyXPromo();
  // Taken before the show so that the same ad object can be checked for its display timestamp
  // afterwards.
  const auto ad = xPromo->SelectedAd(ZQServer::Requests::XPromoCreativeExtensions::AdType::INTERSTITIAL);
  ASSERT_NE(ad, nullptr);

  auto* iface = Engine::GameObject::Create("AdsInterface")->AddComponent<ZQAds::Interface::AdsInterface>();
  iface->m_prefabInterstitialClear = kClearTemplate;
  auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<ZQAds::Ads::AdsManager>();
  // One component fills four of the manager's roles, so it is passed four times. The
  // cross-promotion manager goes in as a raw pointer and must outlive the ads manager.
  ads->Initialise(iface, iface, iface, iface, xPromo.get());
  ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
  world.Frames(3);  // the SDK completes and fills

  ZQCore::Umbrella::Ads().ShowInterstitialAd(kLocation, [this] { heard.push_back("callback"); });
  const auto driver = xPromo->DisplayingDriver(ZQServer::Requests::XPromoCreativeExtensions::AdType::INTERSTITIAL);
  ASSERT_NE(driver, nullptr) << "the creative beat the mediation bid";
  EXPECT_EQ(sdk->calls().end(), std::find(sdk->calls().begin(), sdk->calls().end(), "show interstitial gameover"));
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  // Both steps can give null: there may be no state machine yet, or the current state may not be
  // the picture one. The assertion that follows covers both.
  auto* image = driver->stateMachine()
                    ? dynamic_cast<ZQXPromo::UI::XPromoImageState*>(driver->stateMachine()->currentState().get())
                    : nullptr;
  ASSERT_NE(image, nullptr);
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdLoadFailedEvent.Send("a background reload failed");
  EXPECT_TRUE(AdSystemBase::IsAdShowing()) << "a load failure ends nothing";
  // Gives the close counter time to run out, so that its button can be pressed. The request must
  // stay open meanwhile, since the creative is still on screen.
  world.RunFor(5);
  EXPECT_EQ(Heard("callback"), 0);
  ASSERT_TRUE(image->closeCounterController()->pressable());
  image->closeCounterController()->button()->Click();
  EXPECT_EQ(Heard("callback"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  EXPECT_GT(ad->GetCampaignIndexTimestamp(0), 0) << "the testing entry's display was counted";
  EXPECT_EQ(Watched(), 1);
  world.RunFor(1);
  EXPECT_EQ(Heard("callback"), 1);
  // Five seconds is well past the half second after which a clear popup appears, so this checks
  // that the end of the request takes such a popup away.
  EXPECT_EQ(ZQAds::UI::ClearInterstitialPopUp::Current(), nullptr) << "removed with the request";
  // Freed while the services it reaches still live.
  Engine::Object::Destroy(ads->gameObject());
  // Both objects go before TearDown, which frees the cross-promotion manager that the ads manager
  // was given.
  Engine::Object::Destroy(iface->gameObject());
  world.Step();
}

}  // namespace
