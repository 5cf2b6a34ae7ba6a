#pragma once
// Use statistics kept in save data. Boots are counted when it starts, and the three low-end device
// tests are made then and handed the pauses; sessions are not counted yet: the durations read 0, and
// the level is unknown.
#include <memory>

#include "core/lowend/BandwidthTest.h"
#include "core/lowend/FramerateTest.h"
#include "core/lowend/MemoryInfoTest.h"
#include "core/services/IUseStatsManager.h"

namespace ZQCore::Stats {

class UseStatsManager : public Services::IUseStatsManager {
 public:
  void Initialise(SaveData::SaveDataManager* saveDataManager) override;
  // The bandwidth test first, then (on pause) the memory test.
  void DoOnApplicationPause(bool paused) override;
  void DoOnApplicationPauseCompleted(bool /*pause*/) override {}

  // Counts a play and raises the new-play event.
  void RecordANewPlay() override;
  int GetNumberOfBoots() const override;
  int GetTotalNumberOfPlays() const override;
  int GetNumberOfSessions() const override;
  int64_t GetSessionGameplayDuration() const override { return 0; }
  int64_t GetSessionAdWatchedDuration() const override { return 0; }
  float GetDownloadSpeed() const override;
  float GetAverageFPSPerStage() const override;
  int GetAvailableDiskSpaceInMB() const override;
  int GetAvailableRAMSpaceInMB() const override;
  std::string LevelClientId() const override { return "NONE"; }
  int LevelAttemptCount() const override { return -1; }

 private:
  int Read(const char* key) const;

  SaveData::SaveDataManager* m_saveDataManager = nullptr;
  std::unique_ptr<LowEndDeviceTests::BandwidthTest> m_bandwidthTest;
  std::unique_ptr<LowEndDeviceTests::FramerateTest> m_framerateTest;
  std::unique_ptr<LowEndDeviceTests::MemoryInfoTest> m_memoryInfoTest;
};

}  // namespace ZQCore::Stats
