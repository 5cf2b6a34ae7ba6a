// The rating prompt: when it is offered (once per install, after the set plays, never to an updated
// install), the platform review path, and the own popup with its stars, delays, store and feedback
// paths, on the library's template and on the game's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/RatePopUp.h"
#include "analytics/RatingsManager.h"
#include "analytics/UseStatsManager.h"
#include "core/PopupFixture.h"
#include "core/SaveDataFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/localisation/TextManager.h"
#include "core/ui/PopUpInfo.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "engine/ReviewSdk.h"
#include "engine/Time.h"
#include "frontend/SwervixRateUsPopUp.h"
#include "analytics/PlayerPopupSchema.h"
#include "core/ui/DefaultTemplates.h"
#include "settings/GameSettings.h"

namespace {

using ZQRating::RatePopUp;
using ZQRating::RatingsManager;

// Exercises the rating prompt in two halves, the rules for offering it and the popup itself. For
// the rules, fake use statistics, a fake settings document and a delegate that counts requests for
// a template surround a real RatingsManager, and the saved shown flag is read back from
// PlayerPrefs. For the popup, every test runs once per template and drives stars, confirm and
// close directly. Timing is checked by stepping the simulated world, and outcomes by the opened
// URLs, the analytics schema and a count of close callbacks.
class Stats : public ZQCore::Stats::UseStatsManager {
 public:
  int GetTotalNumberOfPlays() const override { return plays; }
  bool GetHasBeenUpdated() const override { return updated; }
  int plays = 0;
  bool updated = false;
};

class Template : public ZQCore::Services::IRatingsManager::IDelegate {
 public:
  // Counts the requests, which tells the tests whether a call got past all the rules: the manager
  // asks for a template only when it means to show its own popup.
  std::string GetRatingPrefabObject() override {
    ++asked;
    return path;
  }
  std::string path = RatePopUp::TEMPLATE_PATH;
  int asked = 0;
};

// The defaults describe a prompt that is switched on and uses the own popup; native set to true
// selects the platform's review flow.
std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> Document(bool enabled = true, bool native = false) {
  auto document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
  document->ratingsSettings = std::make_shared<ZQGameSettings::GameSettings::RatingsSettings>();
  document->ratingsSettings->enabled = enabled;
  document->ratingsSettings->native = native;
  return document;
}

// ---- when the prompt is offered ----

class RatingRulesTest : public SwervixTest::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    Initialise();
    Boot();
  }
  // Plays the part of a game start, and is called again after Restart. The statistics and the
  // delegate are members of the fixture, so their values carry over a restart, while the settings
  // document is made anew.
  void Boot() {
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, &stats, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
    remote.document = Document();
    ratings.Initialise(&delegate);
  }
  // Reads the saved flag itself, with 0 for an install that has never set it.
  bool Shown() const { return Engine::PlayerPrefs::GetInt(RatingsManager::RATING_SHOWN, 0) == 1; }

  Stats stats;
  CoreTest::FakeGameSettings remote;
  Template delegate;
  RatingsManager ratings;
};

TEST_F(RatingRulesTest, AfterTheSecondPlayThePromptIsOfferedOnceForTheInstallAlsoAfterARestart) {
  stats.plays = 1;
  ratings.TryShowRatingsPopUp();
  EXPECT_EQ(delegate.asked, 0);
  // Two plays are enough and one is not. The repeated call below changes nothing, because the
  // first offer has set the flag.
  stats.plays = 2;
  ratings.TryShowRatingsPopUp();
  EXPECT_EQ(delegate.asked, 1);
  ratings.TryShowRatingsPopUp();
  EXPECT_EQ(delegate.asked, 1);

  // Saved before the restart, so the next boot can find the flag among the preferences.
  Engine::PlayerPrefs::Save();
  Restart();
  Boot();
  // Five plays would pass the rule, so only the saved flag can be what stops the prompt. The count
  // stays at 1 because the delegate outlives the restart.
  stats.plays = 5;
  ratings.TryShowRatingsPopUp();
  EXPECT_EQ(delegate.asked, 1);
}

