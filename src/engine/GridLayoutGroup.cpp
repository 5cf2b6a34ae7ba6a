#include "engine/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/RectTransform.h"

namespace Engine {
namespace {

int Ceil(int count, int per) { return per <= 0 ? 1 : count / per + (count % per > 0 ? 1 : 0); }

int Fitting(float space, float cell, float spacing) {
  if (cell + spacing <= 0) return INT_MAX;
  return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}

}  // namespace

void GridLayoutGroup::Rebuild() {
  RectTransform* own = rectTransform();
  if (!own) return;
  std::vector<RectTransform*> cells;
  for (GameObject* child : gameObject()->children())
    if (child->activeSelf() && child->alive() && child->transform()->rectTransform())
      cells.push_back(child->transform()->rectTransform());
  const int count = static_cast<int>(cells.size());
  if (count == 0) return;
  const Rect area = own->rect();

  int columns = 1, rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraintCount_;
    rows = Ceil(count, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
    columns = Ceil(count, rows);
  } else {
    columns = Fitting(area.width - static_cast<float>(padding_.left + padding_.right), cellSize_.x, spacing_.x);
    rows = Fitting(area.height - static_cast<float>(padding_.top + padding_.bottom), cellSize_.y, spacing_.y);
  }

  const bool horizontal = startAxis_ == Axis::Horizontal;
  const int perMainAxis = std::max(1, horizontal ? columns : rows);
  int usedColumns = 0, usedRows = 0;
  if (horizontal) {
    usedColumns = std::clamp(columns, 1, count);
    usedRows = std::clamp(rows, 1, Ceil(count, perMainAxis));
  } else {
    usedRows = std::clamp(rows, 1, count);
    usedColumns = std::clamp(columns, 1, Ceil(count, perMainAxis));
  }
  const Vector2 required{static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
                         static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y};
  const int align = static_cast<int>(alignment_);
  const float startX = static_cast<float>(padding_.left) +
                       (area.width - static_cast<float>(padding_.left + padding_.right) - required.x) * (align % 3) * 0.5f;
  const float startY = static_cast<float>(padding_.top) +
                       (area.height - static_cast<float>(padding_.top + padding_.bottom) - required.y) * (align / 3) * 0.5f;
  const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
  const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

  for (int i = 0; i < count; ++i) {
    int x = horizontal ? i % perMainAxis : i / perMainAxis;
    int y = horizontal ? i / perMainAxis : i % perMainAxis;
    if (fromRight) x = usedColumns - 1 - x;
    if (fromBottom) y = usedRows - 1 - y;
    RectTransform* cell = cells[static_cast<size_t>(i)];
    cell->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, startX + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                                        cellSize_.x);
    cell->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, startY + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                                        cellSize_.y);
  }
}

}  // namespace Engine
