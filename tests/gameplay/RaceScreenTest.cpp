// The race screen on the main scene: the level banner and the countdown that starts the car, the
// finish with the games-played count behind the rating prompt, the video tutorial's start button,
// the level bar, the countdown again after one last chance, and the game-over screen's way back to
// the start screen. Also the score keeper and the health pip.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "core/services/IRatingsManager.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Rigidbody.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "core/UmbrellaFakes.h"
#include "gameplay/Arena.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/HealthBarDigitWidget.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerScore.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"

namespace {

using ZQCore::Umbrella;
using Document = ZQGameSettings::GameSettings::GameSettings;
// Each step is 0.015625 s, so 64 of them add up to exactly one second and long waits gather no
// rounding error that could move an event into the next frame.
constexpr double STEP = 1.0 / 64;  // binary-exact, for the timed sequences

class CountingRatings : public ZQCore::Services::IRatingsManager {
 public:
  // Counts the request instead of showing anything, so a test can tell in which finish the prompt
  // was asked for.
  void TryShowRatingsPopUp() override { ++asked; }
  int asked = 0;
};

// Says whether the next level unlocks a car, as a test wants.
class ScriptedThemeUtils : public SwervixThemeUtils {
 public:
  // The answer ignores both arguments, and the offset of each call is noted so that a test can
  // check which level the screen asked about.
  bool IsSpecialStage(std::shared_ptr<ZQServer::Requests::Product>& /*product*/, int levelOffset) const override {
    offsets.push_back(levelOffset);
    return nextLevelUnlocksCar;
  }
  bool nextLevelUnlocksCar = false;
  // Mutable because IsSpecialStage is const and still has to note its calls.
  mutable std::vector<int> offsets;

 protected:
  // Made before the scene, so there is no theme manager yet to grant the defaults with.
  void Init() override {}
};

class RaceScreenTest : public GameTest::GameFixture {
 protected:
  // The base set-up runs first, then the two fakes are registered. The umbrella is handed the
  // addresses of members, which live until the fixture object is destroyed, after TearDown. Tests
  // can therefore change settings.document or read ratings.asked later without registering again.
  void SetUp() override {
    GameFixture::SetUp();
    Umbrella::InitialiseGameSettingsUmbrella(&settings);
    Umbrella::InitialiseRatingUmbrella(&ratings);
  }
  void LoadNormalMode() {
    // Has to be stored before the scene loads. Tests that call LoadMainScene without it land in
    // the tutorial, with the race screen already on top, instead of on the start screen.
    Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
    LoadMainScene();
    // One frame lets the screens start, as tests read the start screen's texts and calls right
    // after this.
    world().Step(FRAME);
  }
  static UI::Screen* TopScreen() { return UI::ScreenManager::Instance()->GetCurrentScreen(); }
  // Play pressed on the start screen and its "Open" animation played; the race screen is on top and
  // has not started yet.
  GameScreen* PressPlay() {
    // The checks are EXPECT because an ASSERT returns without a value and so can't be used in a
    // function that returns one. On failure the caller gets null and has to check for it. The wait
    // gives up after 120 frames.
    auto* start = dynamic_cast<StartScreen*>(TopScreen());
    EXPECT_NE(start, nullptr);
    if (start) start->OnPlayPressed();
    world().RunUntil([] { return dynamic_cast<GameScreen*>(TopScreen()) != nullptr; }, 120, FRAME);
    return dynamic_cast<GameScreen*>(TopScreen());
  }
  static Engine::Animator* CountdownAnimator(GameScreen* screen) {
    return screen->m_321GoSequence->GetComponent<Engine::Animator>();
  }
  // The car is the game's once it has leapt down onto the start line.
  bool Driving() { return car() && car()->GetCarState() == Car::CarState::DRIVING; }
  // The active test comes first, so the animator is asked only while the sequence is really shown.
  // A race screen covered by another one therefore doesn't count as counting down.
  static bool CountingDown(GameScreen* screen) {
    return screen->m_321GoSequence->activeInHierarchy() &&
           CountdownAnimator(screen)->GetCurrentAnimatorStateInfo(0).IsName(GameScreen::ANIM_321GO);
  }
  // Keeps the order in which the sounds were played. The pointers lead into the recorder's own
  // list, so call this again after more frames instead of holding on to an earlier result.
  std::vector<const GameTest::RecordingAudio::Played*> Lights() {
    std::vector<const GameTest::RecordingAudio::Played*> lights;
    for (const auto& play : audio().played) {
      if (play.clip == "LIGHT_0" || play.clip == "LIGHT_1") lights.push_back(&play);
    }
    return lights;
  }
  // Swaps in a whole new document that holds nothing but the customise block, so the other
  // settings blocks stay unset. The fake is already registered, so the change counts from the next
  // time the game reads its settings.
  void Customise(bool showSpecialStageText, bool carsUnlockedByProgress) {
    settings.document = std::make_shared<Document>();
    auto customise = std::make_shared<SwervixServerObject::CustomiseScreenGameSettings>();
    customise->showSpecialStageText = showSpecialStageText;
    customise->carsUnlockedByProgress = carsUnlockedByProgress;
    settings.document->customiseScreenGameSettings = customise;
  }

