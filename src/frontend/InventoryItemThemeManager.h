#pragma once
// Every car and theme asset, and the equipped item per category, saved as "theme_save_data" in the
// engine JSON utility's record form. An empty list stands for none: {"m_currentTheme":[]} is what a
// deleted save writes and reads back. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/MonoSingleton.h"
#include "frontend/InventoryItemAccessor.h"

namespace ZQCore {
class LegacyAccess;
}
namespace ZQServer::Requests {
class InventoryItem;
}

// The stored key is "catagory", as older saves have it.
struct ThemeObject {
  std::string catagory;
  std::string itemID;  // client id
};

struct ThemeSaveData {
  std::vector<ThemeObject> m_currentTheme;  // empty: none
};

class InventoryItemThemeManager : public ZQCore::Utils::MonoSingleton<InventoryItemThemeManager> {
 public:
  using Accessor = std::shared_ptr<InventoryItemAccessor>;
  using InventoryItem = std::shared_ptr<ZQServer::Requests::InventoryItem>;

  std::vector<Accessor> m_itemsList;  // set by the template; client ids are unique in it

  // The facade's inventory queries; none before a market is registered, which reads as a market
  // that knows no item yet.
  static ZQCore::LegacyAccess* MarketInventory();

  void HandleRecievedGameSettings();
  // Forgets every equipped item and saves that.
  void DeleteSaveData();
  void Load();
  void Save();

  // None for no item or no asset.
  Accessor GetItemInformation(const InventoryItem& item) const;
  Accessor GetItemInformation(const std::string& clientID) const;
  std::vector<Accessor> GetAllAccessorsOfCategory(const std::string& category) const;
  const std::vector<Accessor>& GetAllAccessors() const { return m_itemsList; }
  // The first asset of the category marked default, or none.
  Accessor GetDefaultAccessorsOfCategory(const std::string& category) const;

  bool IsItemEquipped(const InventoryItem& item) const;
  bool IsItemEquipped(const InventoryItem& item, const std::string& catagory) const;
  // Whether an entry has the category code of the item's category id.
  bool IsDataForCategory(const InventoryItem& item) const;
  bool IsDataForCategory(const std::string& catagoryName) const { return DoesCatagoryExist(catagoryName); }
  bool DoesCatagoryExist(const std::string& catagory) const;

  // The asset equipped in the category (the last matching entry wins), else the category's default.
  Accessor GetCurrentlyEquippeditemFromCatagory(const std::string& categoryCode) const;

  // An empty category means the item's own. Without an item nothing changes.
  void EquipItem(const InventoryItem& item, std::string category);
  static ThemeObject CreateNewTheme(const std::string& catagoryName, const std::string& itemName) {
    return ThemeObject{catagoryName, itemName};
  }

  const ThemeSaveData& GetSaveData() const { return m_saveData; }

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  std::map<std::string, Accessor> m_itemsDict;
  ThemeSaveData m_saveData;
};
