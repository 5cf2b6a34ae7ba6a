#pragma once
// What start-up calls on the use statistics; the facade hands the manager out as it is.
namespace ZQCore::SaveData {
class SaveDataManager;
}

namespace ZQCore::Services {

class IUseStatsManager {
 public:
  virtual ~IUseStatsManager() = default;
  // Counts this boot.
  virtual void Initialise(SaveData::SaveDataManager* saveDataManager) = 0;
  virtual void DoOnApplicationPause(bool paused) = 0;
  virtual void DoOnApplicationPauseCompleted(bool pause) = 0;
  // The stored number of boots of the app; 0 when none is stored.
  virtual int GetNumberOfBoots() const = 0;
  // Plays recorded and sessions counted since install; 0 when none is stored.
  virtual int GetTotalNumberOfPlays() const = 0;
  virtual int GetNumberOfSessions() const = 0;
};

}  // namespace ZQCore::Services
