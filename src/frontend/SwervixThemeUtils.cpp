/*
 * Keeps the saved list of available themes, equips themes and the default car through
 * InventoryItemThemeManager, and works out which cars to offer at which level. Init loads the
 * list, fills in defaults, trims it to the settings and equips a first theme; a step whose
 * inventory item is not known yet is marked as waiting and tried again when items are fetched. The
 * list says which themes may be used, while the manager holds the one equipped now, and the two
 * are changed in separate steps. Settings are read afresh on each call, with fallbacks where they
 * are missing.
 */
#include "frontend/SwervixThemeUtils.h"

#include <algorithm>
#include <utility>

#include "core/events/OldUIEvents.h"
#include "core/json/Value.h"
#include "core/savedata/JsonUtility.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"
#include "engine/Log.h"
#include "frontend/InventoryItemThemeManager.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/LevelManager.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

using ZQServer::Requests::ProductExtensions;

namespace {

constexpr int DEFAULT_AUTO_THEME_EVERY_X_LEVELS = 5;

// Null while there is no settings document or no customise record; the readers below then use
// their own fallback, such as multi-theme off.
std::shared_ptr<SwervixServerObject::CustomiseScreenGameSettings> CustomiseSettings() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->customiseScreenGameSettings : nullptr;
}

InventoryItemThemeManager* ThemeManager() { return InventoryItemThemeManager::Instance(); }

void Warn(const std::string& what) { Engine::Log::Warning("SwervixThemeUtils: " + what); }

// A product without extra data counts as requirement 0. The value -1 is treated apart:
// FilterOutCarProducts keeps such a car, and IsSpecialStage passes over it.
int32_t LevelUnlockRequirement(const ZQServer::Requests::Product& product) {
  return product.extraData ? product.extraData->levelUnlockRequirement : 0;
}

}  // namespace

void SwervixThemeUtils::Init() {
  // Reset first, so that absent or unreadable saved data leaves the list as it starts out;
  // SetDefaults adds the default theme when it finds the list empty.
  m_saveData = SavaData{};
  Load();
  SetDefaults();
  CheckGameSettings();
  Save();
  EquipInitTheme(0);
  // The event matters just while something waits for its inventory item; OnInventoryItemsFetched
  // unsubscribes when the last wait ends.
  if (m_themeGrantWaiting || m_carGrantWaiting || m_initThemeWaiting) {
    ZQMarket::MarketEvents::InventoryItemsFetched.Add(this, &SwervixThemeUtils::OnInventoryItemsFetched);
  }
}

void SwervixThemeUtils::OnDestroy() {
  // A wait may still be open at this point, and the event must not call into a destroyed object.
  ZQMarket::MarketEvents::InventoryItemsFetched.Remove(this, &SwervixThemeUtils::OnInventoryItemsFetched);
  MonoSingleton::OnDestroy();
}

void SwervixThemeUtils::Load() {
  const std::string text = ZQCore::Umbrella::Core().GetString(BucketSwervixTheme::AVAILABLE_THEMES, "");
  if (text.empty()) return;
  const std::optional<ZQCore::Json::Table> fields = ZQCore::SaveData::JsonUtility::FromJson(text);
  if (!fields) {
    Warn("the saved available themes do not read; none are kept");
    return;
  }
  // A field that is present but not a list empties the ids, and entries that are not text are
  // passed over.
  if (const ZQCore::Json::Value* ids = fields->Find("clientIDs")) {
    m_saveData.clientIDs.clear();
    if (const ZQCore::Json::List* list = ids->AsList()) {
      for (const ZQCore::Json::Value& id : *list) {
        if (const std::string* text = id.AsText()) m_saveData.clientIDs.push_back(*text);
      }
    }
  }
  if (const ZQCore::Json::Value* index = fields->Find("themeIndex")) {
    const std::optional<int64_t> value = index->AsInteger();
    // A number outside the 32-bit range becomes 0 and is not cut down to some unrelated index.
    m_saveData.themeIndex = value && *value >= INT32_MIN && *value <= INT32_MAX ? static_cast<int32_t>(*value) : 0;
  }
}

