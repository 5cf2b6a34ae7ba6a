// The autopilot on the main scene: it finishes the simple tutorial track and every built-in level;
// a car nobody steers falls at the first corner; one last chance puts it back on a long vertical
// section from which it drives on at the countdown's "go"; the same level and taps finish in the same frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GamePlayers.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/SwervixScreenManager.h"
#include "gameplay/Arena.h"
#include "gameplay/BuiltInLevels.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"

namespace {

using ZQCore::Umbrella;
constexpr int RACE_FRAMES = 60 * 120;

class AutopilotRaceTest : public GameTest::GameFixture {
 protected:
  void TearDown() override {
    GameEvents::RaceFinished.Remove(this);
    GameEvents::PlayerFellOff.Remove(this);
    GameFixture::TearDown();
  }

  // The start screen of a normal game at the level counter, the built-in levels listed and the
  // level's track built; the autopilot plays unless taps steer.
  void OpenLevel(int counter, std::vector<Swervix::App::Tap> taps = {}) {
    Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
    Umbrella::Core().SetInt(BucketProgress::CURRENT_LEVEL, counter);
    Play(std::move(taps));
    LevelManager::Instance()->SetLevels(GameTest::LoadBuiltInLevels().levels);
    game()->ResetTrack();
  }
  void Play(std::vector<Swervix::App::Tap> taps = {}) {
    Swervix::App::PlayConfig config;
    config.autoplay = true;
    config.taps = std::move(taps);
    Swervix::App::SetPlayConfig(std::move(config));
    GameEvents::RaceFinished.Add(this, [this] { finishedAt.push_back(Engine::Time::frameCount()); });
    GameEvents::PlayerFellOff.Add(this, [this] { ++falls; });
    LoadMainScene();
  }
  GameOverUI* Result() { return dynamic_cast<GameOverUI*>(UI::ScreenManager::Instance()->GetCurrentScreen()); }
  bool RunUntilResult() {
    return world().RunUntil([this] { return Result() != nullptr; }, RACE_FRAMES);
  }
  static TrackController& Track() { return *TrackController::m_instance.Get(); }

  std::vector<int> finishedAt;
  int falls = 0;
};

TEST_F(AutopilotRaceTest, FinishesTheSimpleTutorialTrackAndTheTutorialEnds) {
  Play();
  world().Step(FRAME);
  ASSERT_TRUE(game()->IsFTUE());
  ASSERT_TRUE(world().RunUntil([this] { return !finishedAt.empty(); }, RACE_FRAMES));
  EXPECT_TRUE(world().RunUntil([this] { return !game()->IsFTUE(); }, 600));
  EXPECT_EQ(falls, 0);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameManager::FTUE_REPEAT_COUNT, 0), 1);
}

TEST_F(AutopilotRaceTest, FinishesEveryBuiltInLevel) {
  const size_t count = GameTest::LoadBuiltInLevels().levels.size();
  ASSERT_EQ(count, 15u);
  for (int counter = 0; counter < static_cast<int>(count); ++counter) {
    SCOPED_TRACE("level counter " + std::to_string(counter));
    if (counter > 0) {
      StopWorld();
      StartWorld();
      finishedAt.clear();
      falls = 0;
    }
    OpenLevel(counter);
    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(falls, 0);
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_TRUE(Result()->m_gameWon);
    EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, -1), counter + 1);
  }
}

// A tap before the race replaces the autopilot, so nobody steers.
TEST_F(AutopilotRaceTest, ACarNobodySteersFallsAtTheFirstCornerAndLoses) {
  OpenLevel(0, {{0, 0.1}});
  int firstCorner = 0;
  while (!Track().GetTrackSection(firstCorner)->IsHorizontal()) ++firstCorner;
  ASSERT_TRUE(RunUntilResult());
  EXPECT_EQ(falls, 1);
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_FALSE(Result()->m_gameWon);
  EXPECT_EQ(Track().GetTrackSectionIndex(car()->LastTrackSection()), firstCorner);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 1);
  EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, -1), 0);
}

TEST_F(AutopilotRaceTest, OneLastChancePutsTheCarOnALongVerticalSectionFromWhichItDrivesOn) {
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  OpenLevel(1, {{0, 0.1}});
  ASSERT_TRUE(RunUntilResult());
  // The last chance taken: the car respawns and the race screen comes back under the result.
  Arena::Instance()->ResetFromOneLastChance();
  SwervixScreenManager::PopScreen();
  world().Frames(2);
  Car* respawned = car();
  ASSERT_NE(respawned, nullptr);
  EXPECT_EQ(respawned->GetCarState(), Car::CarState::WAITING_FOR_START);
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  const TrackSection* section = respawned->CurrentTrackSection();
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(section->IsHorizontal());
  EXPECT_GE(section->TrackLength(), 15);
  const float z = respawned->transform()->position().z;

  // The countdown runs again and its "go" starts the car.
  ASSERT_TRUE(world().RunUntil([&] { return respawned->GetCarState() == Car::CarState::DRIVING; }, 600));
  world().RunFor(1);
  EXPECT_EQ(respawned->GetCarState(), Car::CarState::DRIVING);
  EXPECT_GT(respawned->transform()->position().z, z + 3);
  EXPECT_EQ(respawned->CurrentTrackSection(), section);
}

TEST_F(AutopilotRaceTest, TheSameLevelAndSeedFinishInTheSameFrameAtTheSameDistance) {
  struct Outcome {
    std::vector<int> finishedAt;
    float distance;
  };
  auto play = [this] {
    OpenLevel(4);
    EXPECT_TRUE(RunUntilResult());
    Outcome outcome{finishedAt, car()->DistanceTravelled()};
    StopWorld();
    StartWorld();
    finishedAt.clear();
    return outcome;
  };
  const Outcome first = play();
  const Outcome second = play();
  ASSERT_EQ(first.finishedAt.size(), 1u);
  EXPECT_EQ(second.finishedAt, first.finishedAt);
  EXPECT_EQ(second.distance, first.distance);
}

}  // namespace