  CoreTest::FakeGameSettings settings;
  CountingRatings ratings;
};

// The start screen's play: nothing is handed over before "Open" ends; a second press meanwhile is
// ignored; then the race screen replaces it, and one play is recorded.
TEST_F(RaceScreenTest, PlayHandsOverToTheRaceOnlyOnceTheOpenAnimationEnds) {
  LoadNormalMode();
  auto* start = dynamic_cast<StartScreen*>(TopScreen());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->m_startScreenLevelNumber->text(), "Level 1");
  // The raw pointer can't tell whether the screen still exists once it has been replaced. This
  // handle turns false when the screen is destroyed.
  const Engine::Ref<StartScreen> handle(start);
  start->OnPlayPressed();
  start->OnPlayPressed();
  world().ExpectLog(Engine::Log::Level::Warning, "play pressed while a play is under way");
  // Ten frames are still inside the "Open" animation, so the start screen has to be on top and no
  // play may be counted yet.
  world().Frames(10, FRAME);
  EXPECT_EQ(TopScreen(), start);
  EXPECT_EQ(useStats().plays, 0);
  ASSERT_TRUE(world().RunUntil([] { return dynamic_cast<GameScreen*>(TopScreen()) != nullptr; }, 120, FRAME));
  EXPECT_EQ(useStats().plays, 1);
  // The replaced screen is gone only after a further frame, so the handle is checked after this
  // step.
  world().Step(FRAME);
  EXPECT_FALSE(handle) << "the start screen is gone";
  std::vector<std::string> sounds;
  for (const auto& play : audio().played) {
    if (play.clip == "DOORS_OPEN" || play.clip == "MENU_SELECT" || play.clip == "CAR_JUMPS_DOWN_TO_TRACK") {
      sounds.push_back(play.clip);
    }
  }
  // The whole list is compared, which checks the order and also that the ignored second press
  // added no second sound.
  EXPECT_EQ(sounds, (std::vector<std::string>{"DOORS_OPEN", "MENU_SELECT", "CAR_JUMPS_DOWN_TO_TRACK"}));
}

// Once it starts the start screen asks for the home screen's special offer, not over popups, and for
// the next level-gated theme.
TEST_F(RaceScreenTest, TheStartScreenAsksForItsOfferAndTheNextThemeWhenItStarts) {
  LoadNormalMode();
  ASSERT_NE(dynamic_cast<StartScreen*>(TopScreen()), nullptr);
  const auto& calls = m_market->calls;
  // Looks for the whole recorded text with its arguments, at any position, so a call with another
  // location or flag doesn't match.
  const auto called = [&calls](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  };
  EXPECT_TRUE(called("TryToShowSpecialOfferAtLocation(\"location_home_screen\", false)"));
  EXPECT_TRUE(called("GetAllShopProducts(\"theme\", false)"));
}

