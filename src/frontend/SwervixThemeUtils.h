#pragma once
// Which themes are available (the equipped one, or several that rotate level by level), the rules the
// remote settings give for them, the automatic theme rotation, the car lists and the next car a level
// unlocks. The available themes are saved as "AVAILABLE_THEMES" in the engine JSON utility's record
// form. On a first start the default theme and car are granted and equipped; when the market does not
// know their items yet, that waits for the inventory catalogue. Main thread.
#include <cstdint>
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
class Product;
}  // namespace ZQServer::Requests

struct SavaData {
  std::vector<std::string> clientIDs;  // the available themes, in order
  int32_t themeIndex = 0;              // the theme in use when several rotate
};

class SwervixThemeUtils : public ZQCore::Utils::MonoSingleton<SwervixThemeUtils> {
 public:
  using Product = std::shared_ptr<ZQServer::Requests::Product>;
  using Accessor = std::shared_ptr<InventoryItemAccessor>;
  using InventoryItem = std::shared_ptr<ZQServer::Requests::InventoryItem>;

  static constexpr const char* CAR_CATEGORY_ID = "car";
  static constexpr const char* THEME_CATEGORY_ID = "theme";
  static constexpr const char* INVENTORY = "inventory";
  static constexpr const char* DEFAULT_THEME_ID_CLIENT_ID = "Theme_Diamond_Blue";
  static constexpr const char* DEFAULT_CAR_CLIENT_ID = "09_Muscle_Red";

  void Load();
  void Save();
  void SetDefaults();
  // Keeps only the first available theme unless several may rotate.
  void CheckGameSettings();
  void EquipInitTheme(int equipIndex);

  // Remote settings, each with its default when the document or the record is missing.
  bool IsMultiThemeOn() const;
  bool ShouldAutoEquipThemes() const;
  bool IsAutoUnlockCars() const;
  std::string GetThemeClientID(int index) const;
  int GetAutoThemeListLength() const;
  int GetAutoThemeEveryXLevels() const;

  // The assets of the available themes in order; ids without an asset are skipped.
  std::vector<Accessor> GetAllAvailableThemes() const;
  bool IsItemEquipped(const Accessor& data) const;
  bool IsItemUnlocked(const Accessor& item) const;
  // None without a theme manager or such an asset.
  std::shared_ptr<ThemeScriptableAccessor> GetCurrentlyEquippedTheme() const;
  std::shared_ptr<ThemeScriptableAccessor> GetThemeItemData() const { return GetCurrentlyEquippedTheme(); }
  std::shared_ptr<CarScriptableAccessor> GetCurrentlyEquippedCar() const;
  bool IsCurrentlyEquippedThemeUnlocked() const;
  bool IsCurrentlyEquippedCarUnlocked() const;

  // Makes the theme available (alone unless several rotate) and equips it.
  void SetItemEquip(const Accessor& data);
  // Makes the theme available without equipping it.
  void SetItemEquip(const std::string& clientID);
  // An index outside the available themes changes nothing.
  void EquipTheme(int equipIndex);
  void EquipTheme(const std::string& clientID);
  // The last available theme is never removed.
  bool TryUnequipItem(const Accessor& data);
  void CapThemeIndex();
  // After a won race: the next of several rotating themes. Not saved here.
  void LevelComplete();
  void TryEquipNextAutoTheme();

  std::vector<Product> GetCarsToDisplay(bool filter) const;
  // With cars unlocked by progress, hides the paid cars still waiting for their level.
  void FilterOutCarProducts(std::vector<Product>& products) const;
  // The next car a level unlocks: true when it unlocks at the current level plus `levelOffset`.
  // Virtual so a race-screen test can script it.
  virtual bool IsSpecialStage(Product& product, int levelOffset) const;

  const SavaData& GetSaveData() const { return m_saveData; }
  // The defaults this process granted, as "car ID" or "theme ID", in grant order.
  const std::vector<std::string>& GetGrantedDefaults() const { return m_granted; }

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  void GrantDefaultTheme();
  void EquipAndGrantDefaultCar();
  void Grant(ZQCore::LegacyAccess& inventory, const InventoryItem& item, const char* category);
  void OnInventoryItemsFetched();
  void EquipThemeItem(const std::string& clientID);

  SavaData m_saveData;
  std::vector<std::string> m_granted;
  // Defaults whose items the market did not know at start.
  bool m_themeGrantWaiting = false;
  bool m_carGrantWaiting = false;
  bool m_initThemeWaiting = false;
};