TEST_F(RatingRulesTest, EachStopEndsTheCallWithoutSettingTheFlag) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"no document", [&] { remote.document = nullptr; }},
      {"no record", [&] { remote.document->ratingsSettings = nullptr; }},
      {"disabled", [&] { remote.document = Document(false); }},
      {"updated since install", [&] { stats.updated = true; }},
      {"too few plays", [&] { stats.plays = 1; }},
  };
  for (const Case& c : cases) {
    // Puts back a state in which every rule passes before the case breaks one of them, so each
    // stop is shown to work alone. As the flag stays unset, a later call can still offer the
    // prompt once the obstacle is gone.
    remote.document = Document();
    stats.updated = false;
    stats.plays = 2;
    c.arrange();
    ratings.TryShowRatingsPopUp();
    EXPECT_EQ(delegate.asked, 0) << c.name;
    EXPECT_FALSE(Shown()) << c.name;
  }
  Engine::PlayerPrefs::SetInt(RatingsManager::RATING_SHOWN, 1);
  remote.document = Document();
  ratings.TryShowRatingsPopUp();
  EXPECT_EQ(delegate.asked, 0) << "flag set";
}

// The flag records the attempt and not a popup that was really seen: it is set even though there
// is no template to show.
TEST_F(RatingRulesTest, WithoutATemplateThePromptIsLostForTheInstall) {
  stats.plays = 2;
  delegate.path = "";
  ratings.TryShowRatingsPopUp();
  EXPECT_TRUE(Shown());
}

