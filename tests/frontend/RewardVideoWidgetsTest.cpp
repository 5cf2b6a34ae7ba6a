// The game-over screen's slow-down offer (its video, its results, offline, no thanks) and the
// count-down reward button, on the main scene with its videos held until the test answers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/VideoResult.h"
#include "core/events/AdEvents.h"
#include "core/interface/CoreUIInterface.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "frontend/PopUpNoConnection.h"
#include "frontend/ScreenManager.h"
#include "frontend/SlowDownPowerUp.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/WatchVideoTimeSensitive.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "settings/GameSettings.h"

namespace {

using ZQAds::Ads::VideoResult;
using ZQCore::Umbrella;
// Drives both widgets with the game's own screens and services around them. The fixture puts
// settings, a held ads manager and the interface popups into the umbrella; a test then presses a
// button and hands over the video's result with Answer. The outcome is read back from the saved
// flag, the popup texts, the recorded one-shots and the event counter. FallWithTheOffer has to
// write its settings before it loads the main scene, and it returns null when a screen on the way
// is not reached. The count-down tests reuse all this and add a button built by hand.
constexpr double STEP = 1.0 / 64;
// Compared word for word with the popup bodies, so a changed text has to be changed here too. An
// offline press and FailedNoInternet expect this one, a Failed video the one below.
constexpr const char* DEFAULT_INFO = "Something went wrong. Please try again later.";
constexpr const char* NO_AD_INFO = "No video is available right now. Please try again later.";

class RewardVideoWidgetsTest : public GameTest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A fresh document for each test, which FallWithTheOffer then edits in place.
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ads = Engine::GameObject::Create("Ads")->AddComponent<CoreTest::VideoAds>();
    // Keeps a video pending until Answer is called, which lets a test press again in the meantime.
    ads->hold = true;
    Umbrella::InitialiseAdsUmbrella(ads);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* ui = Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    ui->m_canvas = canvas;
    ui->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    coreUI().Initialise(ui);
    Online(true);
    // Counts each raise, so a test can tell one event from two.
    GameEvents::SlowDownActive.Add(&slowDownEvents, [this] { ++slowDownEvents; });
  }
  static void Online(bool online) {
    Engine::Application::SetInternetReachability(online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : Engine::NetworkReachability::NotReachable);
  }

  // A fall with the slow-down offer up: no last chance, the offer due at the first fail.
  SlowDownPowerUp* FallWithTheOffer() {
    auto& gameOver = *settings.document->gameOverSettings;
    gameOver.showSlowDownLevelPopUp = true;
    gameOver.slowDownSpeedMultiplier = 0.8f;
    gameOver.noOneLastChanceAutoHome = true;
    settings.document->inGameSettings->numberOfOneLastChancePerLevel = 0;
    // Written, like the settings above, before the scene loads, so whatever the scene starts up
    // finds them in place.
    Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
    LoadMainScene();
    world().Step(FRAME);
    auto* start = dynamic_cast<StartScreen*>(Top());
    // EXPECT with an early return, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a pointer. The callers ASSERT the result instead.
    EXPECT_NE(start, nullptr);
    if (!start) return nullptr;
    start->OnPlayPressed();
    // The wait is bounded, so the check after it is what tells arriving at the game screen from
    // running out of time.
    world().RunUntil([] { return dynamic_cast<GameScreen*>(Top()) != nullptr; }, 600, STEP);
    EXPECT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
    // The game-over screen is pushed directly instead of driving the car off the track, so the
    // percentage it reports is set by hand first.
    LevelManager::Instance()->SetFellOffPercent(10);
    screen = dynamic_cast<GameOverUI*>(SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false));
    EXPECT_NE(screen.Get(), nullptr);
    if (!screen) return nullptr;
    screen->Config(false, 1000);
    world().Step(STEP);
    SlowDownPowerUp* offer = screen->m_slowDownPowerUp.Get();
    EXPECT_TRUE(offer && offer->gameObject()->activeSelf());
    return offer;
  }
  // Goes through the button's click and not through a handler, so the wiring between the two is
  // covered as well.
  static void Press(SlowDownPowerUp& offer, const char* button) {
    offer.transform()->Find(button)->gameObject()->GetComponent<Engine::Button>()->Click();
  }
  static UI::Screen* Top() { return UI::ScreenManager::Instance()->GetCurrentScreen(); }
  // The default is false, so a flag that was never written reads the same as one that is off.
  bool Flag() { return Umbrella::Core().GetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, false); }
  // One entry for each popup found, so comparing the list checks the number of popups as well as
  // their texts; an empty list means none is open.
  std::vector<std::string> InfoTexts() {
    std::vector<std::string> texts;
    for (auto* info : Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>()) texts.push_back(info->m_bodyText->text());
    return texts;
  }
  // The frames after Close let the popups go away; one still there would turn up in the next
  // InfoTexts.
  void CloseInfoPopups() {
    for (auto* info : Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>()) info->Close(false);
    world().Frames(30);
  }
  // A play on another channel or at another volume or pitch is not counted, so a wrong setting
  // shows up as a count that is too low.
  int OneShots(const std::string& clip) {
    int count = 0;
    for (const auto& play : audio().played) {
      if (play.clip == clip && play.oneShot && play.channel == 2 && play.volume == 1 && play.pitch == 1) ++count;
    }
    return count;
  }

  CoreTest::FakeGameSettings settings;
  CoreTest::VideoAds* ads = nullptr;
  // A Ref and not a bare pointer, because the screen may be gone by the time a test compares it
  // with the top one.
  Engine::Ref<GameOverUI> screen;
  int slowDownEvents = 0;
};

