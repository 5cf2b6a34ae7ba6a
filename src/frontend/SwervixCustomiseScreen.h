#pragma once
// The theme grid: every theme of the shop in a table whose rows hold two and three cells in turn,
// with a coin widget and a video-for-coins widget. It is its table's data source. It can scroll to
// a theme and equip it there, as the new-theme popup asks. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TableView.h"
#include "frontend/CustomiseCell.h"
#include "frontend/Screen.h"

namespace Engine {
class Transform;
}

class SwervixCustomiseScreen : public UI::Screen, public Engine::ITableViewDataSource {
 public:
  using CellData = CustomiseCell::CellData;
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  static constexpr float CELL_HEIGHT = 450.0f;

  Engine::Ref<CustomiseCell> m_cellObject;  // not used
  std::string m_cellPrefab;                 // template of a CustomiseMetaCell
  Engine::Ref<Engine::TableView> m_tableView;
  Engine::AnimationCurve m_lerpToSpecialLevelAnimCurve;
  float m_scrollTime = 1.0f;
  Engine::Ref<Engine::Transform> m_coinWidgetParent;
  std::string m_coinWidget;  // template
  Engine::Ref<Engine::Transform> m_videoRewardParent;
  std::string m_videoWidget;  // template
  Engine::Ref<Engine::Transform> m_needMoreCoinsPopUpParent;

  int GetNumberOfCellsForTableView(Engine::TableView* table) override;
  float GetSizeForIndexInTableView(Engine::TableView* table, int row) override;
  Engine::TableViewCell* GetCellForIndexInTableView(Engine::TableView* table, int row) override;

  void CalculateRowData();
  void AddRow(int row, int count);
  void RefreshCells();
  void EquipItem(CellData cellData);
  void ScrollToTop();
  void ScrollToProduct(Product product, bool autoEquip);
  void OnBackPressed() override;
  void GenerateCoinWidget();
  void GenerateRewardVideoForCoinWidget();

  const std::vector<CellData>& cellData() const { return m_cellData; }
  const std::vector<std::vector<int>>& rowIndex() const { return m_rowIndex; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  static Engine::Routine ScrollToTopRoutine(Engine::Ref<SwervixCustomiseScreen> self);
  static Engine::Routine ScrollToProductRoutine(Engine::Ref<SwervixCustomiseScreen> self, Product product,
                                                bool autoEquip);
  // The first cell of the product record, else of a product with its code; -1 for none.
  int FindProduct(const Product& product) const;

  std::vector<CellData> m_cellData;
  int m_nRows = 0;
  std::vector<std::vector<int>> m_rowIndex;
  int m_cellIndex = 0;
};
