/*
 * Shows one car in the carousel and works out whether the player owns it. Config stores the data,
 * builds the model, gives its meshes their own materials and ends by deriving the state;
 * SetVisableState later tints the meshes gathered there. ConfigState can be run again by itself
 * whenever ownership or the equipped car may have changed.
 */
#include "frontend/CarSelectCell.h"

#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Car.h"
#include "server/EconomyRecords.h"

void CarSelectCell::Config(CellData data) {
  m_data = std::move(data);
  m_modelMesh.clear();
  Engine::GameObject* model =
      m_data->itemAccessor ? Engine::Templates::Instantiate(m_data->itemAccessor->carGO, m_3dModelParent.Get()) : nullptr;
  m_model = model;
  if (model) {
    Car* car = model->GetComponent<Car>();
    // A car with its own start-screen size replaces the cell's scale, so this must come before the
    // scale is applied.
    if (car && car->m_overrideStartSelectCellSize) m_3dModelScale = car->m_startSelectCellSize;
    model->transform()->SetLocalScale(m_3dModelScale);
    model->transform()->SetLocalPosition({0, 0, 0});
    for (Engine::MeshRenderer* mesh : model->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
      // The cell tints its own copies: a material shared with another cell would tint both.
      std::vector<std::shared_ptr<Engine::Material>> own;
      for (const auto& material : mesh->materials()) {
        // An empty slot stays in the list as null, so the materials after it keep their index on
        // the mesh.
        own.push_back(material ? std::make_shared<Engine::Material>(*material) : nullptr);
      }
      mesh->SetMaterials(std::move(own));
      m_modelMesh.emplace_back(mesh);
    }
    if (car) car->SetEnabledEffects(false);
  } else {
    Engine::Log::Warning("CarSelectCell: the car has no model to show");
  }
  ConfigState();
}

void CarSelectCell::ConfigState() {
  // Without data or an accessor there is no clientID to look up, so the cell counts as locked.
  if (!m_data || !m_data->itemAccessor) {
    m_cellState = CellState::LOCKED;
    return;
  }
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  const auto item = inventory ? inventory->GetInventoryItemWithClientID(m_data->itemAccessor->clientID) : nullptr;
  InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance();
  // Ownership is tested before equipment, so an item that is equipped but not owned still reads as
  // LOCKED.
  if (!IsItemUnlocked(item)) {
    m_cellState = CellState::LOCKED;
  } else if (themes && themes->IsItemEquipped(item, SwervixThemeUtils::CAR_CATEGORY_ID)) {
    m_cellState = CellState::EQUIPPED;
  } else {
    m_cellState = CellState::UNLOCKED;
  }
}

bool CarSelectCell::IsItemUnlocked(const std::shared_ptr<ZQServer::Requests::InventoryItem>& item) {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  return item && inventory && inventory->PlayerOwnsInventoryItem(item);
}

void CarSelectCell::SetVisableState(bool isCentre) {
  const Engine::Color colour = isCentre ? m_selectedModelColour : m_notSelectedModelColour;
  for (const auto& ref : m_modelMesh) {
    if (Engine::MeshRenderer* mesh = ref.Get()) {
      for (const auto& material : mesh->materials()) {
        if (material) material->SetColor(colour);
      }
    }
  }
}

void CarSelectCell::SetModelParentActive(bool active) {
  if (Engine::Transform* parent = m_3dModelParent.Get()) parent->gameObject()->SetActive(active);
}

// Clearing the data makes GetData return none. The meshes come from m_render, since Config, which
// fills m_modelMesh, is not part of this path.
void CarSelectCellComingSoon::ConfigAsEmpty() {
  m_data.reset();
  for (const auto& ref : m_render) {
    if (Engine::MeshRenderer* mesh = ref.Get()) {
      for (const auto& material : mesh->materials()) {
        if (material) material->SetColor(Engine::Color{0, 0, 0, 1});
      }
    }
  }
}
