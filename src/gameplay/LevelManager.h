#pragma once
// The level list and the level counter. The list is fetched from the back end later; until then
// it is empty and the counter alone says which level is next.
#include <memory>
#include <utility>
#include <vector>

#include "core/utils/MonoSingleton.h"

namespace SwervixServerObject {
class Level;
}

class LevelManager : public ZQCore::Utils::MonoSingleton<LevelManager> {
 public:
  // The stored level counter, from 0.
  int GetCurrentLevel() const { return m_currentLevel; }
  void FetchLevels() {}
  const std::vector<std::shared_ptr<SwervixServerObject::Level>>& GetLevels() const { return m_levels; }
  // The list a fetch fills.
  void SetLevels(std::vector<std::shared_ptr<SwervixServerObject::Level>> levels) { m_levels = std::move(levels); }
  // None while the list is empty or the index is outside it.
  std::shared_ptr<SwervixServerObject::Level> GetLevelDataFromIndex(int index) const;
  // Counts the level as done and saves the counter.
  void LevelComplete();

  int GetFellOffPercentage() const { return m_fellOffPercentage; }
  void SetFellOffPercentage(int percentage) { m_fellOffPercentage = percentage; }
  int GetFellOffPercentageBeforeLastChance() const { return m_fellOffPercentageBeforeLastChance; }
  void SetFellOffPercentageBeforeLastChance(int percentage) { m_fellOffPercentageBeforeLastChance = percentage; }

 protected:
  void Init() override;

 private:
  std::vector<std::shared_ptr<SwervixServerObject::Level>> m_levels;
  int m_currentLevel = 0;
  int m_fellOffPercentage = 0;
  int m_fellOffPercentageBeforeLastChance = 0;
};
