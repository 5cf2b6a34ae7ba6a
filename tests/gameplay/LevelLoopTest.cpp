// The level loop on the main scene's arena: the tutorial start, steering, the car's preparation,
// the theme colours, the finish with its sounds, the play time and the fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UmbrellaFakes.h"
#include "core/events/OldUIEvents.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/Rigidbody.h"
#include "engine/SocialSdk.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/ControlSchemeManager.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "core/services/IGameSettingsManager.h"
#include "settings/GameSettings.h"

namespace {

using ZQCore::Umbrella;
using Document = ZQGameSettings::GameSettings::GameSettings;
// 64 steps add up to exactly one second, so a run of 10 s and one of 5 s can be compared with
// 15000 ms without a tolerance.
constexpr double STEP = 1.0 / 64;  // binary-exact, for the timed sequences

// Hands out one shared document, so a test can change the settings after registering the stub and
// the next GetGameSettings call returns the changed values.
class RemoteSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<Document> GetGameSettings() override { return document; }
  std::shared_ptr<Document> document = std::make_shared<Document>();
};

// Adds a fake market and a fake bank to the game fixture. Both are members, so the pointers
// registered in SetUp stay valid for the whole test body.
class LevelLoopTest : public GameTest::GameFixture {
 protected:
  // The won result asks the market for a special offer and pays its bonus.
  void SetUp() override {
    GameFixture::SetUp();
    ZQCore::Umbrella::InitialiseMarketUmbrella(&m_market);
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &m_bank);
  }
  // The handler holds a reference to the counter and is registered under the counter's address, so
  // the counter must stay in scope for as long as the event can fire.
  void CountEvent(ZQCore::Events::HubEvent<>& event, int& count) {
    event.Add(&count, [&count] { ++count; });
  }
  // The main scene after the tutorial: the start screen is up and the loop waits for a car.
  void LoadNormalMode() {
    // The repeat count has to be stored before the scene loads: with 1 in it the game starts with
    // IsFTUE false, without it the tutorial runs.
    Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
    LoadMainScene();
    world().Step(FRAME);
  }
  // The new car is not yet the game's own; a test hands it to PrepareCar for that.
  Car* MakeCar() { return Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>(); }
  UI::Screen* TopScreen() { return UI::ScreenManager::Instance()->GetCurrentScreen(); }

  CoreTest::FakeMarket m_market;
  CoreTest::FakeBank m_bank;
};

// No repeat count is stored here, so the scene takes the tutorial path: the game screen is the
// only one on the stack and the loop makes the car itself.
TEST_F(LevelLoopTest, AFirstStartRunsTheTutorialWithoutTheStartScreen) {
  int tutorialStarted = 0;
  CountEvent(GameEvents::TutorialStarted, tutorialStarted);
  LoadMainScene();
  EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(Engine::Application::vSyncCount(), 0);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameManager::FTUE_BOOT_COUNT, 0), 1);
  world().Step(FRAME);  // the level loop starts
  ASSERT_NE(game(), nullptr);
  EXPECT_TRUE(game()->IsFTUE());
  auto* manager = UI::ScreenManager::Instance();
  ASSERT_EQ(manager->GetScreenStackCount(), 1);
  EXPECT_NE(dynamic_cast<GameScreen*>(manager->GetCurrentScreen()), nullptr);

  GameTest::OpenPopup* popup = OpenAPopup();
  // Four frames would be enough to get a car without the popup, as the steering test shows, so the
  // missing car is due to the popup alone.
  world().Frames(4, FRAME);
  EXPECT_EQ(car(), nullptr);  // two more frames per check while a popup is open
  popup->Close(false);
  world().Frames(2, FRAME);
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(car()->m_topSpeed, 10);
  EXPECT_EQ(car()->GetCarState(), Car::CarState::WAITING_FOR_START);
  EXPECT_EQ(tutorialStarted, 1);
  EXPECT_EQ(game()->GetGameState(), GameController::GameState::Gameplay);
}

TEST_F(LevelLoopTest, AfterTheTutorialTheStartScreenOpensInNormalMode) {
  LoadNormalMode();
  EXPECT_FALSE(game()->IsFTUE());
  EXPECT_EQ(TopScreen()->GetScreenID(), UI::ScreenID::START_SCREEN);
}

