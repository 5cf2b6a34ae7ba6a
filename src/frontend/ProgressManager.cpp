/*
 * Keeps the current level and stage in memory and writes each change straight to the core save.
 * StartStage restarts the clock, DoOnApplicationPause moves elapsed time into saved sums, and
 * ComputeTotals adds those sums to the running time when a stage is completed or failed.
 * SendLevelProgressEvent then hands the result to analytics with an attempt number. The totals
 * must be computed before the event is sent, and the saved sums are cleared by the next
 * StartStage, not at the end of a stage.
 */
#include "frontend/ProgressManager.h"

#include <memory>
#include <optional>

#include "analytics/UseStatsManager.h"
#include "core/debug/Debugger.h"
#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "frontend/GameCoreEvents.h"

namespace ZQGameCore {

using ZQCore::SaveData::BucketGameCore;

namespace {

// Epoch milliseconds, so every duration computed here is in milliseconds too.
int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

const char* StateName(ProgressManager::ProgressState state) {
  switch (state) {
    case ProgressManager::ProgressState::START: return "START";
    case ProgressManager::ProgressState::COMPLETE: return "COMPLETE";
    case ProgressManager::ProgressState::FAIL: return "FAIL";
    case ProgressManager::ProgressState::QUIT: return "QUIT";
  }
  // Reached only by a value outside the four enumerators; the name is used for the log line alone.
  return "FAIL";
}

}  // namespace

ProgressManager::ProgressManager() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_currentLevel = core.GetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, 0);
  m_currentStage = core.GetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX, 0);
  m_useStatsManager = core.GetUseStats();

  const int oldLevel = core.GetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL, 0);
  const int oldStage = core.GetInt(BucketGameCore::PROGRESS_MANAGER_STAGE, 0);
  // A higher level under the second key wins over the index key. The level has to be settled
  // first, because the stage check compares against the level as just raised: with index level 2,
  // stage 0 and older values 5 and 3, the level becomes 5 and then the stage becomes 3. With index
  // level 7 the stage is left alone, since it belongs to another level.
  if (m_currentLevel < oldLevel) OverrideLevel(oldLevel);
  if (m_currentStage < oldStage && oldLevel == m_currentLevel) OverrideStage(oldStage);

  m_lastActiveLevel = core.GetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX, 0);
  m_lastActiveStage = core.GetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX, 0);
  ZQCore::Stats::UseStatsManager::OnAdDisplayedDurationEvent.Add(
      this, [this](int64_t duration) { HandleAdDisplayedDuration(duration); });
}

// The handler captures this object, so it must be removed before the object goes; the same pointer
// is the key it was added under.
ProgressManager::~ProgressManager() { ZQCore::Stats::UseStatsManager::OnAdDisplayedDurationEvent.Remove(this); }

void ProgressManager::HandleAdDisplayedDuration(int64_t duration) { m_adWatchedDurationPerLevel = duration; }

void ProgressManager::StartStage(int stageNumber, int levelNumber, const std::string& levelId) {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  // The flag is set by ComputeTotals, so after a fail as well as a completion. When it is not set,
  // the saved durations carry on: 4000 ms saved at a pause before the app was closed still count
  // towards the next stage run.
  if (core.GetBool(BucketGameCore::LAST_STAGE_COMPLETED, false)) {
    core.SetLong(BucketGameCore::CURRENT_LEVEL_DURATION, 0);
    core.SetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION, 0);
    core.SetBool(BucketGameCore::LAST_STAGE_COMPLETED, false);
  }
  // Only negative numbers select the current value; 0 is a valid stage or level. The chosen
  // numbers go into the event, while the last active pair is taken from the current ones.
  const int stage = stageNumber < 0 ? m_currentStage : stageNumber;
  const int level = levelNumber < 0 ? m_currentLevel : levelNumber;
  m_levelDurationUntilPause = 0;
  m_levelProgressTime = 0;
  m_totalLevelProgressDuration = 0;
  m_adWatchedDurationPerLevel = 0;
  m_stageStarted = true;
  m_lastActiveLevel = m_currentLevel;
  m_lastActiveStage = m_currentStage;
  m_levelStartTime = Now();
  core.SetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX, m_lastActiveLevel);
  core.SetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX, m_lastActiveStage);
  SendLevelProgressEvent(level, stage, ProgressState::START, levelId);
  GameCoreEvents::SendGameStageStartedEvent();
}

bool ProgressManager::CompleteStage(int levelSize, int /*score*/, int stageNumber, const std::string& levelId) {
  // Both numbers are captured before the overrides below, so the COMPLETE event names the stage
  // just finished and not the next one.
  const int level = m_currentLevel;
  const int stage = stageNumber < 0 ? m_currentStage : stageNumber;
  m_stageStarted = false;
  ComputeTotals();
  OverrideStage(m_currentStage + 1);
  GameCoreEvents::SendGameStageCompletedEvent();
  bool levelCompleted = false;
  // The stage has already been advanced, so it is compared as a count of finished stages. With
  // levelSize 3, finishing stage 2 gives 3, which returns the stage to 0 and raises the level by
  // one; finishing stage 1 gives 2 and stays in the level.
  if (levelSize > 0 && m_currentStage >= levelSize) {
    OverrideStage(0);
    OverrideLevel(m_currentLevel + 1);
    GameCoreEvents::SendLevelCompletedEvent();
    levelCompleted = true;
  }
  SendLevelProgressEvent(level, stage, ProgressState::COMPLETE, levelId);
  return levelCompleted;
}

