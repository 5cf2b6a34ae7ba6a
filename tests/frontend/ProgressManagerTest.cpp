// Level and stage progress: the stored level and its migration from the older keys, completing a
// stage and a level with the stage events, play time across a pause, the attempt counts, and the
// level-progress events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/GameCoreEvents.h"
#include "frontend/ProgressManager.h"

namespace {

using AnalyticsTest::At;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::SaveData::BucketGameCore;
using ZQGameCore::GameCoreEvents;
using ZQGameCore::ProgressManager;

class ProgressTest : public AnalyticsTest::Fixture {
 protected:
  // The provider is registered before the analytics manager is initialised, and the manager is
  // published in the umbrella before a test constructs a ProgressManager.
  void SetUp() override {
    Fixture::SetUp();
    useStats.Initialise(&saveData());
    // Marks the install event as already sent, which keeps it out of the sink. Progress lists each
    // recorded table, so an extra event would break the exact comparisons.
    saveData().SetBool(ZQCore::SaveData::BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, true);
    SettingsWithFirehose(false);
    analytics.RegisterProvider(sink);
    analytics.Initialize(std::nullopt, nullptr);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    for (auto* event : {&GameCoreEvents::GameStageStarted, &GameCoreEvents::GameStageCompleted,
                        &GameCoreEvents::GameStageFailed, &GameCoreEvents::LevelCompleted}) {
      const std::string name = event == &GameCoreEvents::GameStageStarted     ? "started"
                               : event == &GameCoreEvents::GameStageCompleted ? "completed"
                               : event == &GameCoreEvents::GameStageFailed    ? "failed"
                                                                              : "level";
      // The name is captured by value because the local string ends with each turn of the loop.
      event->Add(this, [this, name] { heard.push_back(name); });
    }
  }

  // The level-progress events: level, stage, state, attempts.
  std::vector<std::string> Progress() const {
    // Level 5, stage 2, a start and no earlier attempt give "5/2 start 0". A number that can't be
    // read shows as -9, which no test expects.
    std::vector<std::string> events;
    for (const Table& table : sink->tables) {
      events.push_back(std::to_string(At(table, "game_level_value").AsInt().value_or(-9)) + "/" +
                       std::to_string(At(table, "game_stage_value").AsInt().value_or(-9)) + " " +
                       ZQCore::Json::TextOf(table.Find("game_stage_context")) + " " +
                       std::to_string(At(table, "game_stage_count").AsInt().value_or(-9)));
    }
    return events;
  }

  ZQAnalytics::Analytics::AnalyticsManager analytics;
  std::shared_ptr<AnalyticsTest::RecordingProvider> sink = std::make_shared<AnalyticsTest::RecordingProvider>();
  std::vector<std::string> heard;
};

TEST_F(ProgressTest, TheStoredLevelAndTheOlderKeys) {
  // Each row gives the stored level and stage, the older pair, then the expected result. An older
  // level that is ahead wins and the larger stage is kept: 2/1 with an older 3/0 gives 3/1. When
  // the newer level is ahead, the older stage is ignored: 5/1 with an older 4/2 stays 5/1.
  struct Case {
    int level, stage, oldLevel, oldStage;
    int expectedLevel, expectedStage;
  } cases[] = {{-1, -1, -1, -1, 0, 0},  // a new install (-1: nothing stored)
               {-1, -1, 4, -1, 4, 0},   {-1, -1, 4, 2, 4, 2},  {3, 1, 4, 2, 4, 2},
               {5, 1, 4, 2, 5, 1},      {4, 3, 4, 2, 4, 3},    {2, 1, 3, 0, 3, 1}};
  // The order must match the values array in the loop, since both are read with the same index.
  const char* keys[] = {BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX,
                        BucketGameCore::PROGRESS_MANAGER_LEVEL, BucketGameCore::PROGRESS_MANAGER_STAGE};
  for (const Case& c : cases) {
    const int values[] = {c.level, c.stage, c.oldLevel, c.oldStage};
    for (int i = 0; i < 4; ++i) {
      // Deletes first, so that a key absent in this case doesn't keep the previous case's value.
      saveData().DeleteKey(keys[i]);
      if (values[i] >= 0) saveData().SetInt(keys[i], values[i]);
    }
    RestartProcess();  // the older keys are read from what is stored
    ProgressManager progress;
    EXPECT_EQ(progress.CurrentLevel(), c.expectedLevel) << c.level << " " << c.oldLevel;
    EXPECT_EQ(progress.CurrentStage(), c.expectedStage) << c.stage << " " << c.oldStage;
  }
}

TEST_F(ProgressTest, CompletingTheLastStageCompletesTheLevel) {
  ProgressManager progress;
  progress.OverrideLevel(5);
  progress.OverrideStage(2);
  // The first two arguments are a stage and a level to report; -1 for both reports the current
  // ones, here level 5, stage 2.
  progress.StartStage(-1, -1, "");
  // With a size of 3, finishing stage 2 moves the count to 3 and so ends the level: the level goes
  // from 5 to 6 and the stage returns to 0. The return value tells that the level was completed.
  EXPECT_TRUE(progress.CompleteStage(3, 100, -1, ""));
  EXPECT_EQ(progress.CurrentLevel(), 6);
  EXPECT_EQ(progress.CurrentStage(), 0);
  EXPECT_EQ(saveData().GetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, -1), 6);
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "completed", "level"}));
  EXPECT_EQ(Progress(), (std::vector<std::string>{"5/2 start 0", "5/2 complete 0"}));

  // Clears the names heard but not the sink, so the later check looks at the last recorded event
  // alone.
  heard.clear();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(progress.CompleteStage(0, 0, -1, "")) << "no size: never a level";
  EXPECT_EQ(progress.CurrentLevel(), 6);
  EXPECT_EQ(progress.CurrentStage(), 4);
  EXPECT_EQ(heard, std::vector<std::string>(4, "completed"));

  // A failure doesn't move the stage on: after four completions it is reported at stage 4 of level
  // 6.
  progress.FailStage(0, -1, "");
  EXPECT_EQ(heard.back(), "failed");
  EXPECT_EQ(Progress().back(), "6/4 fail 0");
}