// The hold scheme: a held pointer means a target of 90 degrees, a released one a target of 0, and
// the heading moves 15 degrees a frame towards it.
TEST_F(LevelLoopTest, HoldingSteersTo90In15DegreeStepsAndReleasingReturnsInSixFrames) {
  LoadMainScene();
  world().Frames(4, FRAME);
  ASSERT_NE(car(), nullptr);
  game()->StartCarDriving();
  std::vector<float> angles;
  Engine::Input::PressPointer(0, 0, 0);
  // Six frames reach 90 (6 x 15); the seventh shows that the angle stops there instead of going on
  // to 105.
  for (int i = 0; i < 7; ++i) {
    world().Step(FRAME);
    angles.push_back(game()->GetCarAngle());
  }
  const std::vector<float> expected{15, 30, 45, 60, 75, 90, 90};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3) << i;
  EXPECT_EQ(car()->GetDirection(), Direction::RIGHT);
  Engine::Input::ReleasePointer(0);
  // Five frames back from 90 leave about 15 degrees, and the sixth must land on exactly 0, hence
  // the comparison without a tolerance.
  world().Frames(5, FRAME);
  EXPECT_GT(game()->GetCarAngle(), 0);
  world().Step(FRAME);
  EXPECT_EQ(game()->GetCarAngle(), 0);
  EXPECT_EQ(car()->GetDirection(), Direction::LEFT);
}

TEST_F(LevelLoopTest, TheTapSchemeTogglesOnAPressNotWhileAPopupIsOpenAndNothingSteersBeforeGameplay) {
  LoadNormalMode();
  ASSERT_EQ(game()->GetGameState(), GameController::GameState::WaitingForCarSelection);
  // The pointer is held for three frames while the loop still waits for a car, which would turn
  // the heading by 45 degrees if input counted already.
  Engine::Input::PressPointer(0, 0, 0);
  world().Frames(3, FRAME);
  EXPECT_EQ(game()->GetCarAngle(), 0);
  EXPECT_EQ(game()->GetCarTargetAngle(), 0);
  EXPECT_EQ(game()->GetCurrentDirection(), Direction::LEFT);
  // The pointer must be up for a frame before the scheme changes, so that the first tap below is a
  // new press.
  Engine::Input::ReleasePointer(0);
  world().Step(FRAME);

  ControlSchemeManager::Instance()->m_currentTheme = ControlSchemeAB::ControlScheme::TAP;
  game()->PrepareCar(MakeCar());
  game()->StartCarDriving();
  // Reads the direction in the frame of the press, then releases and steps once more. Without that
  // second frame two taps in a row could look like one long press.
  const auto tap = [this] {
    Engine::Input::PressPointer(0, 0, 0);
    world().Step(FRAME);
    const Direction direction = game()->GetCurrentDirection();
    Engine::Input::ReleasePointer(0);
    world().Step(FRAME);
    return direction;
  };
  EXPECT_EQ(tap(), Direction::RIGHT);
  EXPECT_EQ(game()->GetCarTargetAngle(), 90);
  // At 15 degrees a frame, six frames cover the whole turn to 90. In the hold scheme the same six
  // frames after a release would have brought the car back to 0.
  world().Frames(6, FRAME);  // released: the tap scheme keeps the heading
  EXPECT_EQ(game()->GetCarAngle(), 90);
  EXPECT_EQ(car()->GetDirection(), Direction::RIGHT);
  EXPECT_EQ(tap(), Direction::LEFT);
  EXPECT_EQ(game()->GetCarTargetAngle(), 0);

  // The direction is LEFT from the previous tap, so LEFT again means the tap under the popup was
  // ignored; the first tap after closing toggles to RIGHT.
  GameTest::OpenPopup* popup = OpenAPopup();
  EXPECT_EQ(tap(), Direction::LEFT);
  popup->Close(false);
  world().Step(FRAME);
  EXPECT_EQ(tap(), Direction::RIGHT);
}

