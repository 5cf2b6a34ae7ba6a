#pragma once
// A scroll view: a content rectangle moved inside a viewport, horizontally and/or vertically, kept
// inside the viewport when movement is clamped. After a drag ends (or a fling) it coasts with inertia:
// each frame the velocity is multiplied by decelerationRate^dt and the content moves by velocity × dt;
// below 1 unit/s it stops, and an axis that reaches a clamped edge loses its velocity. Scroll views
// count unscaled time, so they coast while the game is paused. Late in each frame, onValueChanged gets
// the normalised position when the content moved or resized since the last call, and never otherwise.
// Dragged by the event system, or by hand with Drag, Release and Fling. Main thread.
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/RectTransform.h"
#include "engine/UIBehaviour.h"

namespace Engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  static constexpr bool NEEDS_RECT_TRANSFORM = true;
  enum class MovementType { Unrestricted, Clamped };

  RectTransform* content() const { return content_.Get(); }
  // A new content or viewport is where the view starts from, not a change.
  void SetContent(RectTransform* content) {
    content_ = content;
    RememberState();
  }
  // Its own rectangle unless set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    RememberState();
  }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  bool dragging() const { return dragging_; }

  // 0 at the left (bottom), 1 at the right (top); setting one stops that axis's velocity.
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

  Event<Vector2> onValueChanged;

  // Test and window entry points: a drag step of `delta` content units over `dt` seconds (its speed
  // becomes the velocity), the finger lifting, and a fling that coasts from `velocity`.
  void Drag(Vector2 delta, float dt);
  void Release();
  void Fling(Vector2 velocity);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Rect view, content;
  };
  Bounds CurrentBounds() const;
  Vector2 ClampOffset(const Bounds& bounds, Vector2 delta) const;
  Vector2 Masked(Vector2 v) const { return {horizontal_ ? v.x : 0, vertical_ ? v.y : 0}; }
  // Moves the content to `position` (clamped when movement is); returns how far it moved.
  Vector2 MoveContent(Vector2 position);
  void SetNormalized(int axis, float value);
  void RememberState();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Clamped;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vector2 velocity_;
  bool dragging_ = false;
  bool draggedSinceLateUpdate_ = false;
  std::optional<Vector2> dragPointer_;  // the pointer in viewport space at the last drag event
  Vector2 lastPosition_;
  Bounds lastBounds_;
};

}  // namespace Engine
