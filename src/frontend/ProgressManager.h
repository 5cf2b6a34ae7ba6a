#pragma once
// The player's level and stage with a stage life cycle (start, complete, fail, quit) that measures
// play and ad time per level across pauses and restarts, and reports each step as a level-progress
// event. Made after the facade's core entry: it reads save data and use statistics when made.
// Main thread.
#include <cstdint>
#include <string>

#include "analytics/GameSchemas.h"
#include "core/services/IProgressManager.h"

namespace ZQCore::Services {
class IUseStatsManager;
}

namespace ZQGameCore {

class ProgressManager : public ZQCore::Services::IProgressManager {
 public:
  using ProgressState = ZQAnalytics::Analytics::GameLevelProgressSchema::ProgressState;

  ProgressManager();
  ~ProgressManager() override;
  ProgressManager(const ProgressManager&) = delete;
  ProgressManager& operator=(const ProgressManager&) = delete;

  int CurrentLevel() const override { return m_currentLevel; }
  int CurrentStage() const override { return m_currentStage; }
  int LastActiveLevel() const override { return m_lastActiveLevel; }
  int LastActiveStage() const override { return m_lastActiveStage; }
  // A negative stage or level means the current one; either way the current values stay.
  void StartStage(int stageNumber, int levelNumber, const std::string& levelId) override;
  // True when the stage completed its level (levelSize stages; 0 or less never completes one).
  bool CompleteStage(int levelSize, int score, int stageNumber, const std::string& levelId) override;
  void FailStage(int score, int stageNumber, const std::string& levelId) override;
  // Reports the totals last computed.
  void QuitStage(int score, int stageNumber, const std::string& levelId) override;
  void OverrideLevel(int level) override;
  void OverrideStage(int stage) override;
  void DoOnApplicationPause(bool pause) override;

  bool StageStarted() const { return m_stageStarted; }

 private:
  void HandleAdDisplayedDuration(int64_t duration);
  void ComputeTotals();
  void SendLevelProgressEvent(int level, int stage, ProgressState state, const std::string& levelId);
  int GetAttemptCount(const std::string& levelId, ProgressState state);

  int m_currentLevel = 0;
  int m_currentStage = 0;
  int m_lastActiveLevel = 0;
  int m_lastActiveStage = 0;
  int64_t m_levelStartTime = 0;
  int64_t m_levelDurationUntilPause = 0;
  int64_t m_levelProgressTime = 0;
  int64_t m_totalLevelAdWatchedDuration = 0;
  int64_t m_totalLevelProgressDuration = 0;
  int64_t m_adWatchedDurationPerLevel = 0;
  bool m_stageStarted = false;
  std::string m_currentLevelId;
  ZQCore::Services::IUseStatsManager* m_useStatsManager = nullptr;
};

}  // namespace ZQGameCore
