// The in-app survey: eligibility by the settings and the counters, the page in its web view with our
// script and close button, the ways it closes, the pages it refuses, and the feedback button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/UseStatsManager.h"
#include "core/SaveDataFixture.h"
#include "core/events/CoreEvents.h"
#include "core/interface/CoreUIInterface.h"
#include "core/savedata/Buckets.h"
#include "core/services/Creators.h"
#include "core/ui/CoreUI.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/WebView.h"
#include "frontend/SurveyButton.h"
#include "frontend/SurveyManager.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace {

using ZQCore::SaveData::BucketGameCore;
using ZQCore::SaveData::BucketUseStats;
using ZQGameCore::SurveyManager;
using ZQGameSettings::GameSettings::SurveyGameSettings;

// Has to be an https address, since the survey refuses other pages.
constexpr const char* kPage = "https://survey.swervix.test/form";

// The real statistics, with the games of this boot set by the test.
class Stats : public ZQCore::Stats::UseStatsManager {
 public:
  // Replaces the real count with a plain field, so a test can set any number of games without
  // playing them; the boot count still comes from the save data.
  int GetNumberOfPlaysThisBoot() const override { return games; }
  int games = 0;
};

// Fixture that builds the survey manager the way the game does, through the registered creator,
// with real save data, statistics, UI and analytics around it. A test hands in a settings record
// with Survey(), sets counters in the save data, and then reads the results from the web view, the
// stored counters, the recorded analytics tables and the popup count.
class SurveyTest : public SwervixTest::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The web view is expected to cover this whole screen, so these numbers come back in its
    // SetFrame call.
    Engine::Application::SetScreenSize(1080, 1920);
    ZQCore::SaveData::SaveDataManager& data = Initialise();
    useStats.Initialise(&data);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* coreUIInterface = Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    coreUIInterface->m_canvas = canvas;
    // Needed for the information popup that the feedback button opens when there is no network.
    coreUIInterface->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    coreUI.Initialise(coreUIInterface);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&data, nullptr, &useStats, nullptr, nullptr, &coreUI, nullptr, nullptr,
                                             nullptr, nullptr);
    // A settings document without a survey record, which is the starting state the first
    // eligibility check relies on.
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    // Stored before analytics is initialised, so the install event already counts as sent when it
    // starts.
    data.SetBool(ZQCore::SaveData::BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, true);
    analytics.RegisterProvider(sink);
    analytics.Initialize(std::nullopt, nullptr);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    // The raw pointer is kept before the ownership is handed over. It stays usable only as long as
    // the umbrella keeps the manager.
    ZQCore::Services::Creators::Set<ZQCore::Services::ISurveyManager>([this] {
      auto made = std::make_unique<SurveyManager>();
      survey = made.get();
      return made;
    });
    // Comes after the creator is set: this call makes the manager and so fills `survey`, which the
    // tests use without a null check.
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, nullptr);
    // Counts popups of whatever kind, keyed by the fixture.
    ZQCore::Events::CoreEvents::PopupShown.Add(this, [this](ZQCore::PopUpBase*) { ++popups; });
  }

  // A settings update carrying this survey record.
  SurveyGameSettings& Survey(int timesToShow = 5) {
    auto record = std::make_shared<SurveyGameSettings>();
    record->enabled = true;
    record->surveyUrl = kPage;
    record->timesToShowSurvey = timesToShow;
    settings.document->surveyGameSettings = record;
    ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    return *record;
  }
  // A counter that was never written reads as -1, which sets it apart from a stored 0.
  int Stored(const char* key) { return manager().GetInt(key, -1); }
  size_t Shown() const {
    size_t count = 0;
    // Adds one for each table whose event type is survey_shown; other events in the sink do not
    // disturb the count.
    for (const auto& table : sink->tables) count += ZQCore::Json::TextOf(table.Find("event_info_type")) == "survey_shown";
    return count;
  }

  Stats useStats;
  ZQCore::CoreUI coreUI;
  AnalyticsTest::Settings settings;
  ZQAnalytics::Analytics::AnalyticsManager analytics;
  std::shared_ptr<AnalyticsTest::RecordingProvider> sink = std::make_shared<AnalyticsTest::RecordingProvider>();
  SurveyManager* survey = nullptr;
  int popups = 0;
};

