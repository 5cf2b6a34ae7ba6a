#pragma once
// Use statistics kept in save data. Boots and sessions are not counted and the low-end device tests
// are not run yet; the counters read what save data holds and the test results read 0.
#include "core/services/IUseStatsManager.h"

namespace ZQCore::Stats {

class UseStatsManager : public Services::IUseStatsManager {
 public:
  void Initialise(SaveData::SaveDataManager* saveDataManager) override {
    m_saveDataManager = saveDataManager;
  }
  void DoOnApplicationPause(bool /*paused*/) override {}
  void DoOnApplicationPauseCompleted(bool /*pause*/) override {}

  // Counts a play and raises the new-play event.
  void RecordANewPlay() override;
  int GetNumberOfBoots() const override;
  int GetTotalNumberOfPlays() const;
  int GetNumberOfSessions() const;
  float GetDownloadSpeed() const { return 0; }
  float GetAverageFPSPerStage() const { return 0; }
  int GetAvailableDiskSpaceInMB() const { return 0; }
  int GetAvailableRAMSpaceInMB() const { return 0; }

 private:
  int Read(const char* key) const;

  SaveData::SaveDataManager* m_saveDataManager = nullptr;
};

}  // namespace ZQCore::Stats
