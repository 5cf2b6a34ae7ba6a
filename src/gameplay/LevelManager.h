#pragma once
// The level list and the level counter. The list comes from the back end's level documents (the
// built-in ones until a fetch answers), in the order of its level-order record; the counter chooses
// an entry with the difficulty offset and a wrap over the last levels. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/json/Value.h"
#include "core/utils/MonoSingleton.h"
#include "settings/LevelServer.h"

namespace SwervixServerObject {
class Level;
}
namespace ZQServer::Requests {
class InventoryItem;
class Player;
}  // namespace ZQServer::Requests

class LevelManager : public ZQCore::Utils::MonoSingleton<LevelManager>,
                     public SwervixServerObject::LevelServer::IDelegate {
 public:
  using LevelRecord = std::shared_ptr<SwervixServerObject::Level>;
  using Handler = SwervixServerObject::LevelServer::Handler;

  static constexpr int REPEAT_LAST_X_DEFAULT = 5;
  static constexpr const char* NEW_THEME_POPUP = "Prefabs/Popups/PopUpNewThemeUnlocked";
  static constexpr const char* THEME_CATEGORY = "theme";
  static constexpr const char* INVENTORY_LOCATION = "inventory";

  // Empties the list and asks for the level documents; a cached answer fills the list in the call.
  void FetchLevels();
  // A cached and a fresh reply each rebuild the whole list.
  void GetLevelsSuccess(Handler objHandler) override;
  void GetLevelsFail(const ZQCore::Json::Table& error) override;

  const std::vector<LevelRecord>& GetLevels() const { return m_levels; }
  // What a reply fills; tests set a list directly.
  void SetLevels(std::vector<LevelRecord> levels) { m_levels = std::move(levels); }
  // The stored level counter, from 0; the player sees it + 1.
  int GetCurrentLevel() const { return m_currentLevel; }
  int GetAdjustedCurrentLevel() const;

  // The list entry for a counter: offset added, then wrapped over the last RepeatLastIndexValue()
  // entries before the final one, which is never chosen. None for an empty list.
  std::optional<int> WrapLevelIndex(int index) const;
  // The in-game settings' repeat count, REPEAT_LAST_X_DEFAULT without them.
  int RepeatLastIndexValue() const;
  // None for an empty list (one warning per fetch).
  LevelRecord GetLevelDataFromIndex(int index) const;
  LevelRecord GetLevelDataForCurrentLevel() const { return GetLevelDataFromIndex(m_currentLevel); }

  void SetLevel(int levelNum);
  void Save();
  // After a won level: the skip for players who rarely fail, the counter + 1, all saved.
  void LevelComplete();
  bool AllLevelsComplete() const;

  // Unlocks at most one theme whose level requirement the next level meets.
  void TryUnlockNextTheme();
  static bool IsItemUnlocked(const std::shared_ptr<ZQServer::Requests::InventoryItem>& item);
  static bool ShowNewThemePopUp();

  int GetFellOffPercent() const { return m_fellOffPercent; }
  void SetFellOffPercent(int percent) { m_fellOffPercent = percent; }
  int GetFellOffPercentBeforeOneLastChance() const { return m_fellOffPercentBeforeOneLastChance; }
  void SetFellOffPercentBeforeOneLastChance(int percent) { m_fellOffPercentBeforeOneLastChance = percent; }

 protected:
  // Reads the counter and listens for new players.
  void Init() override;
  void OnDestroy() override;

 private:
  void OnNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player);

  // Replies reach this manager only while the server of the last fetch lives: it goes with the manager.
  std::unique_ptr<SwervixServerObject::LevelServer> m_levelServer;
  std::vector<LevelRecord> m_levels;
  int m_currentLevel = 0;
  int m_fellOffPercent = 0;
  int m_fellOffPercentBeforeOneLastChance = 0;
  mutable bool m_warnedEmpty = false;  // the empty list was reported since the last fetch
};
