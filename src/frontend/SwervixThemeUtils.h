#pragma once
// The equipped car and theme. Ownership, availability and the automatic rotation come later: the
// equipped items are the defaults.
#include <memory>

#include "core/utils/MonoSingleton.h"
#include "frontend/InventoryItemAccessor.h"

namespace ZQServer::Requests {
class Product;
}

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

  // Cars unlock with the player's level: the customise-screen settings' switch, false without it.
  static bool IsAutoUnlockCars();
  // Whether reaching the level `levelOffset` ahead unlocks a car (that car in `product`). No car
  // unlocks by level yet: always false, `product` untouched.
  virtual bool IsSpecialStage(std::shared_ptr<ZQServer::Requests::Product>& product, int levelOffset) const;

 protected:
  void Init() override {}
};
