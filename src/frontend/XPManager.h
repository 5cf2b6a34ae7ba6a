#pragma once
// The player's experience points and level, the level table of the remote settings, and the item a
// level-up rewards: a car or theme drawn by category chance and rarity weight among the items the
// player does not own yet. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/MonoSingleton.h"

namespace ZQServer::Requests {
class InventoryItem;
}
namespace SwervixServerObject {
class XPSystemSettings;
class XPLevelSettings;
}  // namespace SwervixServerObject

namespace OldCore::XP {

class XPManager : public ZQCore::Utils::MonoSingleton<XPManager> {
 public:
  using InventoryItem = std::shared_ptr<ZQServer::Requests::InventoryItem>;
  using Settings = SwervixServerObject::XPSystemSettings;
  using LevelSettings = std::shared_ptr<SwervixServerObject::XPLevelSettings>;

  struct CategoryCandidate {
    std::string category;
    int percentage = 0;
  };

  // The category whose running sum of percentages first reaches r + 1; empty when none does.
  static std::string PickCategory(const std::vector<CategoryCandidate>& candidates, int r);
  // The index of the first weight whose running sum reaches r; none when no sum does.
  static std::optional<size_t> PickWeighted(const std::vector<float>& weights, float r);

  void Load();
  void Save();

  // Level table lookups. None without a level table.
  LevelSettings GetSettingsForLevel(int level) const;
  LevelSettings GetSettingsForLastLevel() const;
  LevelSettings GetSettingsForCurrentLevel() const { return GetSettingsForLevel(m_level); }
  // 0 without a level table.
  int GetNextLevelXPForLevel() const;
  // False without a level table.
  bool LevelCheck(int xpValue) const;
  bool WillLevelUp(int xpToGive) const;
  int GetXPRequiredToLevelUp() const;

  void GiveXP(int xpToGive);
  bool CanGiveXP();
  bool CheckLevelUp(int xpValue);
  void CheckLevelUpSinceReturning();
  void LeftOverXP(int xpToGive);
  void SetXPToLevelCap();
  bool HasUserHitLevelCap() { return !CanGiveXP(); }
  void ResetXPAndLevelData();

  int GetXP() const { return m_xp; }
  int GetLevel() const { return m_level; }
  int GiveXPThisSession(int xp) { return m_xpAwardedThisSession += xp; }
  int GetXPAwardedThisSession() const { return m_xpAwardedThisSession; }
  void ClearXPThisSession() { m_xpAwardedThisSession = 0; }

  // The cached settings record; never null once the manager has started.
  const std::shared_ptr<Settings>& GetXPSettings() const { return m_XPSettings; }

  // Reward choice.
  InventoryItem CalculateItemToUnlock(const std::string& clientIDToNotAward, bool wasReroll);
  bool HasUnlockedThisItem(const InventoryItem& item) const;
  bool HasUnlockedThisItem(const std::string& clientID) const;
  std::string GetCategoryForUnlock(const std::string& clientIDNotToUnlock);
  std::vector<InventoryItem> GetAllInventoryItemsForReward(const std::string& category) const;
  InventoryItem GetItemToUnlockFromList(const std::vector<InventoryItem>& items) const;
  bool HasUnlockedAllItems() const;
  int NumberOfItemsLeftToUnlock() const;
  int GetPercentForCategory(const std::string& category) const;

  // Customisation and give-away queries.
  std::vector<InventoryItem> GetAllInventoryItemsForCustomisation(const std::string& category) const;
  std::string GetGiveAwayID() const;
  std::string GetRateUsGiveAwayItem() const;
  std::vector<InventoryItem> GetGiveAwayItems(const std::string& category) const;
  std::vector<InventoryItem> GetUnownedGiveAwayItems(const std::string& category) const;
  std::vector<InventoryItem> GetAvailableAndUnlockedItemsForCustomisation(const std::string& category) const;
  bool DoesUserHaveRateUsGiveAway() const { return HasUnlockedThisItem(GetRateUsGiveAwayItem()); }
  InventoryItem GetRateUsGiveAway() const;
  int GetNumOfItemsInRarityLeftToUnlock(const std::vector<std::string>& rarities) const;
  InventoryItem GetItemBasedOnRarity(const std::vector<std::string>& rarities) const;

 protected:
  void Init() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleSettingsUpdated();
  void CacheSettings();
  std::vector<InventoryItem> ItemsInRarities(const std::vector<std::string>& rarities) const;

  int m_xp = 0;
  int m_xpAwardedThisSession = 0;
  int m_level = 1;
  std::shared_ptr<Settings> m_XPSettings;
};

}  // namespace OldCore::XP
