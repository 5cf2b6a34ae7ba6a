/*
 * Remembers which item is equipped in each category and resolves client ids to their assets. Init
 * builds the id lookup, loads the stored record and then applies the game settings, which clear
 * the equipped items when the XP system is off. EquipItem and DeleteSaveData change the record in
 * memory and write all of it back at once, while the queries read only the memory. An entry joins
 * a category code to a client id, so finding the asset for a category takes two steps: the record
 * first, then the lookup.
 */
#include "frontend/InventoryItemThemeManager.h"

#include <utility>

#include "core/json/Value.h"
#include "core/savedata/JsonUtility.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "gameplay/GameBuckets.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "settings/SwervixSettingsRecords.h"

using ZQGameSettings::GameSettings::GameSettingsEvents;

namespace {

// Text that does not parse, or an m_currentTheme that is neither null nor a list, gives a warning
// and an empty record. A missing or null m_currentTheme gives the empty record silently.
ThemeSaveData Parse(const std::string& text) {
  ThemeSaveData data;
  const std::optional<ZQCore::Json::Table> fields = ZQCore::SaveData::JsonUtility::FromJson(text);
  const ZQCore::Json::Value* entries = fields ? fields->Find("m_currentTheme") : nullptr;
  const ZQCore::Json::List* list = entries ? entries->AsList() : nullptr;
  if (!fields || (entries && !entries->IsNull() && !list)) {
    Engine::Log::Warning("InventoryItemThemeManager: the saved equipped items do not read; none are equipped");
    return data;
  }
  if (!list) return data;
  for (const ZQCore::Json::Value& entry : *list) {
    // A field that does not read as text becomes an empty string; the entry itself is kept.
    const std::string* category = entry["catagory"].AsText();
    const std::string* itemID = entry["itemID"].AsText();
    data.m_currentTheme.push_back(ThemeObject{category ? *category : "", itemID ? *itemID : ""});
  }
  return data;
}

}  // namespace

ZQCore::LegacyAccess* InventoryItemThemeManager::MarketInventory() {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market)) return nullptr;
  return &ZQCore::Umbrella::Market().Deprecated();
}

void InventoryItemThemeManager::Init() {
  GameSettingsEvents::GameSettingsUpdated.Add(this, &InventoryItemThemeManager::HandleRecievedGameSettings);
  m_itemsDict.clear();
  for (const Accessor& item : m_itemsList) {
    if (item) m_itemsDict[item->clientID] = item;
  }
  m_saveData = ThemeSaveData{};
  Load();
  // Applies settings that are already present, without waiting for the next update event.
  HandleRecievedGameSettings();
}

void InventoryItemThemeManager::OnDestroy() {
  // Undoes the Add in Init, so the event keeps no pointer to a destroyed object.
  GameSettingsEvents::GameSettingsUpdated.Remove(this, &InventoryItemThemeManager::HandleRecievedGameSettings);
  MonoSingleton::OnDestroy();
}

void InventoryItemThemeManager::HandleRecievedGameSettings() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  // Missing settings or a missing XP block leave the save alone; only an explicit off clears it.
  if (!settings || !settings->xpSystemSettings) return;
  if (!settings->xpSystemSettings->xpSystemOn) DeleteSaveData();
}

void InventoryItemThemeManager::DeleteSaveData() {
  m_saveData.m_currentTheme.clear();
  Save();
}

void InventoryItemThemeManager::Load() {
  const std::string text = ZQCore::Umbrella::Core().GetString(BucketThemeManager::THEME_SAVE_DATA, "");
  // Empty text, the default when nothing is stored, gives an empty record without going through
  // Parse and its warning.
  m_saveData = text.empty() ? ThemeSaveData{} : Parse(text);
}

void InventoryItemThemeManager::Save() {
  ZQCore::Json::List entries;
  for (const ThemeObject& entry : m_saveData.m_currentTheme) {
    // The keys must match the ones Parse looks up, odd spelling included, or saved items would not
    // read back.
    entries.emplace_back(ZQCore::Json::Table{{"catagory", entry.catagory}, {"itemID", entry.itemID}});
  }
  const ZQCore::Json::Table fields{{"m_currentTheme", ZQCore::Json::Value(std::move(entries))}};
  // If the record cannot be turned into text, "{}" is stored, which Parse reads as nothing
  // equipped, without a warning.
  ZQCore::Umbrella::Core().SetString(BucketThemeManager::THEME_SAVE_DATA,
                                     ZQCore::SaveData::JsonUtility::ToJson(fields).value_or("{}"));
}

