#include "frontend/SwervixThemeUtils.h"

#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/InventoryItemThemeManager.h"
#include "settings/GameSettings.h"

namespace {

template <class Accessor>
std::shared_ptr<Accessor> Equipped(const char* category, const char* defaultClientID) {
  InventoryItemThemeManager* manager = InventoryItemThemeManager::Instance();
  if (!manager) return nullptr;
  std::shared_ptr<InventoryItemAccessor> item = manager->GetCurrentlyEquippeditemFromCatagory(category);
  if (!item) item = manager->GetItemInformation(defaultClientID);
  return std::dynamic_pointer_cast<Accessor>(item);
}

}  // namespace

std::shared_ptr<ThemeScriptableAccessor> SwervixThemeUtils::GetCurrentlyEquippedTheme() const {
  return Equipped<ThemeScriptableAccessor>(THEME_CATEGORY_ID, DEFAULT_THEME_ID_CLIENT_ID);
}

std::shared_ptr<CarScriptableAccessor> SwervixThemeUtils::GetCurrentlyEquippedCar() const {
  return Equipped<CarScriptableAccessor>(CAR_CATEGORY_ID, DEFAULT_CAR_CLIENT_ID);
}

bool SwervixThemeUtils::IsAutoUnlockCars() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings && settings->customiseScreenGameSettings && settings->customiseScreenGameSettings->carsUnlockedByProgress;
}

bool SwervixThemeUtils::IsSpecialStage(std::shared_ptr<ZQServer::Requests::Product>& /*product*/,
                                       int /*levelOffset*/) const {
  return false;
}
