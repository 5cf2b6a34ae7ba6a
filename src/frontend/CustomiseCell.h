#pragma once
// The customise screen's theme cells: one theme locked (with what unlocks it: coins, a level or
// rewarded videos), owned or equipped, and what a press does in each state; the row of two or three
// such cells with its fillers; and the requirement label. A press that changes a theme reloads the
// whole table, which destroys the pressed cell inside its own handler: cells keep handles only, and
// the destroy waits for the end of the frame. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "ads/VideoResult.h"
#include "economy/PurchaseResult.h"
#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TableView.h"
#include "frontend/InventoryItemAccessor.h"
#include "frontend/PopUpNoConnection.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine
namespace ZQServer::Requests {
class Product;
}

class UnlockRequirementVisuals : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> m_textObject;

  void Show(const std::string& text);
  void Hide();
  void SetText(const std::string& text);
};

class CustomiseCell : public Engine::Component {
 public:
  enum class CellState : int32_t { LOCKED = 0, UNLOCKED = 1, EQUIPPED = 2 };
  enum class UnlockType : int32_t { COINS, LEVEL, VIDEO };
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  struct CellData {
    Product product;
    std::shared_ptr<InventoryItemAccessor> itemAccessor;
  };

  static constexpr const char* INVENTORY = "inventory";
  static constexpr const char* REWARD_FOR_THEME = "CUSTOMISE_REWARD_FOR_THEME";
  static constexpr const char* NEED_MORE_COINS_POPUP = "Prefabs/Popups/PopUpNeedMoreCoins";
  static constexpr const char* LEVEL_UNLOCK_POPUP = "Prefabs/Popups/PopUpLevelUnlock";
  static constexpr const char* NO_CONNECTION_POPUP = PopUpNoConnection::TEMPLATE_PATH;

  Engine::Ref<Engine::Image> m_displayImage;
  Engine::Ref<Engine::GameObject> m_locked;
  Engine::Ref<Engine::GameObject> m_unlocked;
  Engine::Ref<Engine::GameObject> m_equipped;
  Engine::Ref<Engine::Text> m_title;
  Engine::Ref<UnlockRequirementVisuals> m_videoRequirement;
  Engine::Ref<UnlockRequirementVisuals> m_levelRequirement;
  Engine::Ref<UnlockRequirementVisuals> m_coinRequirement;

  void Config(CellData data, Engine::Callback<> stateChangedCallback, Engine::Transform* needMoreCoinsPopUpParent);
  void ConfigState();
  void ConfigVisuals();
  void Refresh();
  void OnCellPressed();
  UnlockType GetUnlockType() const;
  void TryEquip();
  void TryUnequip();
  void AutoEquip() { TryEquip(); }
  void TryPurchase();
  void PurchaseCallback(Product product, ZQMarket::PurchaseResult result);
  void WatchVideoForCarButtonPressed();
  void WatchVideoForCarCallback(ZQAds::Ads::VideoResult result);
  void TryRewardTheme();
  void ShowLevelUnlockPopUp();
  const Product& GetProduct() const { return m_data.product; }
  const CellData& GetData() const { return m_data; }
  CellState GetState() const { return m_cellState; }
  void StateOfCellChanged() { StateChanged(); }
  void StateChanged();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleRefresh() { Refresh(); }
  void HandleRefreshItem(InventoryItemAccessor* /*item*/) { Refresh(); }

  CellState m_cellState = CellState::LOCKED;
  CellData m_data;
  Engine::Callback<> m_stateChangedCallback;
  Engine::Ref<Engine::Transform> m_needMoreCoinsPopUpParent;
};

// One row of the table: its cells and, after the last theme, empty fillers.
class CustomiseMetaCell : public Engine::TableViewCell {
 public:
  static constexpr float LEVEL_CELL_HEIGHT = 450.0f;

  std::string m_cellModel;       // template of a CustomiseCell
  std::string m_cellEmptyModel;  // template of a filler
  Engine::Ref<Engine::Transform> m_container;

  void Config(std::vector<CustomiseCell::CellData> cellData, Engine::Callback<> refresh,
              Engine::Transform* needMoreCoinsPopUpParent, int numEmptyCells);
  void ClearCells();
  void RefreshCells() {
    // A copy: the reload it leads to may configure this row again.
    const Engine::Callback<> refresh = m_refresh;
    refresh();
  }

  std::vector<CustomiseCell*> cells() const;
  size_t emptyCellCount() const { return m_emptyCells.size(); }

 private:
  std::vector<Engine::Ref<CustomiseCell>> m_cells;
  std::vector<Engine::Ref<Engine::GameObject>> m_emptyCells;
  Engine::Callback<> m_refresh;
};
