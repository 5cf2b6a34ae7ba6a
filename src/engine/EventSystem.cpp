/*
 * Turns one frame's pointer sample into UI events. Process() samples the pointer, asks Raycast()
 * for the topmost target, then runs EnterAndExit(), Press(), Release() and MoveAndDrag() as the
 * state of the finger requires. These steps share one PointerEventData and the references to the
 * hovered, pressed and dragged objects, so their order decides what a handler sees. Handlers are
 * arbitrary code that may destroy objects, which is why targets are held as Ref and read again
 * between deliveries.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/FrameHooks.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Statics.h"
#include "engine/Transform.h"
#include "engine/detail/Core.h"

namespace Engine {
namespace {

std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// Changes to the list go through here so that a reset emptying it is registered before an entry is
// added or removed. Plain readers use Systems().
std::vector<Ref<EventSystem>>& ChangedSystems() {
  Statics::RegisterReset(&Systems(), [] { Systems().clear(); });
  return Systems();
}

// ---- finding the topmost target ----

struct Frame {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  bool rotated = false;  // most UI is not: the common case skips the rotations
};

// Carries the best hit so far through the tree. One Walk serves all root canvases of a raycast, so
// hits in different canvases compete by the same sorting rule.
struct Walk {
  Vector2 point;
  GameObject* best = nullptr;
  int bestLayer = 0, bestOrder = 0;

  // Drawing order is tree order, so among equal sorting the last hit is on top.
  void Visit(GameObject* object, const Frame& parent, const Rect& parentRect, int layer, int order, bool raycastable) {
    // Returning here drops the whole subtree, so the children of an inactive object are not tested
    // either.
    if (!object->activeSelf()) return;
    Transform* transform = object->transform();
    RectTransform* rect = transform->rectTransform();
    Vector3 local;
    Rect own;
    if (rect) {
      if (Canvas* canvas = rect->canvasHere()) {
        if (!canvas->isActiveAndEnabled()) return;  // a disabled canvas draws nothing below it
        // The nearest canvas decides: a nested canvas without a raycaster shuts out its subtree
        // even when the outer canvas has one, and the reverse also holds.
        raycastable = canvas->raycaster() != nullptr;
        // Without its own sorting a nested canvas keeps the layer and order passed down from the
        // canvas above.
        if (canvas->overrideSorting()) {
          layer = SortingLayer::GetLayerValueFromName(canvas->sortingLayerName());
          order = canvas->sortingOrder();
        }
      }
      const RectTransform::Resolved resolved = rect->Resolve(parentRect);
      local = {resolved.localPosition.x, resolved.localPosition.y, rect->localZ()};
      own = resolved.rect;
    } else {
      local = transform->localPosition();
    }
    Frame frame;
    const Quaternion localRotation = transform->localRotation();
    const bool turns = !(localRotation == Quaternion::identity());
    // The flag is sticky: once an ancestor is rotated, everything below needs the full ray test,
    // even where the local rotation is identity.
    frame.rotated = parent.rotated || turns;
    const Vector3 scaled = Vector3::Scale(parent.scale, local);
    frame.position = parent.position + (parent.rotated ? parent.rotation * scaled : scaled);
    frame.rotation = turns ? parent.rotation * localRotation : parent.rotation;
    frame.scale = Vector3::Scale(parent.scale, transform->localScale());

    if (rect && raycastable) {
      Graphic* graphic = rect->graphicHere();
      if (graphic && graphic->raycastTarget() && graphic->isActiveAndEnabled() && Hits(frame, own, layer, order)) {
        best = object;
        bestLayer = layer;
        bestOrder = order;
      }
    }
    for (GameObject* child : object->children()) Visit(child, frame, own, layer, order, raycastable);
  }

  // Sorting is compared first as it is cheap. Ties pass, so a later hit replaces an earlier one:
  // with a best of layer 1, order 5, a candidate at (1, 4) loses, while (1, 5) and (2, 0) go on to
  // the geometry test.
  bool Hits(const Frame& frame, const Rect& rect, int layer, int order) const {
    if (best && (layer < bestLayer || (layer == bestLayer && order < bestOrder))) return false;
    // The divisions below need nonzero scales. An object flattened on any axis can't be hit.
    if (frame.scale.x == 0 || frame.scale.y == 0 || frame.scale.z == 0) return false;
    // Without rotation, undoing position and scale is enough: point (130, 50) in a frame at (100,
    // 40) with scale 2 becomes local (15, 5).
    if (!frame.rotated)
      return rect.Contains({(point.x - frame.position.x) / frame.scale.x, (point.y - frame.position.y) / frame.scale.y});
    const Quaternion inverse = frame.rotation.Inverse();
    const Vector3 facing = frame.rotation * Vector3::forward();
    if (facing.z <= 0) return false;  // seen from behind
    auto unscale = [&](Vector3 v) { return Vector3{v.x / frame.scale.x, v.y / frame.scale.y, v.z / frame.scale.z}; };
    // The pointer becomes a ray along the forward axis, brought into the rect's own space.
    // Rotation is undone before scale, because the frame applies scale first.
    const Vector3 origin = unscale(inverse * (Vector3{point.x, point.y, 0} - frame.position));
    const Vector3 direction = unscale(inverse * Vector3::forward());
    // A ray almost parallel to the rect's plane has no usable crossing, and the division below
    // would blow up.
    if (std::abs(direction.z) < 1e-12f) return false;
    // The rect lies at local z = 0, so a ray starting at z = -5 with direction z = 1 meets it at t
    // = 5.
    const float t = -origin.z / direction.z;
    return rect.Contains({origin.x + t * direction.x, origin.y + t * direction.y});
  }
};

// ---- delivering ----

template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(GameObject* object) {
  std::vector<std::pair<Component*, H*>> out;
  if (!object || !object->alive() || !object->activeInHierarchy()) return out;
  for (Component* component : object->GetComponents<Component>()) {
    if (!component->isActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<H*>(component)) out.emplace_back(component, handler);
  }
  return out;
}

// The handlers are collected before the first call, so a hook may add or remove components without
// disturbing the loop; one that died meanwhile is skipped. The result tells whether any handler
// was found, not whether one ran.
template <class H, class F>
bool Execute(GameObject* object, const char* hook, F call) {
  auto handlers = HandlersOn<H>(object);
  auto* core = detail::CurrentCore();
  for (auto& [component, handler] : handlers) {
    if (!component->alive()) continue;
    H* h = handler;
    core->Call(component, hook, [&] { call(*h); });
  }
  return !handlers.empty();
}

// The search starts at the object itself and takes the nearest match, so a hit on a label inside a
// button reaches the button's handler. Disabled components don't count as handlers.
template <class H>
GameObject* FindHandler(GameObject* object) {
  for (GameObject* up = object; up; up = up->parent())
    if (!HandlersOn<H>(up).empty()) return up;
  return nullptr;
}

// An object counts as its own ancestor: for a parent and its child the result is the parent.
// Separate trees, or a null on either side, give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  const auto& systems = Systems();
  for (size_t i = systems.size(); i-- > 0;)
    if (EventSystem* system = systems[i].Get(); system && system->isActiveAndEnabled()) return system;
  return nullptr;
}

// Appending keeps the list in enabling order, which current() relies on when it searches from the
// back. The hook holds a Ref instead of a raw pointer, and compares with current() so that only
// one of several enabled systems processes the frame.
void EventSystem::OnEnable() {
  ChangedSystems().push_back(Ref<EventSystem>(this));
  hook_ = FrameHooks::AddMainThread([self = Ref<EventSystem>(this)] {
    if (EventSystem* system = self.Get(); system && system == current()) system->Process();
  });
}

// Hovered objects still receive their exit, but a press or drag in progress is dropped without an
// up, click or end-drag event.
void EventSystem::OnDisable() {
  FrameHooks::Remove(hook_);
  hook_ = 0;
  std::erase(ChangedSystems(), Ref<EventSystem>(this));
  EnterAndExit(nullptr);
  press_ = {};
  drag_ = {};
  dragging_ = eligibleForClick_ = false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.Get();
  if (old == object) return;
  // Stored before the handlers run, so both OnDeselect and OnSelect already see the new selection.
  selected_ = object;
  if (old) Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
  if (object) Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

// Starts from root canvases only, as Visit() reaches nested ones through the tree. The frame of a
// parent outside any canvas is computed here once, since the walk begins below it.
GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
  Walk walk;
  walk.point = screenPoint;
  for (Canvas* canvas : Canvas::enabledCanvases()) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    const Transform* up = canvas->transform()->parent();
    Frame parent;
    Rect parentRect;
    if (up) {
      parent.position = up->position();
      parent.rotation = up->rotation();
      parent.rotated = !(parent.rotation == Quaternion::identity());
      parent.scale = up->lossyScale();
      if (up->rectTransform()) parentRect = up->rectTransform()->rect();
    }
    walk.Visit(canvas->gameObject(), parent, parentRect, SortingLayer::GetLayerValueFromName(canvas->sortingLayerName()),
               canvas->sortingOrder(), false);
  }
  return walk.best;
}

void EventSystem::Process() {
  const bool down = Input::GetPointerDown(0);
  const bool held = Input::GetPointer(0);
  const bool up = Input::GetPointerUp(0);
  if (!down && !held && !up) {
    if (enter_ || !hovered_.empty()) EnterAndExit(nullptr);
    return;
  }
  const Input::PointerPosition at = Input::pointerPosition(0);
  const Vector2 position{at.x, at.y};
  // On the down frame the stored position belongs to the previous touch, so a difference would
  // report a false jump.
  data_.delta = down ? Vector2{} : position - data_.position;
  data_.position = position;
  GameObject* target = Raycast(position);
  data_.pointerCurrentRaycast = target;
  // Down and up may both be set in one frame. Both branches then run, and a very short tap still
  // gets its press and click.
  if (down) {
    EnterAndExit(target);
    Press(target);
  }
  if (up) {
    // Release comes before the exit, so the up and click handlers run while the object still
    // counts as hovered.
    Release(target);
    EnterAndExit(nullptr);
    return;
  }
  if (!down) EnterAndExit(target);
  MoveAndDrag();
}

void EventSystem::EnterAndExit(GameObject* target) {
  auto exit = [this](GameObject* object) {
    data_.pointerEnter = object;
    Execute<IPointerExitHandler>(object, "OnPointerExit", [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  };
  GameObject* entered = enter_.Get();
  if (!target || !entered) {
    // Everything hovered leaves, from the innermost out, then whatever a destroyed target left behind.
    for (GameObject* object = entered; object; object = object->parent()) {
      if (std::find(hovered_.begin(), hovered_.end(), Ref<GameObject>(object)) == hovered_.end()) continue;
      std::erase(hovered_, Ref<GameObject>(object));
      exit(object);
    }
    // Walks a copy because exit handlers can change the list. What is left here is no longer on
    // the parent chain of the entered object.
    for (const Ref<GameObject>& hovered : std::vector<Ref<GameObject>>(hovered_))
      if (GameObject* object = hovered.Get()) exit(object);
    hovered_.clear();
    enter_ = {};
    data_.pointerEnter = nullptr;
    if (!target) return;
  }
  if (entered == target) return;
  // Shared ancestors stay hovered. Moving from C to D, both children of B, exits C and enters D,
  // while B and everything above it hears nothing.
  GameObject* common = CommonRoot(entered, target);
  for (GameObject* object = entered; object && object != common; object = object->parent()) {
    exit(object);
    std::erase(hovered_, Ref<GameObject>(object));
  }
  enter_ = target;
  for (GameObject* object = target; object && object != common; object = object->parent()) {
    data_.pointerEnter = object;
    Execute<IPointerEnterHandler>(object, "OnPointerEnter", [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    hovered_.push_back(Ref<GameObject>(object));
  }
  // During the calls pointerEnter named each receiver in turn; afterwards it names the innermost
  // object again.
  data_.pointerEnter = target;
}

void EventSystem::Press(GameObject* target) {
  data_.pressPosition = data_.position;
  data_.dragging = dragging_ = false;
  eligibleForClick_ = true;
  // Pressing within the selected object keeps the selection; pressing elsewhere, or on nothing,
  // clears it.
  if (FindHandler<ISelectHandler>(target) != selected_.Get()) SetSelectedGameObject(nullptr);
  GameObject* pressed = FindHandler<IPointerDownHandler>(target);
  data_.pointerPress = pressed;
  if (pressed) {
    Execute<IPointerDownHandler>(pressed, "OnPointerDown", [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  } else {
    // An object that handles only clicks must still be remembered as pressed, or Release() could
    // not match it.
    pressed = FindHandler<IPointerClickHandler>(target);
  }
  press_ = pressed;
  data_.pointerPress = pressed;
  // Looked up separately from the press: a button inside a scrolling list can take the press while
  // the list becomes the drag candidate.
  GameObject* drag = FindHandler<IDragHandler>(target);
  drag_ = drag;
  if (drag)
    Execute<IInitializePotentialDragHandler>(drag, "OnInitializePotentialDrag", [this](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(data_);
    });
}

void EventSystem::Release(GameObject* target) {
  if (GameObject* pressed = press_.Get()) {
    data_.pointerPress = pressed;
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // The click handler is searched from the release target, so pressing one child of a button and
    // releasing over another still clicks.
    if (eligibleForClick_ && FindHandler<IPointerClickHandler>(target) == pressed)
      Execute<IPointerClickHandler>(pressed, "OnPointerClick", [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  press_ = {};
  data_.pointerPress = nullptr;
  eligibleForClick_ = false;
  // An end-drag goes out only if the drag really began; a candidate that never passed the
  // threshold is forgotten silently.
  if (GameObject* drag = drag_.Get(); drag && dragging_)
    Execute<IEndDragHandler>(drag, "OnEndDrag", [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
  drag_ = {};
  data_.dragging = dragging_ = false;
}

void EventSystem::MoveAndDrag() {
  GameObject* drag = drag_.Get();
  if (!drag || data_.delta == Vector2{}) return;
  // The distance is measured from the press, not from the last frame: from (100, 100) to (106,
  // 108) is 10, which just reaches the default threshold. OnDrag follows OnBeginDrag in the same
  // frame.
  if (!dragging_ && (data_.position - data_.pressPosition).magnitude() >= dragThreshold_) {
    Execute<IBeginDragHandler>(drag, "OnBeginDrag", [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    data_.dragging = dragging_ = true;
  }
  if (!dragging_) return;
  if (GameObject* pressed = press_.Get(); pressed && pressed != drag) {
    // A drag takes the touch from the pressed object: no click follows.
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    press_ = {};
    data_.pointerPress = nullptr;
    eligibleForClick_ = false;
  }
  // Read again, because the handlers above may have destroyed the object or disabled this system.
  if (drag_.Get()) Execute<IDragHandler>(drag, "OnDrag", [this](IDragHandler& h) { h.OnDrag(data_); });
}

}  // namespace Engine