// Handling is interpolated from the speed of the track, while the slow-down power-up multiplies
// the top speed only.
TEST_F(LevelLoopTest, PreparationGivesTheHandlingOfTheSpeedAndTheSlowDownScalesOnlyTopSpeed) {
  RemoteSettings settings;
  Umbrella::InitialiseGameSettingsUmbrella(&settings);
  LoadNormalMode();
  int raceStarted = 0;
  CountEvent(GameEvents::RaceStarted, raceStarted);
  // The first pair is the speed range and the others are the matching ranges of force, sideways
  // grip and static sideways grip. Speed 10 lies halfway between 5 and 15, so the car gets the
  // middle of each: 200, 2 and 20.
  game()->m_carHandlingSettings =
      std::make_shared<CarHandlingSettings>(CarHandlingSettings{{5, 15}, {100, 300}, {1, 3}, {10, 30}});
  // Until the level list arrives no level sets the speed; the simple track's 10 stands in for it.
  TrackController::m_instance->GenerateSimpleTutorialTrack();
  ASSERT_EQ(TrackController::m_instance->GetCarSpeed(), 10);

  Car* plain = MakeCar();
  game()->PrepareCar(plain);
  EXPECT_EQ(raceStarted, 1);
  EXPECT_FALSE(plain->GetRigidbody()->isKinematic());
  EXPECT_EQ(game()->GetCar(), plain);
  EXPECT_EQ(plain->m_topSpeed, 10);
  EXPECT_EQ(plain->m_force, 200);
  EXPECT_EQ(plain->m_sidewaysGrip, 2);
  EXPECT_EQ(plain->m_sidewaysStaticGrip, 20);

  settings.document->gameOverSettings = std::make_shared<SwervixServerObject::GameOverSettings>();
  settings.document->gameOverSettings->slowDownSpeedMultiplier = 0.8f;
  // The multiplier needs both the settings above and this flag, and it is read when a car is
  // prepared, so a second car is made to see it.
  Umbrella::Core().SetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, true);
  Car* slowed = MakeCar();
  game()->PrepareCar(slowed);
  EXPECT_EQ(raceStarted, 2);
  // 10 x 0.8 = 8. Handling taken from the slowed speed would be at 0.3 of the range, a force of
  // 160 and a grip of 1.6, so the unchanged 200 and 2 show that the unscaled speed is used.
  EXPECT_FLOAT_EQ(slowed->m_topSpeed, 8);
  EXPECT_EQ(slowed->m_force, 200);
  EXPECT_EQ(slowed->m_sidewaysGrip, 2);
  EXPECT_EQ(slowed->m_sidewaysStaticGrip, 20);

  const CarHandlingSettings handling{{10, 20}, {1, 3}, {1, 3}, {1, 3}};
  // Speeds outside the range 10 to 20 are clamped: 5 gives the lower grip 1 and 25 the upper grip
  // 3. In between it is linear, so 15 gives 1 + 0.5 x 2 = 2.
  const struct {
    float speed, value;
  } table[] = {{5, 1}, {10, 1}, {15, 2}, {20, 3}, {25, 3}};
  for (const auto& row : table) EXPECT_EQ(handling.GetSidewaysGripFromSpeed(row.speed), row.value) << row.speed;
}

TEST_F(LevelLoopTest, TheThemeColoursPaintTheSceneOnResetAndTheLightTooOnEquip) {
  LoadNormalMode();
  const auto theme = SwervixThemeUtils::Instance()->GetCurrentlyEquippedTheme();
  ASSERT_NE(theme, nullptr);
  Engine::Camera* camera = CameraController::Instance()->m_camera.Get();
  Engine::Material& gradient = *game()->m_gradientMaterial;
  Engine::Light* light = game()->m_directionalLight.Get();
  // Leaves out the light, which is checked separately because a reset and an equip treat it
  // differently.
  const auto painted = [&] {
    return camera->backgroundColor() == theme->cameraBackColour && gradient.GetColor("_ColorHigh") == theme->legColour &&
           gradient.GetColor("_ColorLow") == theme->cameraBackColour;
  };
  // Black replaces the theme's colours so that the next check can only pass if the code painted
  // again. The light is not touched here.
  const auto clear = [&] {
    camera->SetBackgroundColor(Engine::Color::black());
    gradient.SetColor("_ColorHigh", Engine::Color::black());
    gradient.SetColor("_ColorLow", Engine::Color::black());
  };
  EXPECT_TRUE(painted());  // the start's reset
  EXPECT_EQ(light->color(), Engine::Color::white());
  clear();
  game()->ResetTrack();
  EXPECT_TRUE(painted());
  EXPECT_EQ(light->color(), Engine::Color::white());  // a reset leaves the light

  clear();
  // The events carry no item: the colours come from the currently equipped theme, which stays the
  // same throughout the test.
  OldCore::UIEvents::SendItemEquipped(nullptr);
  EXPECT_TRUE(painted());
  EXPECT_EQ(light->color(), theme->directionalLightColour);
  clear();
  // The equip has already coloured the light, so it goes back to white to show that the unequip
  // event colours it again.
  light->SetColor(Engine::Color::white());
  OldCore::UIEvents::SendItemUnEquipped(nullptr);
  EXPECT_TRUE(painted());
  EXPECT_EQ(light->color(), theme->directionalLightColour);
}

