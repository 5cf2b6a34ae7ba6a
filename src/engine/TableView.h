#pragma once
// A recycling vertical table view on a scroll view: its data source gives the row count, each row's
// height and the cell of a row; only rows that overlap the viewport have cells, and a cell that
// scrolls out goes to a pool by its reuse identifier, from which the data source takes it back with
// GetReusableCell. ReloadData rebuilds at once; a new data source reloads on the next frame.
// Scroll position 0 shows the first row at the top. Main thread.
#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/ScrollRect.h"
#include "engine/UIBehaviour.h"

namespace Engine {

class TableView;

class TableViewCell : public UIBehaviour {
 public:
  static constexpr bool NEEDS_RECT_TRANSFORM = true;
  // Cells of one identifier are interchangeable; the cell's type name unless set.
  std::string reuseIdentifier() const { return reuseId_.empty() ? typeName() : reuseId_; }
  void SetReuseIdentifier(std::string id) { reuseId_ = std::move(id); }
  int row() const { return row_; }  // -1 while pooled

 private:
  friend class TableView;
  std::string reuseId_;
  int row_ = -1;
};

class ITableViewDataSource {
 public:
  virtual ~ITableViewDataSource() = default;
  virtual int GetNumberOfCellsForTableView(TableView* table) = 0;
  virtual float GetSizeForIndexInTableView(TableView* table, int row) = 0;
  virtual TableViewCell* GetCellForIndexInTableView(TableView* table, int row) = 0;
};

class TableView final : public UIBehaviour {
 public:
  static constexpr bool NEEDS_RECT_TRANSFORM = true;

  // A data source that is a component is dropped when it is destroyed.
  ITableViewDataSource* dataSource() const;
  void SetDataSource(ITableViewDataSource* source);
  void ReloadData();
  // A pooled cell of that identifier (inactive, to be returned for a row), or null.
  TableViewCell* GetReusableCell(const std::string& reuseIdentifier);

  int rowCount() const { return static_cast<int>(heights_.size()); }
  // How far the first row's top is above the viewport's top, 0 .. scrollableHeight.
  float scrollY() const;
  void SetScrollY(float y);
  float scrollableHeight() const;
  // The scroll position that brings the row's top to the viewport's top (or, with above false, its
  // bottom to the viewport's bottom), clamped to the scrollable range.
  float GetScrollYForRow(int row, bool above = true) const;
  // The cell shown for a row, or null when the row is not visible.
  TableViewCell* GetCellAtRow(int row) const;
  // Rows with a cell, in order.
  std::vector<int> visibleRows() const;
  size_t pooledCellCount() const;

  ScrollRect* scrollRect() const { return scroll_.Get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnScrolled(Vector2 position);
  void Refresh();
  void Pool(TableViewCell* cell);
  float ViewportHeight() const;
  RectTransform* Content() const;

  ITableViewDataSource* source_ = nullptr;
  ObjectId sourceOwner_;
  bool reloadPending_ = false;
  int reloadAfterFrame_ = 0;
  Ref<ScrollRect> scroll_;
  Ref<GameObject> pool_;
  std::vector<float> heights_;
  std::vector<float> tops_;  // tops_[r] = the summed heights above row r; one more entry than rows
  std::map<int, Ref<TableViewCell>> visible_;
  std::map<std::string, std::vector<Ref<TableViewCell>>> reusable_;
  bool refreshing_ = false;
};

}  // namespace Engine
