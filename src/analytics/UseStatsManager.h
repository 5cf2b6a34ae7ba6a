#pragma once
// Use statistics: install time and versions, boot, session and play counters, the foreground and
// ad-watching durations of the current session and its timeline of full-screen ad and pause
// intervals, and the level being played with the attempts at it. The session lasts until the
// analytics session id changes. All times are device epoch milliseconds. Main thread. The three
// low-end device tests are made when it starts and are handed the pauses first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdType.h"
#include "core/events/HubEvent.h"
#include "core/lowend/BandwidthTest.h"
#include "core/lowend/FramerateTest.h"
#include "core/lowend/MemoryInfoTest.h"
#include "core/services/IUseStatsManager.h"

namespace ZQCore::Stats {

class UseStatsManager : public Services::IUseStatsManager {
 public:
  // The duration of each finished full-screen ad.
  static inline constinit Events::HubEvent<int64_t> OnAdDisplayedDurationEvent;

  UseStatsManager();
  ~UseStatsManager() override;
  UseStatsManager(const UseStatsManager&) = delete;
  UseStatsManager& operator=(const UseStatsManager&) = delete;

  void Initialise(SaveData::SaveDataManager* saveDataManager) override;
  void DoOnApplicationPause(bool paused) override;
  void DoOnApplicationPauseCompleted(bool pause) override;
  bool CheckSessionIDChanged() override;

  void HandleAdStartedEvent(const std::optional<std::string>& providerBaseName);
  void HandleAdCompletedEvent(ZQAds::AdType adType);

  // Counts a play and raises the new-play event.
  void RecordANewPlay() override;

  int64_t GetInstallTime() const override;
  int64_t GetTimeSinceInstallTime() const override;
  Utils::DateTime DateTimeSinceInstall() const override;
  int NumberOfDaysSinceInstall() const override;
  int NumberOfDaysSinceInstallIgnoringTime() const override;
  bool GetHasBeenUpdated() const override;

  int GetNumberOfBoots() const override;
  int GetNumberOfBootsThisVersion() const override;
  int GetTotalNumberOfPlays() const override;
  int GetNumberOfPlaysThisBoot() const override { return m_gamesPlayedThisBoot; }
  int GetNumberOfSessions() const override;
  int GetNumberOfSessionsThisVersion() const override;
  int GetInterstitialsWatched() const override;

  int64_t GetLastSessionFinishedTimeStamp() const override;
  int64_t GetSessionStartTime() const override { return m_sessionStartTime; }
  int64_t GetTimeSinceSessionStartTime() const override;
  int64_t GetAccumulativeSessionTime() const override;
  int64_t GetAccumulativeSessionTimeSeconds() const override { return GetAccumulativeSessionTime() / 1000; }
  int64_t GetSessionGameplayDuration() const override;
  int64_t GetSessionAdWatchedDuration() const override { return m_currentSessionAdWatchedDuration; }
  int64_t GetTotalSessionDuration() const override;
  int64_t GetSessionInterstitialAdWatchedDuration() const override { return m_sessionInterstitialAdWatchedDuration; }
  int64_t GetSessionRewardAdWatchedDuration() const override { return m_sessionRewardAdWatchedDuration; }
  const std::vector<TimeEvent>& GetEventsTimeline() const override { return m_eventsTimeline; }

  float GetDownloadSpeed() const override;
  float GetAverageFPSPerStage() const override;
  int GetAvailableDiskSpaceInMB() const override;
  int GetAvailableRAMSpaceInMB() const override;

  std::string LevelClientId() const override { return m_levelClientId; }
  int LevelAttemptCount() const override { return m_levelAttemptCount; }
  std::string GetLevelClientIDFromBucket() const override;
  int GetLevelAttemptCount(const std::string& levelClientID) const override;
  void SetLevelClientID(const std::string& levelClientId) override;
  void SaveGameSessionValues(const std::string& levelClientID, int levelAttempt) override;
  void SetupGameSessionValues() override;

  bool Paused() const { return m_paused; }
  bool AdStarted() const { return m_adStarted; }

 private:
  void StopListening();
  int ReadInt(const char* key) const;
  void Raise(const char* key);
  // Ends the stretch of play outside ads that is running now.
  void CloseGameplayStretch(int64_t now);

  std::string m_levelClientId = "NONE";
  int m_levelAttemptCount = -1;
  SaveData::SaveDataManager* m_saveDataManager = nullptr;
  std::unique_ptr<LowEndDeviceTests::BandwidthTest> m_bandwidthTest;
  std::unique_ptr<LowEndDeviceTests::FramerateTest> m_framerateTest;
  std::unique_ptr<LowEndDeviceTests::MemoryInfoTest> m_memoryInfoTest;
  int m_gamesPlayedThisBoot = 0;
  std::vector<TimeEvent> m_eventsTimeline;
  std::optional<std::string> m_currentSessionID;
  int64_t m_sessionStartTime = 0;
  int64_t m_adStartedTime = 0;
  int64_t m_pauseStartTime = 0;
  int64_t m_gameplayResumeTimeStamp = 0;
  int64_t m_currentSessionAdWatchedDuration = 0;
  int64_t m_lastUpdatedSessionGameplayDuration = 0;
  int64_t m_sessionInterstitialAdWatchedDuration = 0;
  int64_t m_sessionRewardAdWatchedDuration = 0;
  bool m_paused = false;
  bool m_adStarted = false;
};

}  // namespace ZQCore::Stats