// Timeline from the finish: the fanfare and RaceFinished at 0.1 s, the music at 0.6 s, and the
// result screen between about 3.3 and 3.4 s.
TEST_F(LevelLoopTest, AFinishPlaysTheFanfareAndTheMusicThenOpensTheWonResultAndCountsTheLevel) {
  // Starts from two fails so that the reset to 0 by the win can be seen.
  Umbrella::Core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 2);
  LoadNormalMode();
  int finished = 0;
  CountEvent(GameEvents::RaceFinished, finished);
  const double start = Engine::Time::time();
  game()->DoFinishedSequence();
  world().RunFor(0.05, STEP);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(audio().played.empty());
  world().RunFor(0.0625, STEP);
  EXPECT_EQ(finished, 1);
  const auto* fanfare = audio().Find("WIN_FANFARE");
  ASSERT_NE(fanfare, nullptr);
  // Time moves in steps of 1/64 s, so a delay of 0.1 s ends on the seventh step, at 0.109 s. The
  // tolerance is therefore one whole step.
  EXPECT_NEAR(fanfare->at - start, 0.1, STEP);
  EXPECT_TRUE(fanfare->oneShot);
  EXPECT_EQ(fanfare->channel, 2);
  EXPECT_EQ(fanfare->volume, 1);
  EXPECT_EQ(fanfare->pitch, 1);
  EXPECT_EQ(audio().Find("MUSIC_MAIN"), nullptr);

  world().RunFor(0.5, STEP);
  const auto* music = audio().Find("MUSIC_MAIN");
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->at - start, 0.6, STEP);
  EXPECT_FALSE(music->oneShot);
  EXPECT_EQ(music->channel, 1);
  EXPECT_TRUE(music->force);
  EXPECT_FALSE(music->looping);
  EXPECT_EQ(music->pitch, 1);
  EXPECT_NE(audio().GetChannel(1)->GetAudioSource()->clip(), nullptr);  // it reached the music channel

  // Stops just short of the result, when the start screen is still on top; the next 0.1 s brings
  // the result up.
  world().RunFor(2.7, STEP);
  EXPECT_EQ(TopScreen()->GetScreenID(), UI::ScreenID::START_SCREEN);
  world().RunFor(0.1, STEP);
  auto* result = dynamic_cast<GameOverUI*>(TopScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->m_gameWon);
  // The defaults of -1 make a value that was never written fail the check instead of passing as a
  // level or a zero.
  EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, -1), 1);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, -1), 0);
  EXPECT_EQ(GameManager::GetCurrentCarIndex(), 0);  // level 0 adds no car
}

// Level indices start at 0, so index 9 is the tenth level and 19 the twentieth. Index 0 and index
// 10 are multiples of ten themselves but add nothing.
TEST_F(LevelLoopTest, AFinishAddsACarAfterEveryTenthLevelButNotAfterTheFirst) {
  LoadNormalMode();
  const struct {
    int level, carIndex;
  } table[] = {{0, 0}, {8, 0}, {9, 1}, {10, 0}, {19, 1}};
  for (const auto& row : table) {
    // Each row starts from car 0 again, as the row for index 9 leaves car 1 behind.
    GameManager::SetCurrentCarIndex(0);
    GameManager::s_instance->m_currentLevelIndex = row.level;
    game()->DoFinishedSequence();
    // Checked without a world step: the car index changes inside DoFinishedSequence itself, not in
    // the timed part that follows.
    EXPECT_EQ(GameManager::GetCurrentCarIndex(), row.carIndex) << row.level;
  }
}

