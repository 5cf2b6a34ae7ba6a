#include "frontend/InventoryItemThemeManager.h"

std::shared_ptr<InventoryItemAccessor> InventoryItemThemeManager::GetItemInformation(const std::string& clientID) const {
  for (const auto& item : m_itemsList) {
    if (item && item->clientID == clientID) return item;
  }
  return nullptr;
}

std::vector<std::shared_ptr<InventoryItemAccessor>> InventoryItemThemeManager::GetAllAccessorsOfCategory(
    const std::string& category) const {
  std::vector<std::shared_ptr<InventoryItemAccessor>> found;
  for (const auto& item : m_itemsList) {
    if (item && item->category == category) found.push_back(item);
  }
  return found;
}

std::shared_ptr<InventoryItemAccessor> InventoryItemThemeManager::GetDefaultAccessorsOfCategory(
    const std::string& category) const {
  for (const auto& item : m_itemsList) {
    if (item && item->category == category && item->isDefault) return item;
  }
  return nullptr;
}

std::shared_ptr<InventoryItemAccessor> InventoryItemThemeManager::GetCurrentlyEquippeditemFromCatagory(
    const std::string& categoryCode) const {
  return GetDefaultAccessorsOfCategory(categoryCode);
}