TEST_F(RatingRulesTest, TheNativePathAsksForReviewInformationThenLaunchesTheFlowAndAnErrorEndsQuietly) {
  // The review flow runs over several frames, so the helper that carries coroutines is made to
  // exist beforehand.
  ZQCore::Utils::CoroutineHelper::Instance();
  Engine::ReviewSdk::SetClient(Engine::ReviewSdk::MakeSimulatedClient());
  Engine::ReviewSdk::SetScript({3, std::nullopt, 2});
  remote.document = Document(true, true);
  stats.plays = 2;
  ratings.m_delegate = nullptr;  // the template plays no part
  ratings.TryShowRatingsPopUp();
  // The flag is set at the call itself, before the review client has answered anything.
  EXPECT_TRUE(Shown());
  // After two frames only the request is on record; by the fifth the information has arrived and
  // the flow has been launched with it.
  world().Frames(2);
  EXPECT_EQ(Engine::ReviewSdk::Calls(), (std::vector<std::string>{"RequestReviewFlow"}));
  world().Frames(3);
  EXPECT_EQ(Engine::ReviewSdk::Calls(), (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow 1"}));

  // Without removing the flag the second attempt would stop at the once-per-install rule and never
  // reach the error.
  Engine::PlayerPrefs::DeleteKey(RatingsManager::RATING_SHOWN);
  Engine::ReviewSdk::SetScript({1, std::string("no review here"), 1});
  ratings.TryShowRatingsPopUp();
  world().Frames(5);
  // Two calls from the first run and one new request make three; a fourth would mean that the flow
  // was launched despite the error.
  EXPECT_EQ(Engine::ReviewSdk::Calls().size(), 3u) << "no flow after an error";
  EXPECT_TRUE(Shown());
}

// ---- the popup ----

class RatePopUpTest : public CoreTest::PopupFixture, public testing::WithParamInterface<const char*> {
 protected:
  // The game's template, the texts and the settings are in place before ShowPopup, since the popup
  // takes its title and content from them. The failed assertion on a null popup also keeps the
  // test body from running.
  void SetUp() override {
    PopupFixture::SetUp();
    SwervixRateUsPopUp::RegisterTemplate();
    text.Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
    remote.document = Document();
    remote.document->links = std::make_shared<ZQGameSettings::GameSettings::Links>();
    remote.document->links->appstoreAndroidURL = "market://details?id=com.example.swervix";
    remote.document->links->appstoreIOSURL = "https://apps.example.test/swervix";
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
    // The popup needs this second template when the player confirms while offline.
    coreUIInterface->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    WithAnalytics();
    popup = ZQCore::PopUpBase::ShowPopup<RatePopUp>(GetParam(), [this] { ++closedCallbacks; });
    ASSERT_NE(popup, nullptr);
    world.Step();
  }

  // Reads each star's look from its animator's current state on layer 0, so the tests see what is
  // displayed and not just the stored rating.
  std::vector<std::string> Stars() const {
    std::vector<std::string> states;
    for (const auto& star : popup->m_stars) states.push_back(star.Get()->GetCurrentAnimatorStateInfo(0).name);
    return states;
  }
  bool ButtonShown() const { return popup->m_button.Get()->gameObject()->activeSelf(); }
  std::string Content() const { return popup->m_content.Get()->text(); }

  ZQLocalisation::Localisation::TextManager text;
  CoreTest::FakeGameSettings remote;
  RatePopUp* popup = nullptr;
  // Counts the close callback. Tests wait on this number to learn that the closing has finished.
  int closedCallbacks = 0;
};

TEST_P(RatePopUpTest, TheTitleCarriesTheGameNameAndTheStarsFillOneTenthOfASecondApart) {
  // The game's template has to produce the game's subclass, and the library's template must not.
  EXPECT_EQ(dynamic_cast<SwervixRateUsPopUp*>(popup) != nullptr, std::string(GetParam()) == SwervixRateUsPopUp::TEMPLATE_PATH);
  EXPECT_EQ(popup->m_title.Get()->text(), "Enjoying Swervix?");
  EXPECT_FALSE(ButtonShown());
  // With scaled time stopped the stars still have to fill, so their delays may not depend on the
  // time scale.
  Engine::Time::SetTimeScale(0);  // real time counts
  // Three stars fill one by one: the first on the next frame, the second after 0.1 seconds and the
  // third after 0.2.
  popup->OnStarPressed(3);
  world.Step();
  EXPECT_EQ(Stars(), (std::vector<std::string>{"FilledIn", "Empty", "Empty", "Empty", "Empty"}));
  world.RunFor(0.1);
  EXPECT_EQ(Stars(), (std::vector<std::string>{"FilledIn", "FilledIn", "Empty", "Empty", "Empty"}));
  world.RunFor(0.1);
  EXPECT_EQ(Stars(), (std::vector<std::string>{"FilledIn", "FilledIn", "FilledIn", "Empty", "Empty"}));
}

TEST_P(RatePopUpTest, ALowRatingShowsTheFeedbackButtonAfterOneAndAHalfSecondsAndCanStillTurnHigh) {
  popup->OnStarPressed(3);
  EXPECT_EQ(Content(), "Sorry to hear that. Tell us how we can do better.");
  world.RunFor(1.4);
  EXPECT_FALSE(ButtonShown());
  // A low rating may still be raised while its button is waiting. The high rating needs no wait,
  // so its button is there at once.
  popup->OnStarPressed(5);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(popup->m_buttonText.Get()->text(), "Rate");
  EXPECT_EQ(Content(), "Thanks! Rate us in the store and collect a prize.");
  // 1.4 + 0.5 = 1.9 seconds after the low rating, beyond its 1.5. A timer still running would have
  // changed the text to the feedback one by now.
  world.RunFor(0.5);
  EXPECT_EQ(popup->m_buttonText.Get()->text(), "Rate") << "the delayed button was stopped";
  // Once a high rating is chosen, later presses are ignored.
  popup->OnStarPressed(1);
  EXPECT_EQ(popup->rating(), 5) << "the choice is final";
}

TEST_P(RatePopUpTest, ThreeStarsBelowAThresholdOfFourGiveFeedbackInOneMailLink) {
  popup->OnStarPressed(3);
  // Waits past the 1.5 seconds, because a low rating has no button to confirm with before that.
  world.RunFor(1.6);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(popup->m_buttonText.Get()->text(), "Send feedback");
  popup->OnConfirmPressed();
  ASSERT_EQ(Engine::Application::openedUrls().size(), 1u);
  const std::string mail = Engine::Application::openedUrls()[0];
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(mail.rfind("mailto:Swervix.feedback@example.com?subject=Swervix%20feedback&body=", 0), 0u) << mail;
  // Spaces have to be written as %20, since a mail link does not turn a plus sign back into a
  // space. A real plus becomes %2B: "a b+c" gives "a%20b%2Bc".
  EXPECT_EQ(mail.find('+'), std::string::npos);
  EXPECT_EQ(RatePopUp::EscapeURL("a b+c"), "a%20b%2Bc");
}

TEST_P(RatePopUpTest, FourStarsOpenTheStoreBehindTheLockLayerAndTheNextPauseClosesThePopup) {
  // Four reaches the threshold, so this is a high rating and can be confirmed without waiting.
  popup->OnStarPressed(4);
  popup->OnConfirmPressed();
  EXPECT_EQ(Engine::Application::openedUrls(), (std::vector<std::string>{"market://details?id=com.example.swervix"}));
  EXPECT_TRUE(popup->m_lockInputLayer.Get()->activeSelf());
  // The popup stays behind its lock layer while the store opens; time alone does not close it.
  world.Frames(3);
  EXPECT_EQ(closedCallbacks, 0);
  // The pause stands for the player leaving for the store, and it is the signal on which the popup
  // closes.
  world.SetPaused(true);
  world.Step();
  world.SetPaused(false);
  ASSERT_TRUE(world.RunUntil([&] { return closedCallbacks == 1; }, 200));
}

TEST_P(RatePopUpTest, WithoutAStoreAddressAHighRatingOpensNothingAndCloses) {
  remote.document->links = nullptr;
  popup->OnStarPressed(5);
  popup->OnConfirmPressed();
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  // With no store to go to there will be no pause to wait for, so the input is not locked and the
  // popup closes by itself.
  EXPECT_FALSE(popup->m_lockInputLayer.Get()->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return closedCallbacks == 1; }, 200));
  world.ExpectLog(Engine::Log::Level::Warning, "no store address");
}