TEST_F(LevelLoopTest, PlayTimeLeavesOutTheTimeInTheBackgroundAndTheWonResultGetsIt) {
  LoadNormalMode();
  // A value left from an earlier fall, to show that the win clears it and reports 100 percent
  // instead.
  LevelManager::Instance()->SetFellOffPercent(40);
  Car* made = MakeCar();
  game()->PrepareCar(made);
  game()->StartCarDriving();
  made->m_topSpeed = 0;  // kept on the start piece: the finish comes from the test
  world().RunFor(10, STEP);
  world().SetPaused(true);
  // The device clock runs on for a minute while the game is paused. Only the 10 s before and the 5
  // s after count, which gives 15000 ms.
  world().AdvanceDeviceTime(60);
  world().SetPaused(false);
  world().RunFor(5, STEP);
  game()->DoFinishedSequence();
  // These 3.5 s bring up the result screen and are not part of the play time, which ends at the
  // finish.
  world().RunFor(3.5, STEP);
  auto* result = dynamic_cast<GameOverUI*>(TopScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->m_gameDuration, 15000);
  EXPECT_TRUE(result->m_gameWon);
  EXPECT_EQ(result->m_percentComplete, 100);
  EXPECT_EQ(result->m_levelCompleteBonus, 10);
  EXPECT_EQ(LevelManager::Instance()->GetFellOffPercent(), 0);
}

TEST_F(LevelLoopTest, FinishingTheTutorialEndsItInOrderWithoutAResultScreen) {
  LoadMainScene();
  world().Frames(4, FRAME);
  ASSERT_NE(car(), nullptr);
  game()->StartCarDriving();
  // In normal mode index 9 would add a car, so the car index of 0 at the end shows that the
  // tutorial's finish skips that step.
  GameManager::s_instance->m_currentLevelIndex = 9;  // the tutorial adds no car
  LevelManager::Instance()->SetFellOffPercent(30);
  std::vector<std::string> order;
  Engine::Vector3 prepared{};
  // The handler records the state at the moment of the event: by then the repeat count must be
  // stored, the tutorial over and the fall percentage cleared. The position is taken here too,
  // because the car may drive on afterwards.
  GameEvents::RaceStarted.Add(&order, [&] {
    prepared = car()->transform()->position();
    order.push_back("RaceStarted repeat " + std::to_string(Engine::PlayerPrefs::GetInt(GameManager::FTUE_REPEAT_COUNT, 0)) +
                    (game()->IsFTUE() ? " tutorial" : " normal") + " fell off " +
                    std::to_string(LevelManager::Instance()->GetFellOffPercent()));
  });
  GameEvents::Play321.Add(&order, [&] { order.push_back("Play321"); });
  useStats().onPlay = [&] { order.push_back("play recorded"); };

  game()->DoFinishedSequence();
  world().RunFor(3.5, STEP);
  // RaceStarted comes twice, both times already in normal mode, and the 3-2-1 event precedes the
  // recorded play.
  EXPECT_EQ(order, (std::vector<std::string>{"RaceStarted repeat 1 normal fell off 0",
                                             "RaceStarted repeat 1 normal fell off 0", "Play321", "play recorded"}));
  EXPECT_NE(audio().Find("WIN_FANFARE"), nullptr);
  // The tutorial's finish shares the fanfare with a normal one but not the music that leads to the
  // result screen.
  EXPECT_EQ(audio().Find("MUSIC_MAIN"), nullptr);
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 1);
  EXPECT_NE(dynamic_cast<GameScreen*>(TopScreen()), nullptr);
  EXPECT_EQ(GameManager::GetCurrentCarIndex(), 0);
  EXPECT_EQ(game()->GetGameState(), GameController::GameState::Gameplay);
  EXPECT_EQ(prepared, Car::StartLinePosition());
}

