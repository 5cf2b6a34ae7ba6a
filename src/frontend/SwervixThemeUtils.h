#pragma once
// The equipped car and theme. Ownership, availability and the automatic rotation come later: the
// equipped items are the defaults.
#include <memory>

#include "core/utils/MonoSingleton.h"
#include "frontend/InventoryItemAccessor.h"

class SwervixThemeUtils : public ZQCore::Utils::MonoSingleton<SwervixThemeUtils> {
 public:
  static constexpr const char* CAR_CATEGORY_ID = "car";
  static constexpr const char* THEME_CATEGORY_ID = "theme";
  static constexpr const char* INVENTORY = "inventory";
  static constexpr const char* DEFAULT_THEME_ID_CLIENT_ID = "Theme_Diamond_Blue";
  static constexpr const char* DEFAULT_CAR_CLIENT_ID = "09_Muscle_Red";

  // None without a theme manager or such an asset.
  std::shared_ptr<ThemeScriptableAccessor> GetCurrentlyEquippedTheme() const;
  std::shared_ptr<ThemeScriptableAccessor> GetThemeItemData() const { return GetCurrentlyEquippedTheme(); }
  std::shared_ptr<CarScriptableAccessor> GetCurrentlyEquippedCar() const;

 protected:
  void Init() override {}
};