void SwervixThemeUtils::Save() {
  ZQCore::Json::List ids;
  for (const std::string& id : m_saveData.clientIDs) ids.emplace_back(id);
  const ZQCore::Json::Table fields{{"clientIDs", ZQCore::Json::Value(std::move(ids))},
                                   {"themeIndex", m_saveData.themeIndex}};
  // If the fields cannot be written as JSON, an empty object is stored; Load finds neither field
  // in it and keeps its starting values.
  ZQCore::Umbrella::Core().SetString(BucketSwervixTheme::AVAILABLE_THEMES,
                                     ZQCore::SaveData::JsonUtility::ToJson(fields).value_or("{}"));
}

void SwervixThemeUtils::SetDefaults() {
  // The default id enters the list at once, while its grant may have to wait for the inventory.
  if (m_saveData.clientIDs.empty()) {
    SetItemEquip(std::string(DEFAULT_THEME_ID_CLIENT_ID));
    GrantDefaultTheme();
  }
  InventoryItemThemeManager* manager = ThemeManager();
  if (manager && !manager->DoesCatagoryExist(CAR_CATEGORY_ID)) EquipAndGrantDefaultCar();
}

void SwervixThemeUtils::GrantDefaultTheme() {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  const auto item = inventory ? inventory->GetInventoryItemWithClientID(DEFAULT_THEME_ID_CLIENT_ID) : nullptr;
  // The flag follows the outcome of each try: set while the item is unknown, cleared as soon as it
  // is found.
  m_themeGrantWaiting = !item;
  if (item) Grant(*inventory, item, THEME_CATEGORY_ID);
}

// The theme manager must exist, since it is dereferenced here; both callers test for it first.
void SwervixThemeUtils::EquipAndGrantDefaultCar() {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  const auto item = inventory ? inventory->GetInventoryItemWithClientID(DEFAULT_CAR_CLIENT_ID) : nullptr;
  m_carGrantWaiting = !item;
  if (!item) return;
  ThemeManager()->EquipItem(item, CAR_CATEGORY_ID);
  Grant(*inventory, item, CAR_CATEGORY_ID);
}

// An item already held is not granted again: a start that finds no equipped car (the experience
// system switched off forgets it) would otherwise add one more each time.
void SwervixThemeUtils::Grant(ZQCore::LegacyAccess& inventory, const InventoryItem& item, const char* category) {
  if (inventory.PlayerOwnsInventoryItem(item)) return;
  inventory.DoInventoryTransaction(item, 1);
  // Reached just for a grant made now, so items the player already held are not recorded.
  m_granted.push_back(std::string(category) + " " + item->clientID);
}

// Tries again only what still waits. Each try sets its own flag anew, so a fetch that still lacks
// an item keeps the subscription for the next one.
void SwervixThemeUtils::OnInventoryItemsFetched() {
  if (m_themeGrantWaiting) GrantDefaultTheme();
  InventoryItemThemeManager* manager = ThemeManager();
  if (m_carGrantWaiting && manager) {
    if (manager->DoesCatagoryExist(CAR_CATEGORY_ID)) {
      m_carGrantWaiting = false;  // equipped meanwhile: the player chose a car
    } else {
      EquipAndGrantDefaultCar();
    }
  }
  if (m_initThemeWaiting) EquipInitTheme(0);
  if (!m_themeGrantWaiting && !m_carGrantWaiting && !m_initThemeWaiting) {
    ZQMarket::MarketEvents::InventoryItemsFetched.Remove(this, &SwervixThemeUtils::OnInventoryItemsFetched);
  }
}

void SwervixThemeUtils::CheckGameSettings() {
  // With multi-theme off the first id alone survives: a saved list of three themes is cut to its
  // first.
  if (m_saveData.clientIDs.size() > 1 && !IsMultiThemeOn()) m_saveData.clientIDs.resize(1);
}

// Acts only while no theme is equipped, so an earlier choice stands. The flag is cleared first and
// set again just when the theme is available but its inventory item is not; an index outside the
// list is warned about and not tried again.
void SwervixThemeUtils::EquipInitTheme(int equipIndex) {
  m_initThemeWaiting = false;
  InventoryItemThemeManager* manager = ThemeManager();
  if (!manager || manager->DoesCatagoryExist(THEME_CATEGORY_ID)) return;
  const std::vector<Accessor> themes = GetAllAvailableThemes();
  if (equipIndex < 0 || equipIndex >= static_cast<int>(themes.size())) {
    Warn("no available theme " + std::to_string(equipIndex) + " to equip");
    return;
  }
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  const auto item = inventory ? inventory->GetInventoryItemWithClientID(themes[equipIndex]->clientID) : nullptr;
  m_initThemeWaiting = !item;
  if (item) manager->EquipItem(item, THEME_CATEGORY_ID);
}