TEST_F(SurveyTest, EligibilityByTimesBootsAndGames) {
  EXPECT_FALSE(survey->CanShowSurvey()) << "no record";
  Survey().enabled = false;
  EXPECT_FALSE(survey->CanShowSurvey());

  // One row holds the settings, the stored history and the present counts. With no showing so far
  // the first-show thresholds apply, afterwards the loop ones. For boots, a first threshold of 3
  // passes at boot 3 and fails at boot 2; last shown at boot 3 and now at boot 5, a loop of 2
  // passes and a loop of 3 fails. For games, a first threshold of 2 passes with 2 games and fails
  // with 1. A threshold of 0 leaves the decision to the other count.
  struct Case {
    int timesToShow, firstBoots, firstGames, loopBoots, loopGames;
    int timesShown, bootLastShown, gamePopupsShown;
    int boots, games;
    bool eligible;
  } cases[] = {
      {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, true},   {1, 0, 0, 0, 0, 1, 1, 1, 1, 0, false},
      {5, 3, 0, 9, 0, 0, 0, 0, 3, 0, true},   {5, 3, 0, 9, 0, 0, 0, 0, 2, 0, false},
      {5, 9, 0, 2, 0, 1, 3, 0, 5, 0, true},   {5, 9, 0, 3, 0, 1, 3, 0, 5, 0, false},
      {5, 0, 2, 0, 9, 0, 0, 0, 1, 2, true},   {5, 0, 2, 0, 9, 0, 0, 0, 1, 1, false},
      {5, 0, 9, 0, 2, 1, 0, 1, 1, 2, true},   {5, 0, 9, 0, 3, 1, 0, 1, 1, 2, false},
  };
  for (const Case& c : cases) {
    // A new record for each row, then every counter the row names is written, so no row depends on
    // the one before it.
    SurveyGameSettings& record = Survey(c.timesToShow);
    record.firstShowAfterXBoots = c.firstBoots;
    record.firstShowAfterXGames = c.firstGames;
    record.loopShowAfterXBoots = c.loopBoots;
    record.loopShowAfterXGames = c.loopGames;
    manager().SetInt(BucketGameCore::SURVEY_TIMES_SHOWN, c.timesShown);
    manager().SetInt(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN, c.bootLastShown);
    manager().SetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN, c.gamePopupsShown);
    manager().SetInt(BucketUseStats::BOOT_COUNT, c.boots);
    useStats.games = c.games;
    // The pointer difference is the row's index, printed on failure. It works because the loop
    // variable is a reference into the array, not a copy.
    EXPECT_EQ(survey->CanShowSurvey(), c.eligible) << &c - cases;
  }

  // One showing uses up a single allowed one.
  Survey(1);
  // The last row left one showing stored, which would already use up the single allowed one. From
  // 0 the survey is eligible, ShowSurvey stores 1, and 1 of 1 closes the door.
  manager().SetInt(BucketGameCore::SURVEY_TIMES_SHOWN, 0);
  ASSERT_TRUE(survey->CanShowSurvey());
  survey->ShowSurvey();
  EXPECT_FALSE(survey->CanShowSurvey());
}

TEST_F(SurveyTest, TheSurveyPageGetsOurCloseButtonAndClosesByIt) {
  Survey();
  manager().SetInt(BucketUseStats::BOOT_COUNT, 4);
  // Goes through the umbrella, not through `survey`, so the path the game takes is covered.
  // Passing true makes this showing count as a game popup as well, in addition to the ordinary
  // count.
  ZQCore::Umbrella::GameCore().ShowSurvey(true);
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_SHOWN), 1);
  // The present boot number is stored, not a difference; the loop threshold is later measured from
  // it.
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN), 4);
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN), 1);
  EXPECT_EQ(Shown(), 1u);

  Engine::WebView* view = survey->GetWebView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject()->name(), "Survey-URL");
  view->FinishPage();
  // One script only: the call that builds the button waits until the injection has completed,
  // because the function it calls does not exist in the page before that.
  ASSERT_EQ(view->pendingScripts(), 1u);
  view->CompleteScript();
  // Read from the same resource the manager injects, so the expected calls follow the file. The
  // two checks after it make sure the file still has the function that is called and the message
  // name that closes the survey.
  const std::string script = *Engine::Resources::LoadText("QuorvoHTMLInject");
  EXPECT_NE(script.find("initXButton"), std::string::npos);
  EXPECT_NE(script.find("x_button"), std::string::npos);
  // The whole list is compared, so order counts: frame and toolbar are set before the load, and
  // the two scripts come last, injection first.
  EXPECT_EQ(view->calls(), (std::vector<std::string>{
                               "SetFrame 0 0 1080 1920",
                               "SetShowToolbar true false true true",
                               "SetToolbarDoneButtonText Exit",
                               "SetToolbarTintColor 1 0.796078 0.0196078 1",
                               "SetToolbarTextColor 1 1 1 1",
                               std::string("Load ") + kPage,
                               "Show false None 0.4",
                               "InjectJavaScript " + script,
                               "EvaluateJavaScript initXButton();",
                           }));

  // Only our button's message closes it.
  view->ReceiveMessage("quorvo://navigate?to=https://elsewhere.test/");
  // The scheme alone is not enough: a message with our scheme but another name leaves the view
  // open.
  EXPECT_EQ(survey->GetWebView(), view);
  survey->ShowSurvey();
  EXPECT_EQ(survey->GetWebView(), view) << "a second showing while one is open does nothing";
  // The refused second showing must not use up one of the allowed times either.
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_SHOWN), 1);
  view->ReceiveMessage("quorvo://x_button");
  // The manager forgets the view at once, while the object itself is looked for after a frame; the
  // local pointer is not to be used from here on.
  EXPECT_EQ(survey->GetWebView(), nullptr);
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_CLOSED), 1);
  world().Step();
  EXPECT_TRUE(Engine::Object::FindObjectsOfType<Engine::WebView>(true).empty());
}

