#pragma once
// Places the active children of its object in a grid of equal cells: from a start corner along a
// start axis, a fixed number of columns or rows (or as many as fit), with spacing and padding, the
// block aligned in the rectangle. Each child is anchored to the upper-left corner and sized to a
// cell. Runs late in every frame while enabled, and at once through Rebuild. Main thread.
#include "engine/Graphic.h"
#include "engine/UIBehaviour.h"

namespace Engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup final : public UIBehaviour {
 public:
  static constexpr bool NEEDS_RECT_TRANSFORM = true;
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset padding) { padding_ = padding; }
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) { startCorner_ = corner; }
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis) { startAxis_ = axis; }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor alignment) { alignment_ = alignment; }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { constraint_ = constraint; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

  void Rebuild();

 protected:
  void OnEnable() override { Rebuild(); }
  void LateUpdate() override { Rebuild(); }

 private:
  Vector2 cellSize_{100, 100};
  Vector2 spacing_;
  RectOffset padding_;
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace Engine
