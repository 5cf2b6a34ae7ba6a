#pragma once
// The use statistics as start-up, the facade's readers and the game call them: counters, durations
// of the session, the session timeline of full-screen ads and pauses, and the level being played.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/TimeUtils.h"

namespace ZQCore::SaveData {
class SaveDataManager;
}

namespace ZQCore::Stats {

enum class TimeEventType : int32_t { INTERSTITIAL = 0, REWARD = 1, PAUSE = 2 };

// One closed interval of the session timeline, in device epoch milliseconds.
struct TimeEvent {
  int64_t startTime = 0;
  int64_t finishTime = 0;
  TimeEventType type = TimeEventType::PAUSE;

  friend bool operator==(const TimeEvent&, const TimeEvent&) = default;
};

}  // namespace ZQCore::Stats

namespace ZQCore::Services {

class IUseStatsManager {
 public:
  virtual ~IUseStatsManager() = default;
  // Counts one play; the game calls it whenever a new race starts.
  virtual void RecordANewPlay() = 0;
  // Counts this boot.
  virtual void Initialise(SaveData::SaveDataManager* saveDataManager) = 0;
  virtual void DoOnApplicationPause(bool paused) = 0;
  virtual void DoOnApplicationPauseCompleted(bool pause) = 0;
  // True, after emptying the session's timeline and durations, when the analytics session id is no
  // longer the one noted last.
  virtual bool CheckSessionIDChanged() = 0;

  // Device epoch milliseconds of the install; 0 before the first initialisation.
  virtual int64_t GetInstallTime() const = 0;
  virtual int64_t GetTimeSinceInstallTime() const = 0;
  virtual Utils::DateTime DateTimeSinceInstall() const = 0;
  // Whole days of local now against the install date-time, and calendar days between the two.
  virtual int NumberOfDaysSinceInstall() const = 0;
  virtual int NumberOfDaysSinceInstallIgnoringTime() const = 0;
  // The running version is not the one first installed.
  virtual bool GetHasBeenUpdated() const = 0;

  // The stored number of boots of the app; 0 when none is stored.
  virtual int GetNumberOfBoots() const = 0;
  virtual int GetNumberOfBootsThisVersion() const = 0;
  // Plays recorded and sessions counted since install; 0 when none is stored.
  virtual int GetTotalNumberOfPlays() const = 0;
  virtual int GetNumberOfPlaysThisBoot() const = 0;
  virtual int GetNumberOfSessions() const = 0;
  virtual int GetNumberOfSessionsThisVersion() const = 0;
  virtual int GetInterstitialsWatched() const = 0;

  virtual int64_t GetLastSessionFinishedTimeStamp() const = 0;
  virtual int64_t GetSessionStartTime() const = 0;
  virtual int64_t GetTimeSinceSessionStartTime() const = 0;
  // Foreground milliseconds over all sessions: the stored total while paused, else the running one too.
  virtual int64_t GetAccumulativeSessionTime() const = 0;
  virtual int64_t GetAccumulativeSessionTimeSeconds() const = 0;
  // Milliseconds of this session's play outside ads, and of its full-screen ads.
  virtual int64_t GetSessionGameplayDuration() const = 0;
  virtual int64_t GetSessionAdWatchedDuration() const = 0;
  virtual int64_t GetTotalSessionDuration() const = 0;
  virtual int64_t GetSessionInterstitialAdWatchedDuration() const = 0;
  virtual int64_t GetSessionRewardAdWatchedDuration() const = 0;
  // In the order the intervals closed.
  virtual const std::vector<Stats::TimeEvent>& GetEventsTimeline() const = 0;

  // The low-end device tests' latest results.
  virtual float GetDownloadSpeed() const = 0;
  virtual float GetAverageFPSPerStage() const = 0;
  virtual int GetAvailableDiskSpaceInMB() const = 0;
  virtual int GetAvailableRAMSpaceInMB() const = 0;

  // The level being played: its client id ("NONE" when unknown) and the attempts at it.
  virtual std::string LevelClientId() const = 0;
  virtual int LevelAttemptCount() const = 0;
  // The stored level client id ("NONE" by default) and a level's stored attempts (-1 by default).
  virtual std::string GetLevelClientIDFromBucket() const = 0;
  virtual int GetLevelAttemptCount(const std::string& levelClientID) const = 0;
  // Sets the current level's client id ("NONE" for an empty one) without storing it.
  virtual void SetLevelClientID(const std::string& levelClientId) = 0;
  virtual void SaveGameSessionValues(const std::string& levelClientID, int levelAttempt) = 0;
  // Loads the current level's client id and attempts from save data.
  virtual void SetupGameSessionValues() = 0;
};

}  // namespace ZQCore::Services