TEST_F(RaceScreenTest, TheCountdownStartsAThirdOfASecondInAndItsGoStartsTheCar) {
  LoadNormalMode();
  GameScreen* screen = PressPlay();
  ASSERT_NE(screen, nullptr);
  world().Step(STEP);  // the screen starts; the car leaps down to the start line
  // Taken after the step in which the screen starts, since the countdown delay is measured from
  // that point.
  const double started = Engine::Time::time();
  EXPECT_EQ(screen->m_levelNumberIntroSequenceText->text(), "Level 1");
  EXPECT_TRUE(screen->m_levelNumberIntroSequenceText->gameObject()->activeSelf());
  EXPECT_FALSE(screen->m_specialLevelText->activeSelf());
  EXPECT_FALSE(screen->m_finishedSequence->activeSelf());

  ASSERT_TRUE(world().RunUntil([&] { return CountingDown(screen); }, 100, STEP));
  // RunUntil looks once per frame, so the start can be noticed up to one STEP late, which is the
  // tolerance here.
  EXPECT_NEAR(Engine::Time::time() - started, GameScreen::COUNTDOWN_DELAY, STEP);
  // The leap lands during the countdown; the car waits on the line for "go".
  ASSERT_TRUE(world().RunUntil([&] { return car() != nullptr; }, 100, STEP));
  EXPECT_EQ(car()->GetCarState(), Car::CarState::WAITING_FOR_START);
  EXPECT_TRUE(CountingDown(screen));

  // The limit of 300 steps is 4.6875 s, enough for the rest of the countdown, and a car that is
  // not released fails here instead of hanging the test.
  ASSERT_TRUE(world().RunUntil([&] { return Driving(); }, 300, STEP));
  const auto lights = Lights();
  // One sound for each of the three numbers and one for "go". The count comes first because the
  // lines below index up to 3.
  ASSERT_EQ(lights.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lights[i]->clip, "LIGHT_0");
    EXPECT_TRUE(lights[i]->oneShot);
    EXPECT_EQ(lights[i]->channel, 2);
    EXPECT_EQ(lights[i]->volume, 2.0f);
    EXPECT_EQ(lights[i]->pitch, 1.0f);
  }
  EXPECT_EQ(lights[3]->clip, "LIGHT_1");
  EXPECT_EQ(lights[3]->volume, 2.0f);
  // The "go" sound and the release of the car belong together, so the sound's time may differ from
  // now by one frame at most.
  EXPECT_NEAR(lights[3]->at, Engine::Time::time(), STEP);
}

TEST_F(RaceScreenTest, TheBannerShowsTheSpecialStageOnlyWhenAllThreeHold) {
  // Created before the scene loads, so the race screen finds this scripted object when it first
  // asks about the next level.
  auto* themes = Engine::GameObject::Create("ThemeUtils")->AddComponent<ScriptedThemeUtils>();
  LoadNormalMode();
  GameScreen* screen = PressPlay();
  world().Step(STEP);
  // Exactly one question, about the level after the current one, was asked while the screen
  // started by itself. This is checked before the loop below adds further calls.
  ASSERT_EQ(themes->offsets, std::vector<int>{1});
  // Bit 0 says that the next level unlocks a car, bit 1 that the text is switched on, and bit 2
  // that cars are unlocked by progress. Mask 3, for instance, has the first two but not the third,
  // so the level number shows. Only 7 has all three.
  for (int mask = 0; mask < 8; ++mask) {
    themes->nextLevelUnlocksCar = mask & 1;
    Customise(mask & 2, mask & 4);
    // Called directly, so the banner is chosen anew for each mask without loading the scene again.
    screen->Start321Sequence();
    const bool special = mask == 7;
    EXPECT_EQ(screen->m_specialLevelText->activeSelf(), special) << mask;
    // The number and the special text exclude each other, so each pass checks both. One left over
    // from the pass before would fail here.
    EXPECT_EQ(screen->m_levelNumberIntroSequenceText->gameObject()->activeSelf(), !special) << mask;
  }
  settings.document = nullptr;
  // Set again so that the missing settings document is the only thing left that can hold the
  // special text back.
  themes->nextLevelUnlocksCar = true;
  screen->Start321Sequence();
  EXPECT_FALSE(screen->m_specialLevelText->activeSelf()) << "without settings the number shows";
}