TEST_F(RewardVideoWidgetsTest, AFinishedSlowDownVideoSavesTheFlagOnceAndTheScreenLeavesHalfASecondLater) {
  SlowDownPowerUp* offer = FallWithTheOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(screen->m_slowDownPowerUp->m_percentComplete->text().empty());
  Press(*offer, "VideoButton");
  Press(*offer, "VideoButton");  // while the first is pending
  // Two presses, two sounds, one request: the second press still clicks but asks for nothing while
  // the first video is pending.
  EXPECT_EQ(ads->locations, std::vector<std::string>{"reward_for_slow_down"});
  EXPECT_EQ(OneShots("ButtonPositive"), 2);
  // No frame runs between the answer and the checks below, so the flag, the hidden offer and the
  // event must all come from within this call.
  ads->Answer(VideoResult::Finished);
  EXPECT_TRUE(Flag());
  EXPECT_FALSE(offer->gameObject()->activeSelf());
  EXPECT_EQ(slowDownEvents, 1);
  EXPECT_TRUE(InfoTexts().empty());

  // The two runs bracket the half second: 0.45 s is short of it and 0.45 + 0.2 = 0.65 s is past
  // it. STEP is 1/64 s, which a double holds exactly, so adding steps up brings no rounding error.
  world().RunFor(0.45, STEP);
  EXPECT_EQ(Top(), screen.Get());
  world().RunFor(0.2, STEP);
  EXPECT_NE(Top(), screen.Get()) << "gone home";
  // Leaving the screen must not raise the event a second time.
  EXPECT_EQ(slowDownEvents, 1);

  // The next race's car: slowed to the settings' share of the level's speed.
  auto* start = dynamic_cast<StartScreen*>(Top());
  ASSERT_NE(start, nullptr);
  start->OnPlayPressed();
  world().RunUntil([this] { return car() != nullptr; }, 600);
  ASSERT_NE(car(), nullptr);
  // 0.8 is the multiplier FallWithTheOffer put into the settings: a level speed of 10 would give a
  // top speed of 8.
  EXPECT_FLOAT_EQ(car()->m_topSpeed, TrackController::m_instance->GetCarSpeed() * 0.8f);
}

TEST_F(RewardVideoWidgetsTest, OtherSlowDownResultsLeaveTheOfferUpSayWhatTheyShouldAndLetTheNextPressAsk) {
  SlowDownPowerUp* offer = FallWithTheOffer();
  ASSERT_NE(offer, nullptr);
  const struct {
    VideoResult result;
    std::vector<std::string> told;
  } cases[] = {{VideoResult::Skipped, {}}, {VideoResult::Failed, {NO_AD_INFO}}, {VideoResult::FailedNoInternet, {DEFAULT_INFO}}};
  // The requests pile up in locations, so the expected total runs 1, 2, 3 over the cases. A press
  // swallowed by an earlier request would leave it one short, and the ASSERT stops the test before
  // it answers a video nobody asked for.
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    Press(*offer, "VideoButton");
    ASSERT_EQ(ads->locations.size(), ++asked) << "the earlier request is over";
    ads->Answer(c.result);
    EXPECT_EQ(InfoTexts(), c.told);
    CloseInfoPopups();
    EXPECT_TRUE(offer->gameObject()->activeSelf());
  }
  EXPECT_FALSE(Flag());
  EXPECT_EQ(slowDownEvents, 0);
  EXPECT_EQ(Top(), screen.Get()) << "still waiting for an answer";
}