// Reachability is left as the fixture sets it, so no last chance is on offer and the fall skips
// the slow motion.
TEST_F(LevelLoopTest, AFallOfflineCountsAFailAtOnceAndOpensTheLostResult) {
  LoadNormalMode();
  Car* made = MakeCar();
  game()->PrepareCar(made);
  LevelManager::Instance()->SetFellOffPercent(140);
  EXPECT_FALSE(GameOverUI::IsOneLastChanceAvailable());  // not reachable
  made->StartFallingSequence();
  EXPECT_EQ(made->GetCarState(), Car::CarState::FALLING);
  // Checked before any step: the fail is counted within StartFallingSequence, and the result
  // screen follows one step later.
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 1);
  world().Step(STEP);
  auto* result = dynamic_cast<GameOverUI*>(TopScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->m_gameWon);
  // A lost level cannot show as complete: the stored 140 is capped at 99, and the stored value is
  // then cleared.
  EXPECT_EQ(result->m_percentComplete, 99);
  EXPECT_EQ(LevelManager::Instance()->GetFellOffPercent(), 0);
  EXPECT_EQ(Engine::Time::timeScale(), 1);
}

// With a connection the fall first runs a ramp of 1.2 s that takes the time scale from 0.33 and
// the engine pitch from 1.1 down towards 0. The result screen comes at its end.
TEST_F(LevelLoopTest, AReachableFallRampsTimeAndTheEnginePitchDownInRealTime) {
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  LoadNormalMode();
  Car* made = MakeCar();
  game()->PrepareCar(made);
  made->m_topSpeed = 0;  // the car's own engine pitch stands still, so only the ramp moves it
  const float step = game()->DefaultFixedDeltaTime();
  made->StartFallingSequence();
  EXPECT_NEAR(Engine::Time::timeScale(), 0.33, 1e-6);
  // The fixed step shrinks with the time scale, so the number of physics steps per rendered frame
  // stays about the same in slow motion.
  EXPECT_NEAR(Engine::Time::fixedDeltaTime(), 0.33 * step, 1e-6);
  EXPECT_NEAR(EnginePitch(), 1.1, 1e-6);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 0);
  // 8 x 0.075 = 0.6 s is half of the ramp, so both values are halved: 0.33 to 0.165 and 1.1 to
  // 0.55. The ramp counts unscaled time; scaled time would have moved it far less.
  for (int i = 0; i < 8; ++i) world().Step(0.075);  // 0.6 s of real time
  EXPECT_NEAR(Engine::Time::timeScale(), 0.165, 1e-4);
  EXPECT_NEAR(Engine::Time::fixedDeltaTime(), 0.165 * step, 1e-6);
  EXPECT_NEAR(EnginePitch(), 0.55, 1e-4);

  // Hidden by the social SDK: the next step waits a frame and is then applied.
  Engine::SocialSdk::RequestGameShown(false);
  world().Step(0.075);
  // Hiding holds the time scale at 0, and the ramp must not overwrite that while the game is
  // hidden.
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  EXPECT_NEAR(EnginePitch(), 0.55, 1e-4);
  Engine::SocialSdk::RequestGameShown(true);
  world().Step(0.075);
  // Ten steps have run, but the ramp stands at nine, 0.675 s, because one was held back: 0.33 x (1
  // - 0.5625) is about 0.144.
  EXPECT_NEAR(Engine::Time::timeScale(), 0.33 * (1 - 0.675 / 1.2), 1e-4);
  EXPECT_EQ(dynamic_cast<GameOverUI*>(TopScreen()), nullptr);

  // Seven more steps take the ramp from 0.675 s to its full 1.2 s.
  for (int i = 0; i < 7; ++i) world().Step(0.075);  // the ramp's end: the lost result
  auto* result = dynamic_cast<GameOverUI*>(TopScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->m_gameWon);
  const float last = Engine::Time::timeScale();
  // The ramp ends without setting the scale to 0. One step before the end, at 1.125 s, the scale
  // is 0.33 x 0.0625, about 0.02, which lies within these bounds.
  EXPECT_GT(last, 0);
  EXPECT_LT(last, 0.33 * 0.1);
  world().Frames(3, 0.075);
  EXPECT_EQ(Engine::Time::timeScale(), last);  // the game-over screen restores it, not the ramp
  // Unlike the offline fall, this one has still not counted a fail when the result screen is up.
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 0);
}