TEST_F(RaceScreenTest, InTheTutorialNoCountdownRunsAndTheStartButtonWaitsFiveSeconds) {
  // The tutorial preference isn't set here, so the scene goes into the tutorial and puts the race
  // screen on top without a press of play.
  LoadMainScene();
  world().Step(FRAME);  // the level loop starts the tutorial
  auto* screen = dynamic_cast<GameScreen*>(TopScreen());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(world().RunUntil([&] { return car() != nullptr; }, 20, STEP));  // the tutorial starts
  Engine::Button* button = screen->m_videoTutorialButton.Get();
  Engine::Animator* buttonAnimator = screen->m_videoTutorialButtonAnimator.Get();
  const double started = Engine::Time::time();
  world().Step(STEP);
  EXPECT_TRUE(screen->m_videoTutorialGroup->activeSelf());
  EXPECT_TRUE(buttonAnimator->GetCurrentAnimatorStateInfo(0).IsName(GameScreen::ANIM_TUTORIAL_BUTTON_NULL));
  // 4.9 s is no whole number of steps. Taking off half a step absorbs rounding, and the loop stops
  // after 314 steps, at 4.90625 s, just before the button opens.
  world().RunUntil([&] { return Engine::Time::time() - started >= 4.9 - STEP / 2; }, 1000, STEP);
  EXPECT_FALSE(button->IsInteractable());
  // A button that isn't interactable refuses the click, so the tutorial can't be skipped during
  // the wait.
  EXPECT_FALSE(button->Click());
  // Eight more steps lead to 5.03125 s, just past the five seconds.
  world().RunFor(0.125, STEP);
  EXPECT_TRUE(button->IsInteractable());
  // The button's animation is looked at one frame after it has become interactable.
  world().Step(STEP);
  EXPECT_TRUE(buttonAnimator->GetCurrentAnimatorStateInfo(0).IsName(GameScreen::ANIM_TUTORIAL_BUTTON));
  EXPECT_FALSE(screen->m_321GoSequence->activeSelf()) << "no countdown in the tutorial";

  // The click does everything at once: it marks the tutorial as seen, hides the group and releases
  // the car, with no frame needed in between.
  EXPECT_TRUE(button->Click());
  EXPECT_TRUE(screen->m_seenVideoTutorial);
  EXPECT_FALSE(screen->m_videoTutorialGroup->activeSelf());
  EXPECT_EQ(car()->GetCarState(), Car::CarState::DRIVING);
  screen->StartTutorial();  // seen: ready at once
  EXPECT_TRUE(button->IsInteractable());
}

TEST_F(RaceScreenTest, TheFirstFinishCountsOneGameAndTheRatingIsFirstAskedAtTheThird) {
  // Both passes expect the same result, so a missing settings document has to behave like a limit
  // of 2.
  for (const bool withSettings : {true, false}) {
    SCOPED_TRACE(withSettings ? "showAfterXGames 2" : "no settings");
    StopWorld();
    // Each pass needs a fresh world so that the games count starts from 0 again. The two fakes are
    // registered anew for it.
    StartWorld();
    Umbrella::InitialiseGameSettingsUmbrella(&settings);
    Umbrella::InitialiseRatingUmbrella(&ratings);
    // The counter belongs to the fixture and outlives the world, so the first pass would otherwise
    // leave its 1 behind.
    ratings.asked = 0;
    settings.document = nullptr;
    if (withSettings) {
      settings.document = std::make_shared<Document>();
      settings.document->ratingsSettings = std::make_shared<ZQGameSettings::GameSettings::RatingsSettings>();
      settings.document->ratingsSettings->showAfterXGames = 2;
    }
    LoadNormalMode();
    GameScreen* screen = PressPlay();
    world().Step(STEP);
    // Sent by hand, so no race has to be driven. The count and the finish sequence change within
    // the event itself, while the animation is checked a frame later.
    GameEvents::SendRaceFinishedEvent();
    EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::GAMES_PLAYES, 0), 1);
    EXPECT_TRUE(screen->m_finishedSequence->activeSelf());
    world().Step(STEP);
    EXPECT_TRUE(screen->m_finishedSequence->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
        GameScreen::ANIM_FINISH));
    // With a limit of 2 the first and second finish ask for nothing, and the third makes the one
    // request.
    GameEvents::SendRaceFinishedEvent();
    EXPECT_EQ(ratings.asked, 0);
    GameEvents::SendRaceFinishedEvent();
    EXPECT_EQ(ratings.asked, 1);
  }
}

TEST_F(RaceScreenTest, ADestroyedScreenHasRemovedItsHandlers) {
  LoadNormalMode();
  // The numbers of handlers are taken before the race screen exists, so they are what has to
  // remain after it is gone.
  const size_t tutorial = GameEvents::TutorialStarted.size();
  const size_t play321 = GameEvents::Play321.size();
  const size_t finished = GameEvents::RaceFinished.size();
  GameScreen* screen = PressPlay();
  world().Step(STEP);
  // Proves that the screen did add its handler. Without this the equal numbers below would also
  // hold for a screen that never listened.
  EXPECT_EQ(GameEvents::RaceFinished.size(), finished + 1);
  Engine::Object::Destroy(screen->gameObject());
  world().Step(STEP);
  EXPECT_EQ(GameEvents::TutorialStarted.size(), tutorial);
  EXPECT_EQ(GameEvents::Play321.size(), play321);
  EXPECT_EQ(GameEvents::RaceFinished.size(), finished);
  // With the handler removed the event reaches no destroyed screen, and the games count stays at
  // 0.
  GameEvents::SendRaceFinishedEvent();
  EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::GAMES_PLAYES, 0), 0);
}

