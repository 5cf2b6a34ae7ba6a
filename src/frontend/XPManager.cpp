#include "frontend/XPManager.h"

#include <algorithm>

#include "core/events/XPSystemEvents.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Random.h"
#include "frontend/InventoryItemThemeManager.h"
#include "gameplay/GameBuckets.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "settings/SwervixSettingsRecords.h"

namespace OldCore::XP {

using Core::Events::XPSystemEvents;
using ZQGameSettings::GameSettings::GameSettingsEvents;

namespace {

ZQCore::LegacyAccess* Inventory() { return InventoryItemThemeManager::MarketInventory(); }

bool Contains(const SwervixServerObject::Array<std::string>& list, const std::string& value) {
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

}  // namespace

std::string XPManager::PickCategory(const std::vector<CategoryCandidate>& candidates, int r) {
  int sum = 0;
  for (const CategoryCandidate& candidate : candidates) {
    sum += candidate.percentage;
    if (sum >= r + 1) return candidate.category;
  }
  return "";
}

std::optional<size_t> XPManager::PickWeighted(const std::vector<float>& weights, float r) {
  float sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum >= r) return i;
  }
  return std::nullopt;
}

void XPManager::Init() {
  CacheSettings();
  Load();
  Save();
}

void XPManager::Start() { GameSettingsEvents::GameSettingsUpdated.Add(this, &XPManager::HandleSettingsUpdated); }

void XPManager::OnDestroy() {
  GameSettingsEvents::GameSettingsUpdated.Remove(this, &XPManager::HandleSettingsUpdated);
  MonoSingleton::OnDestroy();
}

void XPManager::HandleSettingsUpdated() { CacheSettings(); }

void XPManager::CacheSettings() {
  auto document = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (document && document->xpSystemSettings) {
    m_XPSettings = document->xpSystemSettings;
  } else if (!m_XPSettings) {
    // The default document's record: no level table.
    m_XPSettings = std::make_shared<Settings>();
  }
}

void XPManager::Load() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_xp = core.GetInt(BucketXP::EXPERIENCE, 0);
  m_level = core.GetInt(BucketXP::LEVEL, 1);
}

void XPManager::Save() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetInt(BucketXP::EXPERIENCE, m_xp);
  core.SetInt(BucketXP::LEVEL, m_level);
}

XPManager::LevelSettings XPManager::GetSettingsForLevel(int level) const {
  if (!m_XPSettings || !m_XPSettings->xpLevelSettings) return nullptr;
  LevelSettings found;
  for (const LevelSettings& entry : *m_XPSettings->xpLevelSettings)
    if (entry && entry->levelNumber <= level) found = entry;
  return found ? found : GetSettingsForLastLevel();
}

XPManager::LevelSettings XPManager::GetSettingsForLastLevel() const {
  if (!m_XPSettings || !m_XPSettings->xpLevelSettings || m_XPSettings->xpLevelSettings->empty()) return nullptr;
  return m_XPSettings->xpLevelSettings->back();
}

int XPManager::GetNextLevelXPForLevel() const {
  const LevelSettings next = GetSettingsForLevel(m_level + 1);
  return next ? next->xpToComplete : 0;
}

bool XPManager::LevelCheck(int xpValue) const {
  const LevelSettings next = GetSettingsForLevel(m_level + 1);
  return next && xpValue >= next->xpToComplete;
}

bool XPManager::WillLevelUp(int xpToGive) const {
  const LevelSettings next = GetSettingsForLevel(m_level + 1);
  return next && m_xp + xpToGive >= next->xpToComplete;
}

int XPManager::GetXPRequiredToLevelUp() const {
  const LevelSettings next = GetSettingsForLevel(m_level + 1);
  return next ? next->xpToComplete - m_xp : 0;
}

void XPManager::GiveXP(int xpToGive) {
  if (!CanGiveXP()) return;
  m_xp += xpToGive;
  XPSystemEvents::SendXPEarnedEvent(m_xp);
  Save();
}

bool XPManager::CanGiveXP() {
  if (m_XPSettings && m_XPSettings->giveXpForever) return true;
  return !HasUnlockedAllItems();
}

bool XPManager::CheckLevelUp(int xpValue) {
  if (!LevelCheck(xpValue)) return false;
  m_xp = 0;
  m_level += 1;
  Save();
  XPSystemEvents::SendLevelUpEvent();
  return true;
}

void XPManager::CheckLevelUpSinceReturning() {
  if (CanGiveXP()) CheckLevelUp(m_xp);
}

void XPManager::LeftOverXP(int xpToGive) {
  m_xp += xpToGive;
  Save();
}

void XPManager::SetXPToLevelCap() {
  const LevelSettings current = GetSettingsForLevel(m_level);
  if (!current) return;
  m_xp = current->xpToComplete;
  Save();
}

