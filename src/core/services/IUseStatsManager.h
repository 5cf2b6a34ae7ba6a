#pragma once
// What start-up calls on the use statistics, and what the analytics events read through the facade.
#include <cstdint>
#include <string>

namespace ZQCore::SaveData {
class SaveDataManager;
}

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

  // The stored number of boots of the app; 0 when none is stored.
  virtual int GetNumberOfBoots() const = 0;
  // Plays recorded and sessions counted since install; 0 when none is stored.
  virtual int GetTotalNumberOfPlays() const = 0;
  virtual int GetNumberOfSessions() const = 0;
  // Milliseconds of this session's play outside ads, and of its full-screen ads.
  virtual int64_t GetSessionGameplayDuration() const = 0;
  virtual int64_t GetSessionAdWatchedDuration() const = 0;
  // The low-end device tests' latest results.
  virtual float GetDownloadSpeed() const = 0;
  virtual float GetAverageFPSPerStage() const = 0;
  virtual int GetAvailableDiskSpaceInMB() const = 0;
  virtual int GetAvailableRAMSpaceInMB() const = 0;
  // The level being played: its client id ("NONE" when unknown) and the attempts at it.
  virtual std::string LevelClientId() const = 0;
  virtual int LevelAttemptCount() const = 0;
};

}  // namespace ZQCore::Services