InventoryItemThemeManager::Accessor InventoryItemThemeManager::GetItemInformation(const InventoryItem& item) const {
  return item ? GetItemInformation(item->clientID) : nullptr;
}

InventoryItemThemeManager::Accessor InventoryItemThemeManager::GetItemInformation(const std::string& clientID) const {
  const auto found = m_itemsDict.find(clientID);
  if (found != m_itemsDict.end()) return found->second;
  // Before Init the dictionary is empty; the list is the truth.
  if (m_itemsDict.empty()) {
    for (const Accessor& item : m_itemsList) {
      if (item && item->clientID == clientID) return item;
    }
  }
  return nullptr;
}

std::vector<InventoryItemThemeManager::Accessor> InventoryItemThemeManager::GetAllAccessorsOfCategory(
    const std::string& category) const {
  std::vector<Accessor> found;
  for (const Accessor& item : m_itemsList) {
    if (item && item->category == category) found.push_back(item);
  }
  return found;
}

InventoryItemThemeManager::Accessor InventoryItemThemeManager::GetDefaultAccessorsOfCategory(
    const std::string& category) const {
  for (const Accessor& item : m_itemsList) {
    if (item && item->category == category && item->isDefault) return item;
  }
  return nullptr;
}

// Matches the client id under any category; the overload below also requires the category.
bool InventoryItemThemeManager::IsItemEquipped(const InventoryItem& item) const {
  if (!item) return false;
  for (const ThemeObject& entry : m_saveData.m_currentTheme) {
    if (entry.itemID == item->clientID) return true;
  }
  return false;
}

bool InventoryItemThemeManager::IsItemEquipped(const InventoryItem& item, const std::string& catagory) const {
  if (!item) return false;
  for (const ThemeObject& entry : m_saveData.m_currentTheme) {
    if (entry.catagory == catagory && entry.itemID == item->clientID) return true;
  }
  return false;
}

// Turning the category id into a code takes a registered market, so without one the answer is
// false even if an entry exists.
bool InventoryItemThemeManager::IsDataForCategory(const InventoryItem& item) const {
  if (!item || m_saveData.m_currentTheme.empty()) return false;
  ZQCore::LegacyAccess* inventory = MarketInventory();
  return inventory && DoesCatagoryExist(inventory->GetInventoryCategoryCode(item->categoryID));
}

bool InventoryItemThemeManager::DoesCatagoryExist(const std::string& catagory) const {
  for (const ThemeObject& entry : m_saveData.m_currentTheme) {
    if (entry.catagory == catagory) return true;
  }
  return false;
}

InventoryItemThemeManager::Accessor InventoryItemThemeManager::GetCurrentlyEquippeditemFromCatagory(
    const std::string& categoryCode) const {
  Engine::Log::Info("Category Code is :" + categoryCode);
  Accessor found;
  if (m_saveData.m_currentTheme.empty()) {
    Engine::Log::Info("Current theme is null");
  } else {
    for (const ThemeObject& entry : m_saveData.m_currentTheme) {
      Engine::Log::Info(entry.catagory);
      // There is no break, so the last match decides even when it has no asset. With ("car", "a")
      // followed by ("car", "b") and no asset for b, found ends as null and the default car is
      // returned, not a.
      if (entry.catagory == categoryCode) found = GetItemInformation(entry.itemID);
    }
  }
  return found ? found : GetDefaultAccessorsOfCategory(categoryCode);
}

void InventoryItemThemeManager::EquipItem(const InventoryItem& item, std::string category) {
  if (!item) {
    Engine::Log::Warning("InventoryItemThemeManager: no item to equip" +
                         (category.empty() ? std::string() : " in category " + category));
    return;
  }
  if (category.empty()) {
    ZQCore::LegacyAccess* inventory = MarketInventory();
    if (inventory) category = inventory->GetInventoryCategoryCode(item->categoryID);
  }
  bool matched = false;
  // All entries of the category are rewritten, so duplicates from a loaded save end up naming the
  // same item. With ("car", "a") and ("theme", "x"), equipping b as a car gives ("car", "b") and
  // leaves the theme; a category without an entry gets a new one.
  for (ThemeObject& entry : m_saveData.m_currentTheme) {
    if (entry.catagory == category) {
      entry.itemID = item->clientID;
      matched = true;
    }
  }
  if (!matched) m_saveData.m_currentTheme.push_back(CreateNewTheme(category, item->clientID));
  Save();
}
