// The level loop on the main scene's arena: the tutorial start, steering, the car's preparation,
// the finish and the fall.
#include <gtest/gtest.h>

#include <vector>

#include "core/umbrella/CoreAccess.h"
#include "engine/Input.h"
#include "engine/Rigidbody.h"
#include "engine/SocialSdk.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "frontend/ScreenManager.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopupGate.h"
#include "gameplay/SwervixBootstrap.h"
#include "gameplay/TrackController.h"
#include "gameplay/GameFixture.h"

namespace {

using ZQCore::Umbrella;
constexpr double FRAME = 1.0 / 60;

class LevelLoopTest : public GameTest::GameFixture {
 protected:
  // The main scene's start-up; its first frame runs it.
  void LoadMainScene() {
    Swervix::App::BuildMainScene();
    world().Step(FRAME);
  }
  GameController* game() { return GameController::m_instance.Get(); }
  Car* car() { return game() ? game()->GetCar() : nullptr; }
  void CountEvent(ZQCore::Events::HubEvent<>& event, int& count) {
    event.Add(&count, [&count] { ++count; });
  }
};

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

  PopupGate::SetOpenPopups(1);
  world().Frames(4, FRAME);
  EXPECT_EQ(car(), nullptr);  // two more frames per check while a popup is open
  PopupGate::SetOpenPopups(0);
  world().Frames(2, FRAME);
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(car()->m_topSpeed, 10);
  EXPECT_EQ(car()->GetCarState(), Car::CarState::WAITING_FOR_START);
  EXPECT_EQ(tutorialStarted, 1);
  EXPECT_EQ(game()->GetGameState(), GameController::GameState::Gameplay);
}

TEST_F(LevelLoopTest, AfterTheTutorialTheStartScreenOpensInNormalMode) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step(FRAME);
  EXPECT_FALSE(game()->IsFTUE());
  EXPECT_EQ(UI::ScreenManager::Instance()->GetCurrentScreen()->GetScreenID(), UI::ScreenID::START_SCREEN);
}

TEST_F(LevelLoopTest, HoldingSteersTo90In15DegreeStepsAndReleasingReturnsInSixFrames) {
  LoadMainScene();
  world().Frames(4, FRAME);
  ASSERT_NE(car(), nullptr);
  game()->StartCarDriving();
  std::vector<float> angles;
  Engine::Input::PressPointer(0, 0, 0);
  for (int i = 0; i < 7; ++i) {
    world().Step(FRAME);
    angles.push_back(game()->GetCarAngle());
  }
  const std::vector<float> expected{15, 30, 45, 60, 75, 90, 90};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-3) << i;
  EXPECT_EQ(car()->GetDirection(), Direction::RIGHT);
  Engine::Input::ReleasePointer(0);
  world().Frames(5, FRAME);
  EXPECT_GT(game()->GetCarAngle(), 0);
  world().Step(FRAME);
  EXPECT_EQ(game()->GetCarAngle(), 0);
  EXPECT_EQ(car()->GetDirection(), Direction::LEFT);
}

TEST_F(LevelLoopTest, NormalPreparationGivesTheHandlingOfTheSpeedAndTheSlowDownScalesOnlyTopSpeed) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step(FRAME);
  int raceStarted = 0;
  CountEvent(GameEvents::RaceStarted, raceStarted);
  game()->m_carHandlingSettings = std::make_shared<CarHandlingSettings>(
      CarHandlingSettings{{10, 20}, {100, 300}, {1, 3}, {10, 30}});
  Engine::GameObject* object = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE);
  Car* made = object->GetComponent<Car>();
  // No level documents: the speed stays the track's; the lookup at 15 lies halfway.
  EXPECT_EQ(TrackController::m_instance->GetCarSpeed(), 1);
  game()->PrepareCar(made);
  EXPECT_EQ(raceStarted, 1);
  EXPECT_FALSE(made->GetRigidbody()->isKinematic());
  EXPECT_EQ(made->m_force, 100);
  EXPECT_EQ(made->m_sidewaysGrip, 1);

  const CarHandlingSettings handling{{10, 20}, {1, 3}, {1, 3}, {1, 3}};
  const struct {
    float speed, value;
  } table[] = {{5, 1}, {10, 1}, {15, 2}, {20, 3}, {25, 3}};
  for (const auto& row : table) EXPECT_EQ(handling.GetSidewaysGripFromSpeed(row.speed), row.value) << row.speed;

  Umbrella::Core().SetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, true);
  EXPECT_TRUE(GameController::ShouldApplySpeedMultiplier());
  EXPECT_EQ(GameController::GetSpeedMultiplier(), 1.0f);  // the record's default without settings
}