void XPManager::ResetXPAndLevelData() {
  m_xp = 0;
  m_level = 0;
  Save();
}

bool XPManager::HasUnlockedThisItem(const InventoryItem& item) const {
  if (!item) return false;
  InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance();
  const InventoryItemThemeManager::Accessor info = themes ? themes->GetItemInformation(item) : nullptr;
  if (!info) return false;
  if (info->isDefault) return true;
  ZQCore::LegacyAccess* inventory = Inventory();
  return inventory && inventory->PlayerOwnsInventoryItem(item);
}

bool XPManager::HasUnlockedThisItem(const std::string& clientID) const {
  if (clientID.empty()) return false;
  ZQCore::LegacyAccess* inventory = Inventory();
  return inventory && HasUnlockedThisItem(inventory->GetInventoryItemWithClientID(clientID));
}

std::vector<XPManager::InventoryItem> XPManager::GetAllInventoryItemsForReward(const std::string& category) const {
  std::vector<InventoryItem> pool;
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!inventory) return pool;
  for (InventoryItem& item : inventory->GetInventoryItemsByCategory(category)) {
    if (!item) continue;
    const auto group = inventory->GetInventoryItemGroupWithGroupID(item->groupId);
    if (!group || !m_XPSettings || !Contains(m_XPSettings->groupIDsToExcludeFromRewardSequence, group->objectID))
      pool.push_back(std::move(item));
  }
  return pool;
}

bool XPManager::HasUnlockedAllItems() const {
  if (!m_XPSettings || !m_XPSettings->xpLevelSettings) return true;
  for (const LevelSettings& level : *m_XPSettings->xpLevelSettings) {
    if (!level || !level->categoryChance) continue;
    for (const auto& chance : *level->categoryChance) {
      if (!chance) continue;
      for (const InventoryItem& item : GetAllInventoryItemsForReward(chance->category))
        if (!HasUnlockedThisItem(item)) return false;
    }
  }
  return true;
}

int XPManager::GetPercentForCategory(const std::string& category) const {
  const LevelSettings current = GetSettingsForCurrentLevel();
  if (!current || !current->categoryChance) return 0;
  for (const auto& chance : *current->categoryChance)
    if (chance && chance->category == category) return chance->percentage;
  return 0;
}

std::string XPManager::GetCategoryForUnlock(const std::string& clientIDNotToUnlock) {
  const LevelSettings current = GetSettingsForCurrentLevel();
  if (!current || !current->categoryChance) return "";
  std::vector<CategoryCandidate> candidates;
  for (const auto& chance : *current->categoryChance) {
    if (!chance) continue;
    const bool listed = std::any_of(candidates.begin(), candidates.end(),
                                    [&](const CategoryCandidate& c) { return c.category == chance->category; });
    if (listed) continue;
    for (const InventoryItem& item : GetAllInventoryItemsForReward(chance->category)) {
      if (!HasUnlockedThisItem(item) && item->clientID != clientIDNotToUnlock) {
        candidates.push_back({chance->category, GetPercentForCategory(chance->category)});
        break;
      }
    }
  }
  if (candidates.empty()) return "";
  int total = 0;
  for (const CategoryCandidate& candidate : candidates) total += candidate.percentage;
  const int r = total > 0 ? Engine::Random::Range(0, total) : 0;
  return PickCategory(candidates, r);
}

XPManager::InventoryItem XPManager::GetItemToUnlockFromList(const std::vector<InventoryItem>& items) const {
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!inventory) return nullptr;
  std::vector<InventoryItem> kept;
  std::vector<float> weights;
  float total = 0;
  for (const InventoryItem& item : items) {
    if (!item || HasUnlockedThisItem(item)) continue;
    const auto rarity = inventory->GetInventoryItemRarietyWithClientID(item->clientID);
    if (!rarity) return nullptr;
    total += rarity->weight;
    kept.push_back(item);
    weights.push_back(rarity->weight);
  }
  if (kept.empty()) return nullptr;
  const std::optional<size_t> picked = PickWeighted(weights, Engine::Random::Range(0.0f, total));
  if (!picked) return nullptr;
  return inventory->GetInventoryItemWithClientID(kept[*picked]->clientID);
}

XPManager::InventoryItem XPManager::CalculateItemToUnlock(const std::string& clientIDToNotAward, bool wasReroll) {
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!wasReroll && m_XPSettings && m_XPSettings->xpLevelSettings && inventory) {
    const LevelSettings current = GetSettingsForCurrentLevel();
    if (current && !current->unlockClientIDOverride.empty()) {
      InventoryItem item = inventory->GetInventoryItemWithClientID(current->unlockClientIDOverride);
      if (item && !HasUnlockedThisItem(item)) return item;
    }
  }
  const std::string category = GetCategoryForUnlock(clientIDToNotAward);
  if (category.empty()) return nullptr;
  std::vector<InventoryItem> pool = GetAllInventoryItemsForReward(category);
  InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance();
  std::erase_if(pool, [&](const InventoryItem& item) {
    if (item->clientID == clientIDToNotAward) return true;
    const auto info = themes ? themes->GetItemInformation(item) : nullptr;
    return info && info->isDefault;
  });
  return GetItemToUnlockFromList(pool);
}