TEST_F(ProgressTest, PlayTimeCountsUntilThePauseAndFromTheResume) {
  ProgressManager progress;
  progress.StartStage(-1, -1, "");
  world().AdvanceDeviceTime(30);
  progress.DoOnApplicationPause(true);
  // The thirty seconds played so far are written at the pause, in milliseconds.
  EXPECT_EQ(saveData().GetLong(BucketGameCore::CURRENT_LEVEL_DURATION, -1), 30000);
  // The 600 seconds spent paused must not count: 30 before the pause and 5 after the resume make
  // the 35000 expected below.
  world().AdvanceDeviceTime(600);
  progress.DoOnApplicationPause(false);
  world().AdvanceDeviceTime(5);
  progress.CompleteStage(2, 0, -1, "");
  EXPECT_EQ(At(sink->tables.back(), "app_play_time").AsLong(), 35000);
  // The flag is set although this was the first of two stages: it tells that the latest stage was
  // completed, not that the level's final one was.
  EXPECT_TRUE(saveData().GetBool(BucketGameCore::LAST_STAGE_COMPLETED, false));

  // The next stage starts the level's durations again; a quit reports the totals last computed.
  progress.StartStage(-1, -1, "");
  EXPECT_EQ(saveData().GetLong(BucketGameCore::CURRENT_LEVEL_DURATION, -1), 0);
  world().AdvanceDeviceTime(9);
  progress.QuitStage(0, -1, "");
  EXPECT_EQ(Progress().back(), "0/1 quit 0");
  EXPECT_FALSE(sink->tables.back().Contains("app_play_time")) << "only completions and failures carry them";
}

// Attempts are kept per level name. The two starts of level-a report 0 and 1, and the completion
// repeats 1 without raising it. Level-b starts at 0, and going back to level-a gives 2. The stage
// reads 1 after the completion because a stage was finished in between.
TEST_F(ProgressTest, AttemptsCountTheStartsOfALevel) {
  ProgressManager progress;
  progress.StartStage(-1, -1, "level-a");
  progress.StartStage(-1, -1, "level-a");
  progress.CompleteStage(0, 0, -1, "level-a");
  progress.StartStage(-1, -1, "level-b");
  progress.StartStage(-1, -1, "level-a");
  EXPECT_EQ(Progress(), (std::vector<std::string>{"0/0 start 0", "0/0 start 1", "0/0 complete 1", "0/1 start 0",
                                                  "0/1 start 2"}));
  // The level name is passed as a suffix to the key, so each name has its own stored count. The
  // client ID is a single value that holds the name started last.
  EXPECT_EQ(saveData().GetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, -9, "level-a"), 2);
  EXPECT_EQ(saveData().GetString(BucketGameCore::CLIENT_ID, ""), "level-a");
}

TEST_F(ProgressTest, AGivenLevelOrStageOnlyNamesWhatTheEventReports) {
  ProgressManager progress;
  progress.OverrideLevel(2);
  progress.OverrideStage(1);
  // The stage comes first and the level second, so 7 and 9 are reported as "9/7".
  progress.StartStage(7, 9, "");
  EXPECT_EQ(Progress(), std::vector<std::string>{"9/7 start 0"});
  EXPECT_EQ(progress.CurrentLevel(), 2);
  EXPECT_EQ(progress.CurrentStage(), 1);
  EXPECT_EQ(progress.LastActiveLevel(), 2);
  EXPECT_EQ(progress.LastActiveStage(), 1);
  // Completion counts from the current stage 1, which gives 2 out of 3, so the level isn't
  // finished. Counting from the given 7 would have ended it.
  EXPECT_FALSE(progress.CompleteStage(3, 0, 7, ""));
  EXPECT_EQ(progress.CurrentStage(), 2) << "the current stage moves on, not the given one";
  EXPECT_EQ(Progress().back(), "2/7 complete 0");
}

}  // namespace
