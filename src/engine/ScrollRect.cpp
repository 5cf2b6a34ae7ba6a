/*
 * Scrolls a content rectangle inside a view by dragging, by coasting after release and by
 * normalized position. Pointer hooks turn screen points into view-local deltas for Drag, which
 * moves the content through MoveContent and derives a velocity from the distance really covered.
 * LateUpdate spends that velocity once the drag is over, then compares position and bounds with
 * the remembered ones to decide whether onValueChanged fires. Geometry comes from CurrentBounds,
 * which puts view and content in the view's local frame.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace Engine {
namespace {

constexpr float STOP_SPEED = 1;  // units per second

// The enclosing axis-aligned box, so rotated corners give a larger rectangle than the content
// itself.
Rect BoundsOf(const std::array<Vector3, 4>& corners) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* set = viewport_.Get()) return set;
  return rectTransform();
}

ScrollRect::Bounds ScrollRect::CurrentBounds() const {
  Bounds bounds;
  RectTransform* view = viewport();
  RectTransform* content = content_.Get();
  if (!view) return bounds;
  bounds.view = view->rect();
  if (!content) return bounds;
  std::array<Vector3, 4> corners = content->GetWorldCorners();
  for (Vector3& corner : corners) corner = view->transform()->InverseTransformPoint(corner);
  bounds.content = BoundsOf(corners);
  // Content smaller than the view counts as view-sized, placed by its pivot.
  const Vector2 pivot = content->pivot();
  // With a view 100 high and content 60 high starting at y 40, the excess is 40. Pivot y 1 moves
  // the start to 0 and keeps the top edge at 100; pivot y 0 keeps the bottom edge at 40 instead.
  for (int axis = 0; axis < 2; ++axis) {
    const float viewSize = axis == 0 ? bounds.view.width : bounds.view.height;
    float& size = axis == 0 ? bounds.content.width : bounds.content.height;
    float& min = axis == 0 ? bounds.content.x : bounds.content.y;
    const float excess = viewSize - size;
    if (excess > 0) {
      min -= excess * pivot[axis];
      size = viewSize;
    }
  }
  return bounds;
}

// Returns the correction to add to a proposed move so that no gap opens between content and view
// edges. View 0..100, content 0..300, delta +10: the content would start at 10, so the offset is
// -10. Content is at least view-sized here, so both edges cannot show a gap at once.
Vector2 ScrollRect::ClampOffset(const Bounds& bounds, Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Vector2 min = bounds.content.min() + delta;
  const Vector2 max = bounds.content.max() + delta;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    const float minOffset = bounds.view.min()[axis] - min[axis];
    const float maxOffset = bounds.view.max()[axis] - max[axis];
    if (minOffset < -0.001f) {
      offset[axis] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

// Returns the move actually made, which callers compare with the one they wanted. Locked axes are
// put back before clamping, so their delta is zero.
Vector2 ScrollRect::MoveContent(Vector2 position) {
  RectTransform* content = content_.Get();
  if (!content) return {};
  const Vector2 current = content->anchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  position += ClampOffset(CurrentBounds(), position - current);
  if (position != current) content->SetAnchoredPosition(position);
  return position - current;
}

float ScrollRect::horizontalNormalizedPosition() const {
  const Bounds b = CurrentBounds();
  const float hidden = b.content.width - b.view.width;
  // Nothing to scroll: answer 0 or 1 instead of dividing by a hidden size near zero.
  if (hidden <= 0.0001f) return b.view.x > b.content.x ? 1.0f : 0.0f;
  // View starting at 0 and 100 wide, content starting at -50 and 300 wide: 50 / 200 = 0.25.
  return (b.view.x - b.content.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  const Bounds b = CurrentBounds();
  const float hidden = b.content.height - b.view.height;
  if (hidden <= 0.0001f) return b.view.y > b.content.y ? 1.0f : 0.0f;
  return (b.view.y - b.content.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalized(0, value.x);
  SetNormalized(1, value.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* content = content_.Get();
  // The self-comparison rejects NaN, which std::clamp would let through.
  if (!content || !(value == value)) return;
  if (movementType_ == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
  const Bounds b = CurrentBounds();
  const float hidden = b.content.size()[axis] - b.view.size()[axis];
  // The inverse of the getters: value 0.25 with 200 hidden and the view at 0 puts the content's
  // start at -50. The position then shifts by the difference from the present start.
  const float contentMin = b.view.min()[axis] - value * hidden;
  Vector2 position = content->anchoredPosition();
  const float target = position[axis] + contentMin - b.content.min()[axis];
  if (std::abs(position[axis] - target) <= 0.01f) return;
  position[axis] = target;
  content->SetAnchoredPosition(position);
  // Otherwise leftover coasting would carry the content away from the position just set.
  velocity_[axis] = 0;
}

void ScrollRect::Drag(Vector2 delta, float dt) {
  RectTransform* content = content_.Get();
  if (!content) return;
  dragging_ = true;
  draggedSinceLateUpdate_ = true;
  const Vector2 moved = MoveContent(content->anchoredPosition() + Masked(delta));
  // Uses the clamped move, so dragging against an edge builds up no speed. 12 units in 0.02 s give
  // 600 units per second; a zero dt keeps the previous velocity.
  if (dt > 0) velocity_ = moved / dt;
}

void ScrollRect::Release() {
  dragging_ = false;
  dragPointer_.reset();
  if (!inertia_) velocity_ = {};
}

void ScrollRect::Fling(Vector2 velocity) {
  dragging_ = false;
  dragPointer_.reset();
  velocity_ = Masked(velocity);
}

// A press halts coasting even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!IsActive()) return;
  dragging_ = true;
  draggedSinceLateUpdate_ = true;
  RectTransform* view = viewport();
  dragPointer_ = view ? view->ScreenPointToLocal(eventData.position) : std::nullopt;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !dragging_) return;
  RectTransform* view = viewport();
  const std::optional<Vector2> pointer = view ? view->ScreenPointToLocal(eventData.position) : std::nullopt;
  if (!pointer) return;
  // Without an earlier point, as when the conversion failed at the start of the drag, this event
  // only sets the reference and the content does not jump.
  const Vector2 delta = dragPointer_ ? *pointer - *dragPointer_ : Vector2{};
  dragPointer_ = pointer;
  Drag(delta, Time::unscaledDeltaTime());
}

void ScrollRect::OnEndDrag(PointerEventData&) { Release(); }

// Sets the baseline, so LateUpdate reports only what changes from here on.
void ScrollRect::OnEnable() { RememberState(); }

void ScrollRect::OnDisable() {
  dragging_ = false;
  dragPointer_.reset();
  velocity_ = {};
}

void ScrollRect::RememberState() {
  RectTransform* content = content_.Get();
  lastPosition_ = content ? content->anchoredPosition() : Vector2{};
  lastBounds_ = CurrentBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  // Without this, releasing after a pause would coast at the old drag speed. The flag must be
  // tested before it is cleared for the next frame.
  if (dragging_ && !draggedSinceLateUpdate_) velocity_ = {};  // the finger rests
  draggedSinceLateUpdate_ = false;
  if (!dragging_ && velocity_ != Vector2{} && dt > 0) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (!inertia_ || !(axis == 0 ? horizontal_ : vertical_)) {
        velocity_[axis] = 0;
        continue;
      }
      // Raising the rate to dt makes the decay independent of frame rate: at rate 0.1, a speed of
      // 1000 is 100 after one second, however many frames that took.
      velocity_[axis] *= std::pow(decelerationRate_, dt);
      if (std::abs(velocity_[axis]) < STOP_SPEED) velocity_[axis] = 0;
      position[axis] += velocity_[axis] * dt;
    }
    // Must be taken before MoveContent changes anchoredPosition.
    const Vector2 wanted = position - content->anchoredPosition();
    const Vector2 moved = MoveContent(position);
    for (int axis = 0; axis < 2; ++axis)
      if (std::abs(moved[axis] - wanted[axis]) > 0.001f) velocity_[axis] = 0;  // stopped at an edge
  }
  const Bounds bounds = CurrentBounds();
  // Bounds count as well as position, so resizing the view or content also notifies.
  if (content->anchoredPosition() != lastPosition_ || !(bounds.content == lastBounds_.content) ||
      !(bounds.view == lastBounds_.view)) {
    // Stored before the call, so a listener that moves the content causes another notification in
    // the next LateUpdate, not a lost change.
    lastPosition_ = content->anchoredPosition();
    lastBounds_ = bounds;
    onValueChanged.Invoke(normalizedPosition());
  }
}

}  // namespace Engine