TEST_F(RewardVideoWidgetsTest, OfflineTheSlowDownVideoIsNotAskedForAndTheOfferStays) {
  SlowDownPowerUp* offer = FallWithTheOffer();
  ASSERT_NE(offer, nullptr);
  // Cut only once the offer is up, so the press is the first thing to meet the lost connection.
  Online(false);
  Press(*offer, "VideoButton");
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_EQ(InfoTexts(), std::vector<std::string>{DEFAULT_INFO});
  EXPECT_TRUE(offer->gameObject()->activeSelf());
  EXPECT_FALSE(Flag());
}

TEST_F(RewardVideoWidgetsTest, NoThanksPlaysItsSoundHidesTheOfferAndCallsBack) {
  SlowDownPowerUp* offer = FallWithTheOffer();
  ASSERT_NE(offer, nullptr);
  int closed = 0;
  // Gives the offer a callback the test can count. No frame runs after the press, so the callback
  // and the hiding both have to happen within the click.
  offer->Config(10, [&closed] { ++closed; });
  Press(*offer, "NoThanksButton");
  EXPECT_EQ(OneShots("AUDIO_SFX_NOT_NOW"), 1);
  EXPECT_FALSE(offer->gameObject()->activeSelf());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_FALSE(Flag());
}

// The count-down button, built as a screen would build it, inactive until its callbacks are set.
class CountDownButtonTest : public RewardVideoWidgetsTest {
 protected:
  static constexpr float TIMER_SECONDS = 1.0f;