TEST_F(LevelLoopTest, ATutorialFallPutsTheCarBackOnTheStartLineInNormalTime) {
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  LoadMainScene();
  world().Frames(4, FRAME);
  ASSERT_NE(car(), nullptr);
  int tutorialStarted = 0;
  Engine::Vector3 prepared{};
  // Added once the first car exists, so the start of the tutorial itself is not counted and a
  // count of 1 means the car was prepared a second time.
  GameEvents::TutorialStarted.Add(&tutorialStarted, [&] {
    ++tutorialStarted;
    prepared = car()->transform()->position();
  });
  const float step = game()->DefaultFixedDeltaTime();
  game()->StartCarDriving();
  // Moves the car well away from the start line, so that finding it there later proves it was put
  // back.
  car()->transform()->SetPosition({3, -20, 40});
  car()->StartFallingSequence();
  EXPECT_NEAR(Engine::Time::timeScale(), 0.33, 1e-6);
  // Just over the 1.2 s of the ramp, after which the tutorial restores the time scale and the
  // fixed step instead of opening a result screen.
  world().RunFor(1.25, 0.075);
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(Engine::Time::fixedDeltaTime(), step);
  EXPECT_EQ(tutorialStarted, 1);  // prepared again
  EXPECT_EQ(prepared, Car::StartLinePosition());
  EXPECT_EQ(car()->GetCarState(), Car::CarState::WAITING_FOR_START);  // the pre-race video group waits
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 1);
  EXPECT_NE(dynamic_cast<GameScreen*>(TopScreen()), nullptr);
}

// Works on bare managers without the main scene. The first one stays the instance, and the boot is
// counted once although the SDK is activated twice.
TEST_F(LevelLoopTest, SecondGameManagerDestroysItselfYetActivatesAndHidingStopsTime) {
  auto* first = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  world().Step(FRAME);
  EXPECT_EQ(Engine::SocialSdk::activations(), 1);
  // A Ref can still be asked whether its object is alive after the destruction, which a plain
  // pointer could not answer.
  const Engine::Ref<Engine::GameObject> second = Engine::GameObject::Create("GameManager2");
  second->AddComponent<GameManager>();
  world().Step(FRAME);
  EXPECT_FALSE(second.alive());
  EXPECT_TRUE(first->alive());
  EXPECT_EQ(Engine::SocialSdk::activations(), 2);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameManager::FTUE_BOOT_COUNT, 0), 1);
  Engine::SocialSdk::RequestGameShown(false);
  world().Step(FRAME);
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  Engine::SocialSdk::RequestGameShown(true);
  world().Step(FRAME);
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  // With no models the answer is empty and a warning is logged. With two models the index 5 is
  // clamped to the last one, "b".
  EXPECT_EQ(first->GetCarModel(5), std::nullopt);
  world().ExpectLog(Engine::Log::Level::Warning, "no car models");
  first->m_carModels = {"a", "b"};
  EXPECT_EQ(first->GetCarModel(5), "b");
}

TEST_F(LevelLoopTest, AFailedSocialSdkStartIsOnlyLogged) {
  // The outcome has to be set before the manager starts the SDK. The failure arrives after 0.5 s,
  // so nothing is logged at 0.25 s and the message is there by 0.75 s.
  Engine::SocialSdk::SetInitOutcome(false, 0.5);
  Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  world().RunFor(0.25, STEP);
  EXPECT_FALSE(world().HasLog(Engine::Log::Level::Info, "failed to initialise"));
  world().RunFor(0.5, STEP);
  world().ExpectLog(Engine::Log::Level::Info, "GameManager: the social SDK failed to initialise");
  EXPECT_FALSE(Engine::SocialSdk::IsInitialized());
  EXPECT_EQ(Engine::SocialSdk::activations(), 0);
  // The failure neither activates the app nor stops the clock, so the game runs on without the
  // SDK.
  EXPECT_EQ(Engine::Time::timeScale(), 1);
}

}  // namespace