bool SwervixThemeUtils::IsMultiThemeOn() const {
  const auto settings = CustomiseSettings();
  return settings && settings->isMultiThemeEnabled;
}

bool SwervixThemeUtils::ShouldAutoEquipThemes() const {
  const auto settings = CustomiseSettings();
  return settings && settings->autoEquipThemes;
}

bool SwervixThemeUtils::IsAutoUnlockCars() const {
  const auto settings = CustomiseSettings();
  return settings && settings->carsUnlockedByProgress;
}

// A missing list, or an index outside it, gives the default theme, so callers need no check of
// their own.
std::string SwervixThemeUtils::GetThemeClientID(int index) const {
  const auto settings = CustomiseSettings();
  if (!settings || !settings->autoEquipThemeList) return DEFAULT_THEME_ID_CLIENT_ID;
  const std::vector<std::string>& list = *settings->autoEquipThemeList;
  if (index < 0 || index >= static_cast<int>(list.size())) return DEFAULT_THEME_ID_CLIENT_ID;
  return list[index];
}

int SwervixThemeUtils::GetAutoThemeListLength() const {
  const auto settings = CustomiseSettings();
  return settings && settings->autoEquipThemeList ? static_cast<int>(settings->autoEquipThemeList->size()) : 0;
}

// The interval from the settings counts only together with a theme list; without one the answer is
// 5, whatever number the record holds.
int SwervixThemeUtils::GetAutoThemeEveryXLevels() const {
  const auto settings = CustomiseSettings();
  return settings && settings->autoEquipThemeList ? settings->autoThemeEveryXLevels : DEFAULT_AUTO_THEME_EVERY_X_LEVELS;
}

std::vector<SwervixThemeUtils::Accessor> SwervixThemeUtils::GetAllAvailableThemes() const {
  std::vector<Accessor> themes;
  InventoryItemThemeManager* manager = ThemeManager();
  if (!manager) return themes;
  // Ids whose asset the manager does not know are left out, so the result can be shorter than the
  // saved list; callers test their index against the size of the result.
  for (const std::string& id : m_saveData.clientIDs) {
    if (Accessor asset = manager->GetItemInformation(id)) themes.push_back(std::move(asset));
  }
  return themes;
}

// Looks in the saved list and not at the theme equipped in the manager, so with multi-theme on
// several themes can answer true together.
bool SwervixThemeUtils::IsItemEquipped(const Accessor& data) const {
  return data && std::find(m_saveData.clientIDs.begin(), m_saveData.clientIDs.end(), data->clientID) !=
                     m_saveData.clientIDs.end();
}

// Unlocked here means that the player owns the inventory item with this client id; an item the
// inventory does not know counts as locked.
bool SwervixThemeUtils::IsItemUnlocked(const Accessor& item) const {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  if (!item || !inventory) return false;
  const auto owned = inventory->GetInventoryItemWithClientID(item->clientID);
  return owned && inventory->PlayerOwnsInventoryItem(owned);
}

std::shared_ptr<ThemeScriptableAccessor> SwervixThemeUtils::GetCurrentlyEquippedTheme() const {
  InventoryItemThemeManager* manager = ThemeManager();
  if (!manager) return nullptr;
  // The cast also gives null when the equipped accessor is of another kind.
  return std::dynamic_pointer_cast<ThemeScriptableAccessor>(
      manager->GetCurrentlyEquippeditemFromCatagory(THEME_CATEGORY_ID));
}

std::shared_ptr<CarScriptableAccessor> SwervixThemeUtils::GetCurrentlyEquippedCar() const {
  InventoryItemThemeManager* manager = ThemeManager();
  if (!manager) return nullptr;
  return std::dynamic_pointer_cast<CarScriptableAccessor>(manager->GetCurrentlyEquippeditemFromCatagory(CAR_CATEGORY_ID));
}