TEST_F(SurveyTest, TheViewsOwnCloseIsRefusedAndClosesTheSurvey) {
  Survey();
  survey->ShowSurvey();
  Engine::WebView* view = survey->GetWebView();
  ASSERT_NE(view, nullptr);
  view->FinishPage();
  // False tells the view not to close itself. The survey manager does the closing, so the closed
  // counter and its own pointer stay in step.
  EXPECT_FALSE(view->RequestClose());
  EXPECT_EQ(survey->GetWebView(), nullptr);
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_CLOSED), 1);
  // With no view open this is a no-op, so the close that arrives by two ways is counted once.
  survey->CloseSurvey();
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_CLOSED), 1) << "closed once";
}

TEST_F(SurveyTest, AnEmptyOrNonHttpsPageShowsNothingButCountsTheShowing) {
  for (const char* url : {"", "http://survey.swervix.test/form", "file:///data/form.html"}) {
    SCOPED_TRACE(url);
    Survey().surveyUrl = url;
    // Before the first showing the counter reads -1, which max turns into 0. The three passes
    // therefore expect 1, 2 and 3.
    const int before = std::max(0, Stored(BucketGameCore::SURVEY_TIMES_SHOWN));
    survey->ShowSurvey();
    EXPECT_EQ(survey->GetWebView(), nullptr);
    // No frame is run before this check, so the view must be gone when ShowSurvey returns.
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Engine::WebView>(true).empty()) << "destroyed at once";
    EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_SHOWN), before + 1);
  }
  // Analytics agrees with the stored counter: a refused page is reported as shown too.
  EXPECT_EQ(Shown(), 3u);
  world().ExpectLog(Engine::Log::Level::Warning, "http://survey.swervix.test/form is not https://");
}

TEST_F(SurveyTest, TheFeedbackButtonShowsOnlyWhenEligibleAndNeedsTheNetwork) {
  // Made while there is no survey record, so by its first frame the button has switched its own
  // object off.
  auto* hidden = Engine::GameObject::Create("Feedback")->AddComponent<ZQGameCore::SurveyButton>();
  world().Step();
  EXPECT_FALSE(hidden->gameObject()->activeSelf());

  Survey();
  // A second button is needed because the first one is already inactive; this one comes after the
  // record and stays visible.
  auto* button = Engine::GameObject::Create("Feedback")->AddComponent<ZQGameCore::SurveyButton>();
  world().Step();
  EXPECT_TRUE(button->gameObject()->activeSelf());

  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  button->ButtonGiveFeedbackPressed();
  EXPECT_EQ(popups, 1) << "the information popup";
  EXPECT_EQ(survey->GetWebView(), nullptr);
  // A press without network opens the popup and leaves the counters untouched, so the player loses
  // no showing to a bad connection.
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_SHOWN), -1);

  // Mobile data counts as a connection just as the local network does. The same button works now,
  // without being made again.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  button->ButtonGiveFeedbackPressed();
  EXPECT_NE(survey->GetWebView(), nullptr);
  EXPECT_EQ(Stored(BucketGameCore::SURVEY_TIMES_SHOWN), 1);
}

}  // namespace