TEST_F(LevelLoopTest, AFinishRaisesTheEventThenOpensTheWonResultAndCountsTheLevel) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  Umbrella::Core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 2);
  LoadMainScene();
  world().Step(FRAME);
  int finished = 0;
  CountEvent(GameEvents::RaceFinished, finished);
  game()->DoFinishedSequence();
  world().RunFor(0.05, 1.0 / 64);
  EXPECT_EQ(finished, 0);
  world().RunFor(0.0625, 1.0 / 64);
  EXPECT_EQ(finished, 1);
  world().RunFor(3.2, 1.0 / 64);
  EXPECT_EQ(UI::ScreenManager::Instance()->GetCurrentScreen()->GetScreenID(), UI::ScreenID::START_SCREEN);
  world().RunFor(0.1, 1.0 / 64);
  auto* result = dynamic_cast<GameOverUI*>(UI::ScreenManager::Instance()->GetCurrentScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->m_gameWon);
  EXPECT_EQ(result->m_levelCompleteBonus, 10);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, -1), 1);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, -1), 0);
  EXPECT_EQ(GameManager::GetCurrentCarIndex(), 0);  // level 0 adds no car
}

TEST_F(LevelLoopTest, AFallOfflineCountsAFailAtOnceAndOpensTheLostResult) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step(FRAME);
  Car* made = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
  game()->PrepareCar(made);
  LevelManager::Instance()->SetFellOffPercentage(140);
  EXPECT_FALSE(GameOverUI::IsOneLastChanceAvailable());  // not reachable
  made->StartFallingSequence();
  EXPECT_EQ(made->GetCarState(), Car::CarState::FALLING);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 1);
  world().Step(1.0 / 64);
  auto* result = dynamic_cast<GameOverUI*>(UI::ScreenManager::Instance()->GetCurrentScreen());
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->m_gameWon);
  EXPECT_EQ(result->m_percentComplete, 99);
  EXPECT_EQ(LevelManager::Instance()->GetFellOffPercentage(), 0);
}

TEST_F(LevelLoopTest, AReachableFallRampsTimeDownInRealTime) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  LoadMainScene();
  world().Step(FRAME);
  Car* made = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
  game()->PrepareCar(made);
  const float step = game()->DefaultFixedDeltaTime();
  made->StartFallingSequence();
  EXPECT_NEAR(Engine::Time::timeScale(), 0.33, 1e-6);
  EXPECT_NEAR(Engine::Time::fixedDeltaTime(), 0.33 * step, 1e-6);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 0);
  for (int i = 0; i < 8; ++i) world().Step(0.075);  // 0.6 s of real time
  EXPECT_NEAR(Engine::Time::timeScale(), 0.165, 1e-4);
  Engine::Time::SetTimeScale(0);  // hidden: the next step waits a frame and is then applied
  world().Step(0.075);
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  world().Step(0.075);
  EXPECT_NEAR(Engine::Time::timeScale(), 0.33 * (1 - 0.675 / 1.2), 1e-4);
}

TEST_F(LevelLoopTest, SecondGameManagerDestroysItselfYetActivatesAndHidingStopsTime) {
  auto* first = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  world().Step(FRAME);
  EXPECT_EQ(Engine::SocialSdk::activations(), 1);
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
  EXPECT_EQ(first->GetCarModel(5), std::nullopt);
  world().ExpectLog(Engine::Log::Level::Warning, "no car models");
  first->m_carModels = {"a", "b"};
  EXPECT_EQ(first->GetCarModel(5), "b");
}

}  // namespace