// With no theme equipped the accessor is null, and the answer is false.
bool SwervixThemeUtils::IsCurrentlyEquippedThemeUnlocked() const { return IsItemUnlocked(GetCurrentlyEquippedTheme()); }

bool SwervixThemeUtils::IsCurrentlyEquippedCarUnlocked() const { return IsItemUnlocked(GetCurrentlyEquippedCar()); }

void SwervixThemeUtils::SetItemEquip(const Accessor& data) {
  if (!data) {
    Warn("no theme asset to make available");
    return;
  }
  if (IsMultiThemeOn()) {
    // A second copy could only be taken out by unequipping it twice.
    if (!IsItemEquipped(data)) m_saveData.clientIDs.push_back(data->clientID);
    EquipTheme(data->clientID);
  } else {
    // The list now holds this id alone, so index 0 names it.
    m_saveData.clientIDs.assign(1, data->clientID);
    EquipTheme(0);
  }
  Save();
}

// Changes and saves the list alone: nothing is equipped and no event is sent, which lets
// SetDefaults call it before the inventory is known. With multi-theme off the id replaces the
// whole list; with it on, an id already held is not added twice.
void SwervixThemeUtils::SetItemEquip(const std::string& clientID) {
  if (!IsMultiThemeOn()) {
    m_saveData.clientIDs.clear();
  } else if (std::find(m_saveData.clientIDs.begin(), m_saveData.clientIDs.end(), clientID) !=
             m_saveData.clientIDs.end()) {
    Save();
    return;
  }
  m_saveData.clientIDs.push_back(clientID);
  Save();
}

void SwervixThemeUtils::EquipTheme(int equipIndex) {
  const std::vector<Accessor> themes = GetAllAvailableThemes();
  if (equipIndex < 0 || equipIndex >= static_cast<int>(themes.size())) {
    Warn("no available theme " + std::to_string(equipIndex) + " to equip");
    return;
  }
  const Accessor& theme = themes[equipIndex];
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  const auto item = inventory ? inventory->GetInventoryItemWithClientID(theme->clientID) : nullptr;
  if (!item) {
    Warn("no inventory item for theme " + theme->clientID);
    return;
  }
  // Without a manager the list of themes is empty and the index test above returns, so there is
  // one here.
  ThemeManager()->EquipItem(item, THEME_CATEGORY_ID);
  OldCore::UIEvents::SendItemEquipped(theme.get());
}

// Finds the item in two steps, from client id to rarity and from the rarity's code to the item.
// The event carries what the manager reports after equipping, not the id that was asked for.
void SwervixThemeUtils::EquipTheme(const std::string& clientID) {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  InventoryItemThemeManager* manager = ThemeManager();
  const auto rarity = inventory ? inventory->GetInventoryItemRarietyWithClientID(clientID) : nullptr;
  const auto item = rarity ? inventory->GetInventoryItemWithCode(rarity->code) : nullptr;
  if (!item || !manager) {
    Warn(std::string(rarity ? "no inventory item" : "no rarity") + " for theme " + clientID);
    return;
  }
  manager->EquipItem(item, THEME_CATEGORY_ID);
  const Accessor equipped = manager->GetCurrentlyEquippeditemFromCatagory(THEME_CATEGORY_ID);
  OldCore::UIEvents::SendItemEquipped(equipped.get());
}

bool SwervixThemeUtils::TryUnequipItem(const Accessor& data) {
  if (!data) {
    Warn("no theme asset to unequip");
    return false;
  }
  bool result = false;
  // The last theme is never taken out: with a single id the list stays as it is and the answer is
  // false.
  if (m_saveData.clientIDs.size() > 1) {
    const auto found = std::find(m_saveData.clientIDs.begin(), m_saveData.clientIDs.end(), data->clientID);
    if (found != m_saveData.clientIDs.end()) m_saveData.clientIDs.erase(found);
    result = true;
  }
  // A removal can leave the index past the end. With three ids and index 2, taking one out leaves
  // two, so the index returns to 0 before it is used.
  CapThemeIndex();
  EquipTheme(m_saveData.themeIndex);
  if (result) OldCore::UIEvents::SendItemUnEquipped(data.get());
  Save();
  return result;
}