TEST_F(RaceScreenTest, AfterOneLastChanceTheCountdownRunsAgainAndItsGoDrivesTheRespawnedCar) {
  LoadNormalMode();
  GameScreen* screen = PressPlay();
  world().Step(STEP);
  ASSERT_TRUE(world().RunUntil([&] { return Driving(); }, 300, STEP));
  world().RunFor(0.5, STEP);  // the race runs

  // The game-over screen covers the race screen, which stays below it on the stack and comes back
  // with the pop.
  SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false);
  world().Step(STEP);
  // Puts a car back on the start line at once. It has to wait there, since the race may only go on
  // after the new countdown.
  Arena::Instance()->ResetFromOneLastChance();
  EXPECT_EQ(car()->GetCarState(), Car::CarState::WAITING_FOR_START);
  SwervixScreenManager::PopScreen();
  ASSERT_EQ(TopScreen(), screen);
  // Counted before any further frame runs, so the difference of 4 at the end comes from the second
  // countdown alone.
  const size_t lights = Lights().size();
  ASSERT_TRUE(world().RunUntil([&] { return CountingDown(screen); }, 100, STEP));
  // One second into the countdown the car must still stand. This catches a respawned car that
  // drives off before "go".
  world().RunFor(1.0, STEP);
  EXPECT_EQ(car()->GetCarState(), Car::CarState::WAITING_FOR_START) << "the car waits for go";
  ASSERT_TRUE(world().RunUntil([&] { return Driving(); }, 100, STEP));
  EXPECT_EQ(Lights().size(), lights + 4);
}

TEST_F(RaceScreenTest, ACountdownCutOffByAnotherScreenStartsOver) {
  LoadNormalMode();
  GameScreen* screen = PressPlay();
  world().Step(STEP);
  world().RunFor(1.2, STEP);  // "3" and "2" are lit
  ASSERT_EQ(Lights().size(), 2u);
  SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false);
  // Two seconds under another screen would be long enough for the remaining lights, so an
  // unchanged count shows that the countdown was really stopped.
  world().RunFor(2.0, STEP);
  EXPECT_EQ(Lights().size(), 2u);
  SwervixScreenManager::PopScreen();
  ASSERT_TRUE(world().RunUntil([&] { return Driving(); }, 300, STEP));
  const auto lights = Lights();
  // Two lights from the countdown that was cut off plus four from the new one. Carrying on where
  // it stopped would give only four in all.
  ASSERT_EQ(lights.size(), 6u) << "three numbers again, then go";
  EXPECT_EQ(lights[4]->clip, "LIGHT_0");
  EXPECT_EQ(lights[5]->clip, "LIGHT_1");
  (void)screen;
}

// The level bar against a track of known sections: a race of the main scene's arena.
class LevelBarTest : public RaceScreenTest {
 protected:
  InGameLevelDisplay* Display(GameScreen* screen) {
    return screen->gameObject()->GetComponentInChildren<InGameLevelDisplay>(true);
  }
  // Held where it is put: off the track a landed car would fall between the frames.
  void PlaceCar(Engine::Vector3 position) {
    // Needs a car that has landed, which StartRace waits for. The body is made kinematic before
    // the move so that physics can't pull the car away from the given place.
    if (Engine::Rigidbody* body = car()->GetRigidbody()) body->SetKinematic(true);
    car()->transform()->SetPosition(position);
  }
  // A level's race with its car landed on the start line.
  GameScreen* StartRace() {
    LoadNormalMode();
    GameScreen* screen = PressPlay();
    world().Step(STEP);
    EXPECT_TRUE(world().RunUntil([&] { return car() != nullptr; }, 100, STEP));
    return screen;
  }
};

