#pragma once
// What start-up calls on the use statistics; the facade hands the manager out as it is.
namespace ZQCore::SaveData {
class SaveDataManager;
}

namespace ZQCore::Services {

class IUseStatsManager {
 public:
  virtual ~IUseStatsManager() = default;
  // Counts one play; the game calls it whenever a new race starts.
  virtual void RecordANewPlay() = 0;
  virtual void Initialise(SaveData::SaveDataManager* saveDataManager) = 0;
  virtual void DoOnApplicationPause(bool paused) = 0;
  virtual void DoOnApplicationPauseCompleted(bool pause) = 0;
  // The stored number of boots of the app; 0 when none is stored.
  virtual int GetNumberOfBoots() const = 0;
};

}  // namespace ZQCore::Services