int XPManager::NumberOfItemsLeftToUnlock() const {
  const LevelSettings current = GetSettingsForCurrentLevel();
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!current || !current->categoryChance || !inventory) return 0;
  InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance();
  int count = 0;
  for (const auto& chance : *current->categoryChance) {
    if (!chance) continue;
    for (const InventoryItem& item : GetAllInventoryItemsForReward(chance->category)) {
      const auto info = themes ? themes->GetItemInformation(item) : nullptr;
      if (inventory->GetPlayerInventoryQuantityOfInventoryItem(item) <= 0 && !(info && info->isDefault)) ++count;
    }
  }
  return count;
}

std::vector<XPManager::InventoryItem> XPManager::GetAllInventoryItemsForCustomisation(
    const std::string& category) const {
  std::vector<InventoryItem> items;
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!inventory) return items;
  for (InventoryItem& item : inventory->GetInventoryItemsByCategory(category)) {
    if (!item) continue;
    const auto group = inventory->GetInventoryItemGroupWithGroupID(item->groupId);
    if (!group || !m_XPSettings ||
        !Contains(m_XPSettings->groupIDsToExcludeFromCustomisationScreen, group->objectID))
      items.push_back(std::move(item));
  }
  return items;
}

std::string XPManager::GetGiveAwayID() const {
  return m_XPSettings && m_XPSettings->xpGiveAways ? m_XPSettings->xpGiveAways->giveAwayID : "";
}

std::string XPManager::GetRateUsGiveAwayItem() const {
  return m_XPSettings && m_XPSettings->xpGiveAways ? m_XPSettings->xpGiveAways->rateUs : "";
}

std::vector<XPManager::InventoryItem> XPManager::GetGiveAwayItems(const std::string& category) const {
  std::vector<InventoryItem> items;
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!inventory) return items;
  const std::string giveAwayID = GetGiveAwayID();
  for (InventoryItem& item : inventory->GetInventoryItemsByCategory(category)) {
    if (!item) continue;
    const auto group = inventory->GetInventoryItemGroupWithGroupID(item->groupId);
    if (group && group->objectID == giveAwayID) items.push_back(std::move(item));
  }
  return items;
}

std::vector<XPManager::InventoryItem> XPManager::GetUnownedGiveAwayItems(const std::string& category) const {
  std::vector<InventoryItem> items = GetGiveAwayItems(category);
  std::erase_if(items, [this](const InventoryItem& item) { return HasUnlockedThisItem(item); });
  return items;
}

std::vector<XPManager::InventoryItem> XPManager::GetAvailableAndUnlockedItemsForCustomisation(
    const std::string& category) const {
  std::vector<InventoryItem> items = GetAllInventoryItemsForCustomisation(category);
  for (InventoryItem& item : GetGiveAwayItems(category)) {
    if (HasUnlockedThisItem(item) && std::find(items.begin(), items.end(), item) == items.end())
      items.push_back(std::move(item));
  }
  return items;
}

XPManager::InventoryItem XPManager::GetRateUsGiveAway() const {
  ZQCore::LegacyAccess* inventory = Inventory();
  return inventory ? inventory->GetInventoryItemWithClientID(GetRateUsGiveAwayItem()) : nullptr;
}

std::vector<XPManager::InventoryItem> XPManager::ItemsInRarities(const std::vector<std::string>& rarities) const {
  std::vector<InventoryItem> items;
  ZQCore::LegacyAccess* inventory = Inventory();
  if (!inventory) return items;
  const std::string rateUs = GetRateUsGiveAwayItem();
  for (const std::string& rarity : rarities) {
    for (InventoryItem& item : inventory->GetInventoryItemsByRarity(rarity)) {
      if (item && !HasUnlockedThisItem(item) && item->clientID != rateUs) items.push_back(std::move(item));
    }
  }
  return items;
}

int XPManager::GetNumOfItemsInRarityLeftToUnlock(const std::vector<std::string>& rarities) const {
  return static_cast<int>(ItemsInRarities(rarities).size());
}

XPManager::InventoryItem XPManager::GetItemBasedOnRarity(const std::vector<std::string>& rarities) const {
  return GetItemToUnlockFromList(ItemsInRarities(rarities));
}

}  // namespace OldCore::XP
