#pragma once
// Use statistics kept in save data. Boots are counted when it starts; sessions are not counted and
// the low-end device tests are not run yet, so their results read 0.
#include "core/services/IUseStatsManager.h"

namespace ZQCore::Stats {

class UseStatsManager : public Services::IUseStatsManager {
 public:
  void Initialise(SaveData::SaveDataManager* saveDataManager) override;
  void DoOnApplicationPause(bool /*paused*/) override {}
  void DoOnApplicationPauseCompleted(bool /*pause*/) override {}

  // Counts a play and raises the new-play event.
  void RecordANewPlay();
  int GetNumberOfBoots() const override;
  int GetTotalNumberOfPlays() const override;
  int GetNumberOfSessions() const override;
  float GetDownloadSpeed() const { return 0; }
  float GetAverageFPSPerStage() const { return 0; }
  int GetAvailableDiskSpaceInMB() const { return 0; }
  int GetAvailableRAMSpaceInMB() const { return 0; }

 private:
  int Read(const char* key) const;

  SaveData::SaveDataManager* m_saveDataManager = nullptr;
};

}  // namespace ZQCore::Stats