TEST_F(LevelBarTest, TheShareIsTheStraightDistanceFromTheStartCappedAtOne) {
  GameScreen* screen = StartRace();
  InGameLevelDisplay* display = Display(screen);
  ASSERT_NE(display, nullptr);
  // Made-up ends 100 apart replace the real track, so that a row's distance can be read as a
  // percentage.
  display->m_startPos = {0, 0, 0};
  display->m_endPos = {0, 0, 100};
  const struct {
    Engine::Vector3 car;
    float share;
  } rows[] = {{{0, 0, 50}, 0.5f}, {{0, 0, -20}, 0.2f}, {{0, 0, 150}, 1.0f}, {{30, 0, 40}, 0.5f}};
  for (const auto& row : rows) {
    PlaceCar(row.car);
    EXPECT_FLOAT_EQ(display->GetPercentageAlong(), row.share) << row.car.z;
  }
  // With both ends in one place the track length is 0, and the share has to be 0 instead of the
  // result of a division by zero.
  display->m_endPos = display->m_startPos;  // one section
  EXPECT_EQ(display->GetPercentageAlong(), 0);
  EXPECT_EQ(display->GetFellOffPercent(), 0);
  // Without a car both the bar's share and the static one answer 0, so neither may rely on one
  // being there.
  game()->ClearCar();
  EXPECT_EQ(display->GetPercentageAlong(), 0);
  EXPECT_EQ(InGameLevelDisplay::GetPlayerPercentageAlongTrack(), 0);
}

TEST_F(LevelBarTest, TheLiveShareReadsTheTrackItselfAndAOneSectionTrackGivesZero) {
  StartRace();
  TrackController* track = TrackController::m_instance.Get();
  const Engine::Vector3 first = track->GetFirstTrackSection()->transform()->position();
  const Engine::Vector3 last = track->GetLastTrackSection()->transform()->position();
  // If both ends were in one place the share would be 0 wherever the car stood, and the quarter
  // below would test nothing.
  ASSERT_NE(first, last);
  // A quarter of the way along the straight line between the two ends, whatever the sections in
  // between do.
  PlaceCar(first + (last - first) * 0.25f);
  EXPECT_NEAR(InGameLevelDisplay::GetPlayerPercentageAlongTrack(), 0.25f, 1e-5);
  // Moving the last section onto the first gives the length of 0 that a track of one section has.
  track->GetLastTrackSection()->transform()->SetPosition(first);
  EXPECT_EQ(InGameLevelDisplay::GetPlayerPercentageAlongTrack(), 0);
}

// 0.125 gives 12.5, which goes to the even 12. 0.025f is stored slightly above 0.025: multiplied
// as a float it gives exactly 2.5 and so 2, while a product in double would stay above 2.5 and
// give 3.
TEST(LevelBar, TheFellOffPercentRoundsHalvesToEvenInFloats) {
  const struct {
    float share;
    int percent;
  } rows[] = {{0.125f, 12}, {0.135f, 14}, {0.025f, 2}, {0.5f, 50}, {1.0f, 100}, {0.0f, 0}};
  for (const auto& row : rows) EXPECT_EQ(InGameLevelDisplay::FellOffPercent(row.share), row.percent) << row.share;
}

TEST_F(LevelBarTest, AFallStoresTheShareAndTheBarFollowsTheCar) {
  GameScreen* screen = StartRace();
  InGameLevelDisplay* display = Display(screen);
  EXPECT_EQ(display->m_currentLevel->text(), "1");
  EXPECT_EQ(display->m_nextLevel->text(), "2");
  display->m_startPos = {0, 0, 0};
  display->m_endPos = {0, 0, 200};
  // 25 of 200 is a share of 0.125, which the bar's fill takes over as it is.
  PlaceCar({0, 0, 25});
  world().Step(STEP);
  EXPECT_TRUE(display->m_visuals->activeSelf());
  EXPECT_FLOAT_EQ(display->m_barVisual->fillAmount(), 0.125f);
  const Engine::Vector3 a = display->m_barStartPos->localPosition();
  const Engine::Vector3 b = display->m_barEndPos->localPosition();
  // The moving part is placed between its two markers by the same share, an eighth of the way from
  // the start marker.
  EXPECT_FLOAT_EQ(display->m_barVisuals->localPosition().x, a.x + 0.125f * (b.x - a.x));
  // A value the fall can't produce here, so the 12 below proves that the event wrote a new one:
  // 0.125 is 12.5 percent, rounded to the even 12.
  LevelManager::Instance()->SetFellOffPercent(77);
  GameEvents::SendPlayerFellOff();
  EXPECT_EQ(LevelManager::Instance()->GetFellOffPercent(), 12);
}

