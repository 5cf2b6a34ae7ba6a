#pragma once
// Use statistics kept in save data. Boots are counted when it starts; sessions are not counted and
// the low-end device tests are not run yet: the durations and test results read 0, and the level is
// unknown.
#include "core/services/IUseStatsManager.h"

namespace ZQCore::Stats {

class UseStatsManager : public Services::IUseStatsManager {
 public:
  void Initialise(SaveData::SaveDataManager* saveDataManager) override;
  void DoOnApplicationPause(bool /*paused*/) override {}
  void DoOnApplicationPauseCompleted(bool /*pause*/) override {}

  // Counts a play and raises the new-play event.
  void RecordANewPlay() override;
  int GetNumberOfBoots() const override;
  int GetTotalNumberOfPlays() const override;
  int GetNumberOfSessions() const override;
  int64_t GetSessionGameplayDuration() const override { return 0; }
  int64_t GetSessionAdWatchedDuration() const override { return 0; }
  float GetDownloadSpeed() const override { return 0; }
  float GetAverageFPSPerStage() const override { return 0; }
  int GetAvailableDiskSpaceInMB() const override { return 0; }
  int GetAvailableRAMSpaceInMB() const override { return 0; }
  std::string LevelClientId() const override { return "NONE"; }
  int LevelAttemptCount() const override { return -1; }

 private:
  int Read(const char* key) const;

  SaveData::SaveDataManager* m_saveDataManager = nullptr;
};

}  // namespace ZQCore::Stats