  // Wires the widget by hand and enables it last, with its callbacks already set. Passing false
  // leaves both callbacks out, for the test of a button nobody listens to.
  WatchVideoTimeSensitive& Build(bool withCallbacks = true) {
    Engine::GameObject* root = Engine::GameObject::Create("TimerButton");
    root->SetActive(false);
    auto* animator = root->AddComponent<Engine::Animator>();
    // The state is added under the same name to the animator, which gets its length, and to the
    // UIAnimator below, which the widget is given.
    animator->AddState(WatchVideoTimeSensitive::ANIM_TIMER, TIMER_SECONDS);
    auto* anim = root->AddComponent<ZQCore::UIAnimator>();
    anim->AddState(WatchVideoTimeSensitive::ANIM_TIMER);
    auto* button = root->AddComponent<Engine::Button>();
    auto* timer = root->AddComponent<WatchVideoTimeSensitive>();
    timer->m_anim = anim;
    timer->m_button = button;
    for (const char* name : {"VideoIcon", "PlayIcon"}) {
      Engine::GameObject* icon = Engine::GameObject::Create(name);
      icon->transform()->SetParent(root->transform(), false);
      (name[0] == 'V' ? timer->m_videoIcon : timer->m_playIcon) = icon;
    }
    // The opposite of what enabling leaves behind, so the play icon showing and the video icon
    // hidden can only be the widget's doing.
    timer->m_videoIcon->SetActive(true);
    timer->m_playIcon->SetActive(false);
    if (withCallbacks) {
      timer->SetAdCallback([this] { ++rewards; }, "timer_reward");
      timer->SetAnimCallback([this] { ++ranOut; });
    }
    root->SetActive(true);
    world().Step(FRAME);
    return *timer;
  }
  // The fixture drops the audio service before the world, and the button's disable stops a channel.
  void TearDown() override {
    for (auto* timer : Engine::Object::FindObjectsOfType<WatchVideoTimeSensitive>()) Engine::Object::Destroy(timer->gameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the base class drops
    // the services.
    world().Step(FRAME);
    RewardVideoWidgetsTest::TearDown();
  }
  // Has to be called after the button is enabled, because each enable clears the requirement.
  static void RequireVideo(WatchVideoTimeSensitive& timer) { timer.m_requiresAdView = true; }
  static Engine::Animator* Controller(WatchVideoTimeSensitive& timer) { return timer.m_anim->GetAnimator(); }

  int rewards = 0;
  int ranOut = 0;
};

TEST_F(CountDownButtonTest, WithoutAVideoRequiredThePressRewardsAtOnce) {
  WatchVideoTimeSensitive& timer = Build();
  timer.OnAddRewardPressed();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_EQ(OneShots("BUTTON_POSITIVE"), 1);
}

TEST_F(CountDownButtonTest, WithAVideoRequiredOnlyAFinishedVideoRewardsAndEachResultRestartsTheAnimator) {
  WatchVideoTimeSensitive& timer = Build();
  size_t asked = 0;
  // Finished comes last because rewards adds up over the loop: it stays 0 through the first three
  // results and becomes 1 with the fourth.
  for (const VideoResult result : {VideoResult::Skipped, VideoResult::Failed, VideoResult::FailedNoInternet, VideoResult::Finished}) {
    SCOPED_TRACE(static_cast<int>(result));
    // Set again on each pass, so the next press asks for a video even if the last result cleared
    // the requirement.
    RequireVideo(timer);
    timer.OnAddRewardPressed();
    timer.OnAddRewardPressed();  // while the first is pending
    ASSERT_EQ(ads->locations.size(), ++asked);
    EXPECT_EQ(ads->locations.back(), "timer_reward");
    EXPECT_FALSE(Controller(timer)->enabled()) << "stopped while the video plays";
    ads->Answer(result);
    EXPECT_TRUE(Controller(timer)->enabled());
    EXPECT_EQ(rewards, result == VideoResult::Finished ? 1 : 0);
    CloseInfoPopups();
  }
}

TEST_F(CountDownButtonTest, OfflineTheVideoIsNotAskedForTheButtonStaysPressableAndTheNoConnectionPopupShows) {
  WatchVideoTimeSensitive& timer = Build();
  Online(false);
  RequireVideo(timer);
  // Switched off by hand, so finding it pressable afterwards shows that the press switched it back
  // on.
  timer.m_button->SetInteractable(false);
  timer.OnAddRewardPressed();
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(timer.m_button->IsInteractable());
  EXPECT_NE(Engine::Object::FindObjectOfType<PopUpNoConnection>(), nullptr);
}

TEST_F(CountDownButtonTest, RunningOutRestoresTimeAndTheDefaultStepAndCallsTheTimerCallback) {
  LoadMainScene();  // the level loop whose default step comes back
  const float defaultStep = game()->DefaultFixedDeltaTime();
  WatchVideoTimeSensitive& timer = Build();
  // Both values are moved off their defaults, so the equality checks below cannot pass unless
  // something restores them.
  Engine::Time::SetTimeScale(0.5f);
  Engine::Time::SetFixedDeltaTime(defaultStep / 4);
  // A state of 1 second played at a time scale of 0.5 takes 2 seconds, so 1 * 2 + 0.1 = 2.1 runs
  // past its end.
  world().RunFor(TIMER_SECONDS * 2 + 0.1, FRAME);
  EXPECT_EQ(ranOut, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Engine::Time::fixedDeltaTime(), defaultStep);
  EXPECT_EQ(OneShots("TICKING_FINISHED"), 1);
  (void)timer;
}

TEST_F(CountDownButtonTest, AvailabilityEitherWayMakesItPressableAndEachEnableClearsTheVideoRequirement) {
  WatchVideoTimeSensitive& timer = Build(false);
  for (const bool available : {true, false}) {
    // Switched off before each event, or the second pass would find the button pressable from the
    // first.
    timer.m_button->SetInteractable(false);
    OldCore::Events::AdEvents::SendAdsAvailableEvent(available);
    EXPECT_TRUE(timer.m_button->IsInteractable()) << available;
  }
  RequireVideo(timer);
  // Off and on again is a fresh enable, which must drop the requirement just set and leave the
  // play icon showing.
  timer.gameObject()->SetActive(false);
  timer.gameObject()->SetActive(true);
  EXPECT_FALSE(timer.m_requiresAdView);
  EXPECT_FALSE(timer.m_videoIcon->activeSelf());
  EXPECT_TRUE(timer.m_playIcon->activeSelf());
  EXPECT_EQ(ranOut, 0) << "without callbacks no count-down";
  // No ad callback is set, so this press checks that the handler copes without one.
  timer.OnAddRewardPressed();
  EXPECT_EQ(rewards, 0);
}

}  // namespace