void ProgressManager::FailStage(int /*score*/, int stageNumber, const std::string& levelId) {
  const int stage = stageNumber < 0 ? m_currentStage : stageNumber;
  m_stageStarted = false;
  // Sets the totals that the FAIL event reads. Level and stage are not changed, so the same stage
  // can be started again.
  ComputeTotals();
  GameCoreEvents::SendGameStageFailedEvent();
  SendLevelProgressEvent(m_currentLevel, stage, ProgressState::FAIL, levelId);
}

void ProgressManager::QuitStage(int /*score*/, int stageNumber, const std::string& levelId) {
  const int stage = stageNumber < 0 ? m_currentStage : stageNumber;
  SendLevelProgressEvent(m_currentLevel, stage, ProgressState::QUIT, levelId);
}

void ProgressManager::OverrideLevel(int level) {
  m_currentLevel = level;
  ZQCore::Umbrella::Core().SetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, level);
}

void ProgressManager::OverrideStage(int stage) {
  m_currentStage = stage;
  ZQCore::Umbrella::Core().SetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX, stage);
}

void ProgressManager::DoOnApplicationPause(bool pause) {
  // Outside a running stage there is no start time to measure from.
  if (!m_stageStarted) return;
  const int64_t now = Now();
  if (!pause) {
    // Restarting the clock on return keeps the time spent in the background out of the play time.
    m_levelStartTime = now;
    return;
  }
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_levelDurationUntilPause = now - m_levelStartTime;
  core.SetLong(BucketGameCore::CURRENT_LEVEL_DURATION,
               core.GetLong(BucketGameCore::CURRENT_LEVEL_DURATION, 0) + m_levelDurationUntilPause);
  core.SetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION,
               core.GetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION, 0) + m_adWatchedDurationPerLevel);
  // The ad time is now in the saved sum; leaving it here would make ComputeTotals count it twice.
  m_adWatchedDurationPerLevel = 0;
}

// Reads the saved sums without changing them. For example, 5000 ms saved at a pause, 3000 ms since
// the return and 2000 ms of ads give a progress total of 10000 and an ad total of 2000.
void ProgressManager::ComputeTotals() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  const int64_t now = Now();
  m_totalLevelAdWatchedDuration =
      core.GetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION, 0) + m_adWatchedDurationPerLevel;
  m_totalLevelProgressDuration =
      (now - m_levelStartTime) + core.GetLong(BucketGameCore::CURRENT_LEVEL_DURATION, 0) + m_totalLevelAdWatchedDuration;
  m_levelProgressTime = now;
  core.SetBool(BucketGameCore::LAST_STAGE_COMPLETED, true);
}

void ProgressManager::SendLevelProgressEvent(int level, int stage, ProgressState state, const std::string& levelId) {
  ZQCore::Debugging::Debugger::Log("[USERSTATS] SendLevelProgressEvent   level: " + std::to_string(level) +
                                   " , stage: " + std::to_string(stage) + " state: " + StateName(state) +
                                   " levelId: " + levelId);
  // Not a plain read: for START it raises and saves the count, so it must run once per event.
  const int attempts = GetAttemptCount(levelId, state);
  const bool started = state == ProgressState::START;
  auto event = std::make_shared<ZQAnalytics::Analytics::GameLevelProgressSchema>(
      level, stage, state, attempts, std::optional<std::string>(levelId), started ? 0 : m_totalLevelProgressDuration,
      started ? 0 : m_totalLevelAdWatchedDuration);
  ZQCore::Umbrella::Analytics().AddEvent(event);
}

// Counts attempts from 0: a missing count reads as -1, so the first START saves and returns 0. A
// saved 2 becomes 3 on START, and the COMPLETE, FAIL or QUIT that follows reports 3 without
// raising it. Without statistics or a level id the answer is 0.
int ProgressManager::GetAttemptCount(const std::string& levelId, ProgressState state) {
  if (!m_useStatsManager) return 0;
  m_currentLevelId = m_useStatsManager->GetLevelClientIDFromBucket();
  if (levelId.empty()) return 0;
  if (m_currentLevelId.empty()) m_useStatsManager->SetLevelClientID(levelId);
  if (levelId != m_currentLevelId) {
    const int stored = m_useStatsManager->GetLevelAttemptCount(levelId);
    // A negative count marks a level with no attempt yet. It is saved as begun whatever the state
    // is, and the function returns here so that the START path below does not raise it again.
    if (stored < 0) {
      m_useStatsManager->SaveGameSessionValues(levelId, stored + 1);
      return stored + 1;
    }
    m_currentLevelId = levelId;
  }
  const int count = ZQCore::Umbrella::Core().GetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, -1, m_currentLevelId);
  if (state != ProgressState::START) return count;
  m_useStatsManager->SaveGameSessionValues(m_currentLevelId, count + 1);
  return count + 1;
}

}  // namespace ZQGameCore
