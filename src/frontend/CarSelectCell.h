#pragma once
// One car of the start screen's carousel: the car's model under a UI parent, tinted by whether it is
// the selected cell, and the car's ownership state. Main thread.
#include <memory>
#include <optional>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "frontend/InventoryItemAccessor.h"

namespace Engine {
class MeshRenderer;
class Transform;
}  // namespace Engine
namespace ZQServer::Requests {
class InventoryItem;
class Product;
}  // namespace ZQServer::Requests

class CarSelectCell : public ZQCore::Utils::BaseBehaviour {
 public:
  enum class CellState : int32_t { LOCKED = 0, UNLOCKED = 1, EQUIPPED = 2 };

  struct CellData {
    CellData(std::shared_ptr<ZQServer::Requests::Product> product, std::shared_ptr<CarScriptableAccessor> itemAccessor)
        : product(std::move(product)), itemAccessor(std::move(itemAccessor)) {}
    std::shared_ptr<ZQServer::Requests::Product> product;
    std::shared_ptr<CarScriptableAccessor> itemAccessor;
  };

  Engine::Ref<Engine::Transform> m_3dModelParent;
  Engine::Vector3 m_3dModelScale{1, 1, 1};
  Engine::Color m_notSelectedModelColour{1, 1, 1, 1};
  Engine::Color m_selectedModelColour{1, 1, 1, 1};

  virtual void Config(CellData data);
  virtual void ConfigState();
  void Refresh() { ConfigState(); }

  // None for the cell of the next car to come.
  const std::optional<CellData>& GetData() const { return m_data; }
  bool IsUnlocked() const { return m_cellState == CellState::UNLOCKED; }
  bool IsEquipped() const { return m_cellState == CellState::EQUIPPED; }
  CellState GetCellState() const { return m_cellState; }
  static bool IsItemUnlocked(const std::shared_ptr<ZQServer::Requests::InventoryItem>& item);
  void SetVisableState(bool isCentre);
  Engine::GameObject* GetModel() const { return m_model.Get(); }
  void SetModelParentActive(bool active);

 protected:
  Engine::Ref<Engine::GameObject> m_model;
  std::vector<Engine::Ref<Engine::MeshRenderer>> m_modelMesh;
  std::optional<CellData> m_data;
  CellState m_cellState = CellState::LOCKED;
};

// The dark cell that ends the carousel while cars unlock by level progress.
class CarSelectCellComingSoon : public CarSelectCell {
 public:
  std::vector<Engine::Ref<Engine::MeshRenderer>> m_render;

  // It stays locked.
  void ConfigState() override {}
  void ConfigAsEmpty();
};
