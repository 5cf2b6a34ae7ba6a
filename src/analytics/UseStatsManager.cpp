#include "analytics/UseStatsManager.h"

#include "core/events/CoreEvents.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"

namespace ZQCore::Stats {

using SaveData::BucketUseStats;

void UseStatsManager::Initialise(SaveData::SaveDataManager* saveDataManager) {
  m_saveDataManager = saveDataManager;
  if (m_saveDataManager) m_saveDataManager->SetInt(BucketUseStats::BOOT_COUNT, GetNumberOfBoots() + 1);
  m_bandwidthTest = std::make_unique<LowEndDeviceTests::BandwidthTest>();
  m_framerateTest = std::make_unique<LowEndDeviceTests::FramerateTest>();
  m_memoryInfoTest = std::make_unique<LowEndDeviceTests::MemoryInfoTest>();
}

void UseStatsManager::DoOnApplicationPause(bool paused) {
  if (m_bandwidthTest) m_bandwidthTest->DoOnApplicationPause(paused);
  if (paused && m_memoryInfoTest) m_memoryInfoTest->PerformMemoryInfoTests();
}

float UseStatsManager::GetDownloadSpeed() const {
  return m_bandwidthTest ? m_bandwidthTest->GetBandWidthTestDownloadSpeed() : 0;
}
float UseStatsManager::GetAverageFPSPerStage() const {
  return m_framerateTest ? m_framerateTest->GetAverageFPS() : 0;
}
int UseStatsManager::GetAvailableDiskSpaceInMB() const {
  return m_memoryInfoTest ? m_memoryInfoTest->GetAvailableDiskSpaceInMB() : 0;
}
int UseStatsManager::GetAvailableRAMSpaceInMB() const {
  return m_memoryInfoTest ? m_memoryInfoTest->GetAvailableRAMSpaceInMB() : 0;
}

void UseStatsManager::RecordANewPlay() {
  if (m_saveDataManager) {
    m_saveDataManager->SetInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS, GetTotalNumberOfPlays() + 1);
  }
  Events::CoreEvents::SendNewPlayRecordedEvent();
}

int UseStatsManager::GetNumberOfBoots() const { return Read(BucketUseStats::BOOT_COUNT); }
int UseStatsManager::GetTotalNumberOfPlays() const { return Read(BucketUseStats::TOTAL_NUMBER_OF_PLAYS); }
int UseStatsManager::GetNumberOfSessions() const { return Read(BucketUseStats::SESSION_COUNT); }

int UseStatsManager::Read(const char* key) const {
  return m_saveDataManager ? m_saveDataManager->GetInt(key, 0) : 0;
}

}  // namespace ZQCore::Stats