TEST_F(LevelBarTest, DefaultStartsInTheFrameTheShareReachesItsMarkAndIsNotRestarted) {
  GameScreen* screen = StartRace();
  InGameLevelDisplay* display = Display(screen);
  display->m_startPos = {0, 0, 0};
  display->m_endPos = {0, 0, 100};
  display->m_percentToPlayDefaultAnim = 0.6f;
  Engine::Animator* anim = display->m_anim.Get();
  // 59 of 100 is just short of the mark of 0.6, and 60 below meets it exactly, so the mark itself
  // already counts.
  PlaceCar({0, 0, 59});
  world().Step(STEP);
  EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).IsName(InGameLevelDisplay::DEFAULT_BAR_ANIM));
  PlaceCar({0, 0, 60});
  world().Step(STEP);
  ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(InGameLevelDisplay::DEFAULT_BAR_ANIM));
  const float first = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  world().Step(STEP);
  world().Step(STEP);
  // The car still stands on the mark, so the condition holds in each of these frames. Starting the
  // animation again each time would keep its time from growing.
  EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, first) << "not restarted each frame";
}

TEST_F(LevelBarTest, InTheTutorialTheBarIsHiddenAndTheCoinsUntilTheLevelStarts) {
  LoadMainScene();
  world().Step(FRAME);
  auto* screen = dynamic_cast<GameScreen*>(TopScreen());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(world().RunUntil([&] { return car() != nullptr; }, 20, STEP));
  world().Step(STEP);
  InGameLevelDisplay* display = Display(screen);
  EXPECT_FALSE(display->m_visuals->activeSelf());
  EXPECT_FALSE(display->m_coinWidget->activeSelf());
  // The event alone brings the coins back, without a frame in between.
  GameEvents::SendPlay321Event();
  EXPECT_TRUE(display->m_coinWidget->activeSelf());
}

// The game-over screen's way back in its minimal form.
class GameOverLeaveTest : public RaceScreenTest {
 protected:
  // Opens the game-over screen over a started race. Score, earlier score and both time settings
  // are first given values that differ from their defaults, so ExpectHome can only pass if leaving
  // the screen put them back.
  GameOverUI* OpenGameOver(bool won) {
    Umbrella::InitialiseMarketUmbrella(&market);
    Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    LoadNormalMode();
    PressPlay();
    world().Step(STEP);
    ScoreManager::Instance()->GiveScore(30);
    ScoreManager::Instance()->SetScoreBeforeOneLastChance(20);
    Engine::Time::SetTimeScale(0.25f);
    Engine::Time::SetFixedDeltaTime(0.005f);
    auto* screen = dynamic_cast<GameOverUI*>(SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false));
    // Configured before the first frame, so the screen starts already knowing whether the race was
    // won.
    if (screen) screen->Config(won, 1000);
    world().Step(STEP);
    return screen;
  }
  static Engine::Button* Button(Engine::Ref<Engine::GameObject> panel, const char* name) {
    Engine::Transform* button = panel->transform()->Find(name);
    return button ? button->gameObject()->GetComponent<Engine::Button>() : nullptr;
  }
  // Returns nothing because it uses ASSERT. It checks that 30 and 20 points, the time scale of
  // 0.25 and the fixed step of 0.005 set by OpenGameOver have all been undone, and that only the
  // start screen is left on the stack.
  void ExpectHome() {
    ASSERT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 1);
    EXPECT_NE(dynamic_cast<StartScreen*>(TopScreen()), nullptr);
    EXPECT_EQ(ScoreManager::Instance()->GetScore(), 0);
    EXPECT_EQ(ScoreManager::Instance()->GetScoreBforeOneLastChance(), 0);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(Engine::Time::fixedDeltaTime(), game()->DefaultFixedDeltaTime());
    EXPECT_EQ(car(), nullptr) << "the arena is set up for the menu";
  }

  CoreTest::FakeMarket market;
  CoreTest::FakeBank bank;
};

TEST_F(GameOverLeaveTest, CloseAfterAWinGoesHomeOnceWithANewTrack) {
  GameOverUI* screen = OpenGameOver(true);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->m_gameOverUI->activeSelf());
  EXPECT_FALSE(screen->m_oneLastChanceUI->activeSelf());
  int tracks = 0;
  // Added once the game-over screen is open, so the track of the race itself isn't counted and the
  // leave has to account for exactly one.
  TrackController::TrackGenerated.Add(&tracks, [&tracks] { ++tracks; });
  EXPECT_TRUE(Button(screen->m_gameOverUI, "CloseButton")->Click());
  // Comes while the outro is still playing. If it were let through, a second track would be
  // generated and the count below would be 2.
  screen->OnClosePressed();  // a second close does nothing
  world().RunFor(0.6, STEP);  // the stats panel's outro
  ExpectHome();
  EXPECT_EQ(tracks, 1);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 0);
}