TEST_P(RatePopUpTest, ConfirmingOfflineShowsTheInformationPopupAndKeepsThePrompt) {
  popup->OnStarPressed(5);
  // Set after the star press, so the connection is judged when the player confirms.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  popup->OnConfirmPressed();
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(dynamic_cast<ZQCore::PopUpInfo*>(shown.back()), nullptr);
  // Gives an unwanted close time to show itself. The prompt has to stay, so that the player can
  // confirm again once online.
  world.Frames(30);
  EXPECT_EQ(closedCallbacks, 0);
}

TEST_P(RatePopUpTest, TheCloseTypesAreLeaveFeedbackAndNotNow) {
  popup->OnStarPressed(2);
  world.RunFor(1.6);
  // Taken while the popup is still open, because confirming closes it. The reason for closing is
  // written into this same schema and can be read from it afterwards.
  auto schema = popup->GetSchema();
  ASSERT_NE(schema, nullptr);
  popup->OnConfirmPressed();
  using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
  EXPECT_EQ((schema->GetDictValue<Kinds::AppActionContext, std::string>()), "Leave Feedback");
  ASSERT_TRUE(world.RunUntil([&] { return closedCallbacks == 1; }, 200));

  // A second popup is needed, as the first has already closed with its own reason. Leaving by Not
  // Now records its reason at once, so this part needs no close callback.
  auto* second = ZQCore::PopUpBase::ShowPopup<RatePopUp>(GetParam(), {});
  ASSERT_NE(second, nullptr);
  auto secondSchema = second->GetSchema();
  ASSERT_NE(secondSchema, nullptr);
  second->OnNotNowPressed();
  EXPECT_EQ((secondSchema->GetDictValue<Kinds::AppActionContext, std::string>()), "Not Now");
}

// Runs every popup test for both templates, so a change to either one has to keep the stars,
// texts, delays and paths checked above.
INSTANTIATE_TEST_SUITE_P(LibraryAndGame, RatePopUpTest,
                         testing::Values(RatePopUp::TEMPLATE_PATH, SwervixRateUsPopUp::TEMPLATE_PATH));

}  // namespace
