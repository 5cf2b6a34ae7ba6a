#pragma once
// The UI event system. Once per frame, before the update hooks, the current event system reads the
// frame's sample of the primary pointer, finds the topmost raycast target under it (canvases by
// sorting layer and order, then drawing order: later siblings and children over earlier ones; only
// canvases with a raycaster take part) and delivers touch events: enter while a finger is down over
// an object (and exit when it leaves or lifts), down to the first handler up the hierarchy, up to the
// pressed object, a click only on release over the pressed object, and drags past a threshold (which
// cancel the press). A press selects a selectable; a press elsewhere clears the selection.
// Main thread.
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;
  GameObject* pointerEnter = nullptr;        // the object the enter went to
  GameObject* pointerPress = nullptr;        // the object that took the press
  GameObject* pointerCurrentRaycast = nullptr;
  bool dragging = false;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class EventSystem final : public Component {
 public:
  static constexpr float DEFAULT_DRAG_THRESHOLD = 10;  // pixels

  // The most recently enabled event system still enabled; null when none.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object and selects the new one (handlers told); null clears.
  void SetSelectedGameObject(GameObject* object);
  float pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The topmost raycast target under a screen point, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  // The object the primary pointer is over while it is down (null otherwise).
  GameObject* hoveredObject() const { return enter_.Get(); }

  // Runs the frame's processing; the frame loop calls it for the current event system.
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnterAndExit(GameObject* target);
  void Press(GameObject* target);
  void Release(GameObject* target);
  void MoveAndDrag();

  Ref<GameObject> selected_;
  float dragThreshold_ = DEFAULT_DRAG_THRESHOLD;
  uint64_t hook_ = 0;

  PointerEventData data_;
  Ref<GameObject> enter_;
  std::vector<Ref<GameObject>> hovered_;
  Ref<GameObject> press_;
  Ref<GameObject> drag_;
  bool eligibleForClick_ = false;
  bool dragging_ = false;
};

// Lists of callbacks run on an object's pointer events (what a template wires for pointer down and up
// on a widget, say).
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
 public:
  Event<> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;

  void OnPointerEnter(PointerEventData&) override { onPointerEnter.Invoke(); }
  void OnPointerExit(PointerEventData&) override { onPointerExit.Invoke(); }
  void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
};

}  // namespace Engine