TEST_F(GameOverLeaveTest, DeclineAfterAFallGoesHomeAndCountsAFail) {
  // Starts from 1 instead of 0, so the 2 at the end shows that a fail is added to the stored
  // number and not simply written as 1.
  Umbrella::Core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 1);
  GameOverUI* screen = OpenGameOver(false);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->m_gameOverUI->activeSelf());
  EXPECT_TRUE(screen->m_oneLastChanceUI->activeSelf());
  EXPECT_TRUE(Button(screen->m_oneLastChanceUI, "NoThanksButton")->Click());
  // Checked straight after the click, since this way home has no outro to wait for as the one
  // after a win has.
  ExpectHome();
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 2);
  ASSERT_NE(audio().Find("AUDIO_SFX_NOT_NOW"), nullptr);
}

TEST_F(RaceScreenTest, TheScoreKeeperKeepsTheBestScoreAndTheWidgetShowsTheTotal) {
  ScoreManager& score = *ScoreManager::Instance();
  Engine::GameObject* object = Engine::GameObject::Create("Score");
  auto* label = object->AddComponent<Engine::Text>();
  // A text the widget would not write itself, so the "0" below proves that it filled the label
  // when it started.
  label->SetText("?");
  auto* widget = object->AddComponent<PlayerScore>();
  widget->m_scoreText = label;
  world().Step(FRAME);
  EXPECT_EQ(label->text(), "0");
  score.GiveScore(5);
  // The label follows the score at once, without a frame in between.
  EXPECT_EQ(label->text(), "5");
  const auto first = score.TrySetNewHighScore();
  EXPECT_TRUE(first.isNewHighScore);
  EXPECT_EQ(first.scoreToDisplay, 5);
  EXPECT_EQ(ScoreManager::GetHighScore(), 5);
  EXPECT_TRUE(score.CheckDidBeatHighScore());
  const auto again = score.TrySetNewHighScore();
  EXPECT_FALSE(again.isNewHighScore) << "equal is no new best";
  // The answer belongs to the latest attempt. The second one only equals the best score of 5, so
  // the earlier true is replaced.
  EXPECT_FALSE(score.CheckDidBeatHighScore());
  score.ResetScore();
  GameEvents::SendNewGameStartedEvent();
  EXPECT_EQ(label->text(), "0");
  Engine::Object::Destroy(object);
  world().Step(FRAME);
  // The widget is destroyed by now. If it still listened for the score, this call would reach a
  // dead object.
  score.GiveScore(1);  // no widget left to reach
}

TEST_F(RaceScreenTest, TheHealthPipPlaysItsThreeStates) {
  Engine::GameObject* object = Engine::GameObject::Create("Pip");
  auto* animator = object->AddComponent<Engine::Animator>();
  // The states are registered twice under the same names, once with the engine's animator and
  // below with the UI animator that drives it, because no scene supplies them here.
  for (const char* name : {HealthBarDigitWidget::ANIM_HEALTHBIT_NORMAL, HealthBarDigitWidget::ANIM_HEALTHBIT_LOST,
                           HealthBarDigitWidget::ANIM_HEALTHBIT_LOWHEALTH}) {
    animator->AddState(name, 0.5f);
  }
  auto* ui = object->AddComponent<ZQCore::UIAnimator>();
  ui->SetAnimator(animator);
  for (const char* name : {HealthBarDigitWidget::ANIM_HEALTHBIT_NORMAL, HealthBarDigitWidget::ANIM_HEALTHBIT_LOST,
                           HealthBarDigitWidget::ANIM_HEALTHBIT_LOWHEALTH}) {
    ui->AddState(name);
  }
  auto* pip = object->AddComponent<HealthBarDigitWidget>();
  pip->m_uiAnimator = ui;
  // Pairs each method with the state it has to play. The normal state comes last, when another one
  // is playing, so it can't pass merely because it was added first.
  const struct {
    void (HealthBarDigitWidget::*set)();
    const char* state;
  } rows[] = {{&HealthBarDigitWidget::SetAsLost, HealthBarDigitWidget::ANIM_HEALTHBIT_LOST},
              {&HealthBarDigitWidget::SetAsLowHealth, HealthBarDigitWidget::ANIM_HEALTHBIT_LOWHEALTH},
              {&HealthBarDigitWidget::SetAsActive, HealthBarDigitWidget::ANIM_HEALTHBIT_NORMAL}};
  for (const auto& row : rows) {
    (pip->*row.set)();
    // The animator's state is read only after a frame has passed since the request.
    world().Step(FRAME);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(row.state)) << row.state;
  }
}

}  // namespace
