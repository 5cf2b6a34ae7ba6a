#pragma once
// Every car and theme asset, and the equipped one per category. Equipping and its saved form come
// later: the equipped item of a category is its default asset.
#include <memory>
#include <string>
#include <vector>

#include "core/utils/MonoSingleton.h"
#include "frontend/InventoryItemAccessor.h"

class InventoryItemThemeManager : public ZQCore::Utils::MonoSingleton<InventoryItemThemeManager> {
 public:
  std::vector<std::shared_ptr<InventoryItemAccessor>> m_itemsList;  // set by the template

  // None when no asset has that client id.
  std::shared_ptr<InventoryItemAccessor> GetItemInformation(const std::string& clientID) const;
  std::vector<std::shared_ptr<InventoryItemAccessor>> GetAllAccessorsOfCategory(const std::string& category) const;
  const std::vector<std::shared_ptr<InventoryItemAccessor>>& GetAllAccessors() const { return m_itemsList; }
  // The first asset of the category marked default, or none.
  std::shared_ptr<InventoryItemAccessor> GetDefaultAccessorsOfCategory(const std::string& category) const;
  std::shared_ptr<InventoryItemAccessor> GetCurrentlyEquippeditemFromCatagory(const std::string& categoryCode) const;

 protected:
  void Init() override {}
};