// An index out of range goes to 0 and not to the last id. This makes LevelComplete go round: with
// three ids the index runs 0, 1, 2, 0.
void SwervixThemeUtils::CapThemeIndex() {
  if (m_saveData.themeIndex < 0 || m_saveData.themeIndex >= static_cast<int32_t>(m_saveData.clientIDs.size())) {
    m_saveData.themeIndex = 0;
  }
}

void SwervixThemeUtils::LevelComplete() {
  if (!IsMultiThemeOn()) return;
  m_saveData.themeIndex += 1;
  CapThemeIndex();
  EquipTheme(m_saveData.themeIndex);
}

void SwervixThemeUtils::TryEquipNextAutoTheme() {
  if (!ShouldAutoEquipThemes()) return;
  const int every = GetAutoThemeEveryXLevels();
  LevelManager* levels = LevelManager::Instance();
  // Lets through multiples of the interval: with 5, levels 5, 10 and 15. The interval is tested
  // first, as a remainder by 0 would be undefined.
  if (every <= 0 || !levels || levels->GetCurrentLevel() % every != 0) return;
  const int length = GetAutoThemeListLength();
  int index = ZQCore::Umbrella::Core().GetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, 0);
  if (index < 0 || index >= length) index = 0;  // the list shrank since
  const std::string clientID = GetThemeClientID(index);
  InventoryItemThemeManager* manager = ThemeManager();
  const Accessor asset = manager ? manager->GetItemInformation(clientID) : nullptr;
  if (!asset) Warn("no asset for the automatic theme " + clientID);
  SetItemEquip(asset);
  // Goes back to 0 after the last entry, so three themes give 0, 1, 2, 0; with an empty list it
  // stays 0. The index moves on even when the asset was missing, so one unknown theme does not
  // hold up the rest.
  ZQCore::Umbrella::Core().SetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, index + 1 > length - 1 ? 0 : index + 1);
}

std::vector<SwervixThemeUtils::Product> SwervixThemeUtils::GetCarsToDisplay(bool filter) const {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  if (!inventory) return {};
  std::vector<Product> cars = inventory->GetAllShopProducts(CAR_CATEGORY_ID, false);
  if (filter) FilterOutCarProducts(cars);
  return cars;
}

// Filters only while cars are unlocked by progress. A car goes when it costs at least 1, is not
// owned and its requirement is not -1; failing any one of these it stays, and so does a null
// entry. Without a registered market no car counts as owned.
void SwervixThemeUtils::FilterOutCarProducts(std::vector<Product>& products) const {
  if (!IsAutoUnlockCars()) return;
  const bool marketKnown = ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market);
  std::erase_if(products, [marketKnown](const Product& product) {
    if (!product) return false;
    const bool owned = marketKnown && ZQCore::Umbrella::Market().HasPurchasedProduct(product);
    return ProductExtensions::GetCost(*product) >= 1 && !owned && LevelUnlockRequirement(*product) != -1;
  });
}

// Looks for the first unowned, priced car whose requirement is not below the current level plus
// the offset. With requirements 5, 10 and 20, target 10 gives the second car and true; target 12
// gives the third car and false, so product can be set on a false answer. At target 21 no car is
// left and product is untouched.
bool SwervixThemeUtils::IsSpecialStage(Product& product, int levelOffset) const {
  std::vector<Product> cars = GetCarsToDisplay(false);
  // Null entries have to go before the sort, whose comparator dereferences both sides.
  std::erase_if(cars, [](const Product& car) {
    return !car || ProductExtensions::GetCost(*car) < 1 || ZQCore::Umbrella::Market().HasPurchasedProduct(car) ||
           LevelUnlockRequirement(*car) == -1;
  });
  if (cars.empty()) return false;
  std::stable_sort(cars.begin(), cars.end(), [](const Product& a, const Product& b) {
    return LevelUnlockRequirement(*a) < LevelUnlockRequirement(*b);
  });
  LevelManager* levels = LevelManager::Instance();
  const int target = (levels ? levels->GetCurrentLevel() : 0) + levelOffset;
  for (const Product& car : cars) {
    const int32_t requirement = LevelUnlockRequirement(*car);
    // The cars are in rising order, so the first one not skipped here has the lowest requirement
    // that is still to come.
    if (requirement < target) continue;
    product = car;
    return requirement == target;
  }
  return false;
}
