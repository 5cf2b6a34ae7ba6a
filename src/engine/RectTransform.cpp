/*
 * Computes a UI object's rectangle and local position on demand from its anchors, pivot, offset
 * and size, and feeds them to its Transform. Resolve does the arithmetic for one object from its
 * parent's rectangle; ParentRect recurses upwards until an object has no parent with a rectangle.
 * A root canvas in screen space takes its values from the screen instead. The link functions keep
 * the raw component pointers that decide which of the two cases applies.
 */
#include "engine/RectTransform.h"

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/detail/UiHooks.h"

namespace Engine {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

Vector2 ScreenSize() {
  return {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

// Zero or a negative scale counts as 1, because the screen size is divided by the result.
float Factor(const Canvas* canvas) {
  const float factor = canvas->scaleFactor();
  return factor > 0 ? factor : 1;
}

}  // namespace

namespace detail {

RectTransform* ExistingRect(const GameObject* object) { return object->transform()->rectTransform(); }

void LinkRect(GameObject* object, RectTransform* rect) {
  Transform* transform = object->transform();
  // Keep the object where it stands: the anchored position takes over its x and y.
  const Vector3 before = transform->localPosition_;
  transform->rect_ = rect;
  const Transform* up = transform->parent();
  const Rect parentRect = up && up->rectTransform() ? up->rectTransform()->rect() : Rect{};
  const RectTransform::Resolved at = rect->Resolve(parentRect);
  // Resolve's position includes anchoredPosition_, so this relies on that still being zero. With
  // the anchor point at (100, 50), an object at (30, 20) gets (-70, -30) and resolves back to (30,
  // 20).
  rect->anchoredPosition_ = Vector2{before.x, before.y} - at.localPosition;
}

void EnsureRect(GameObject* object) {
  if (!ExistingRect(object)) object->AddComponent<RectTransform>();
}

void LinkUi(GameObject* object, Component* component) {
  RectTransform* rect = ExistingRect(object);
  if (!rect) return;
  if (auto* canvas = dynamic_cast<Canvas*>(component)) {
    if (rect->canvasHere()) {
      Log::Error("'" + object->name() + "' already has a Canvas: the second one is not used");
      return;
    }
    rect->canvas_ = canvas;
  } else if (auto* scaler = dynamic_cast<CanvasScaler*>(component)) {
    if (!rect->scaler_) rect->scaler_ = scaler;
  } else if (auto* raycaster = dynamic_cast<GraphicRaycaster*>(component)) {
    if (!rect->raycaster_) rect->raycaster_ = raycaster;
  } else if (auto* graphic = dynamic_cast<Graphic*>(component)) {
    if (rect->graphicHere()) {
      Log::Error("'" + object->name() + "' already has a graphic: " + component->typeName() + " is not drawn");
      return;
    }
    rect->graphic_ = graphic;
  }
}

void UnlinkUi(Component* component) {
  if (!component->gameObject()) return;
  RectTransform* rect = component->gameObject()->transform()->rectTransform();
  if (!rect) return;
  // A slot is cleared only if it holds this very component, so removing a rejected duplicate
  // leaves the linked one in place.
  if (static_cast<Component*>(rect->canvas_) == component) rect->canvas_ = nullptr;
  if (static_cast<Component*>(rect->graphic_) == component) rect->graphic_ = nullptr;
  if (static_cast<Component*>(rect->scaler_) == component) rect->scaler_ = nullptr;
  if (static_cast<Component*>(rect->raycaster_) == component) rect->raycaster_ = nullptr;
}

bool IsLinkedRectTransform(const Object* object) {
  auto* rect = dynamic_cast<const RectTransform*>(object);
  return rect && rect->gameObject() && rect->gameObject()->transform()->rectTransform() == rect;
}

}  // namespace detail

// ---- Transform's driven values ----

Vector3 Transform::DrivenLocalPosition() const {
  const Vector2 xy = rect_->LocalPosition2D();
  return {xy.x, xy.y, localPosition_.z};
}

void Transform::SetDrivenLocalPosition(Vector3 value) {
  // z is not part of the layout, so it is stored even on a driven canvas, whose x and y writes are
  // dropped.
  localPosition_.z = value.z;
  if (rect_->DrivenByCanvas()) return;
  // Taking the offset out of the resolved position leaves the anchor point: with that at (100,
  // 50), a value of (130, 40) stores (30, -10).
  const Vector2 anchorPoint = rect_->Resolve(rect_->ParentRect()).localPosition - rect_->anchoredPosition_;
  rect_->anchoredPosition_ = Vector2{value.x, value.y} - anchorPoint;
}

// Cancels the parent's scale so that the canvas ends up at the factor itself: factor 2 under a
// parent scaled 0.5 gives 4. A zero parent axis gives 0 instead of a division by zero.
Vector3 Transform::DrivenLocalScale() const {
  if (!rect_->DrivenByCanvas()) return localScale_;
  const float factor = Factor(rect_->canvas_);
  const Transform* up = parent();
  const Vector3 parentScale = up ? up->lossyScale() : Vector3::one();
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {divide(factor, parentScale.x), divide(factor, parentScale.y), divide(factor, parentScale.z)};
}

// ---- RectTransform ----

bool RectTransform::DrivenByCanvas() const {
  return canvas_ && canvas_->enabled() && canvas_->renderMode() != RenderMode::WorldSpace && canvas_->isRootCanvas();
}

Rect RectTransform::ParentRect() const {
  const Transform* up = transform()->parent();
  const RectTransform* parent = up ? up->rectTransform() : nullptr;
  return parent ? parent->rect() : Rect{};
}

RectTransform::Resolved RectTransform::Resolve(const Rect& parentRect) const {
  if (DrivenByCanvas()) {
    // The size is in canvas units: 1920 by 1080 pixels at factor 2 give 960 by 540, which the
    // driven scale turns back into pixels. The rectangle is centred whatever the pivot.
    const Vector2 size = ScreenSize() / Factor(canvas_);
    return {LocalPosition2D(), Rect(-size.x / 2, -size.y / 2, size.x, size.y)};
  }
  const Vector2 parentSize = parentRect.size();
  // Stretched anchors add their share of the parent: 0 to 1 in a parent 200 wide with a delta of
  // -20 gives 180. Equal anchors add nothing, so the delta is the size.
  const Vector2 size = sizeDelta_ + Vector2::Scale(anchorMax_ - anchorMin_, parentSize);
  const Vector2 anchorPoint = parentRect.min() + Vector2::Scale(Lerp(anchorMin_, anchorMax_, pivot_), parentSize);
  return {anchorPoint + anchoredPosition_, Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y)};
}

// Resolve calls this only on a driven canvas, and this calls Resolve only otherwise, so the two
// never loop.
Vector2 RectTransform::LocalPosition2D() const {
  if (DrivenByCanvas()) {
    const Vector2 screen = ScreenSize();
    const Vector3 centre{screen.x / 2, screen.y / 2, 0};
    const Transform* up = transform()->parent();
    const Vector3 local = up ? up->InverseTransformPoint(centre) : centre;
    return {local.x, local.y};
  }
  return Resolve(ParentRect()).localPosition;
}

Vector2 RectTransform::anchoredPosition() const {
  if (DrivenByCanvas()) {
    const Vector2 local = LocalPosition2D();
    const Rect parentRect = ParentRect();
    return local - (parentRect.min() + Vector2::Scale(Lerp(anchorMin_, anchorMax_, pivot_), parentRect.size()));
  }
  return anchoredPosition_;
}

Vector2 RectTransform::sizeDelta() const {
  if (DrivenByCanvas()) return ScreenSize() / Factor(canvas_) - Vector2::Scale(anchorMax_ - anchorMin_, ParentRect().size());
  return sizeDelta_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta(), pivot_); }

// Moves the lower-left corner and keeps the upper-right one. With position 10, delta 100 and pivot
// 0.5 the offsets are -40 and 60; setting -20 makes the delta 80 and the position 20, so the upper
// offset stays 60.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta(), Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  sizeDelta_[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  anchorMin_[axis] = anchorMax_[axis] = end ? 1.0f : 0.0f;
  sizeDelta_[axis] = size;
  // Places the pivot so that the near side lies at the inset: from the right edge, inset 10, size
  // 50 and pivot 0.5 give -35, and the right side is then at -35 + 25 = -10.
  anchoredPosition_[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
}

float RectTransform::localZ() const { return transform()->localPosition_.z; }

Rect RectTransform::rect() const { return Resolve(ParentRect()).rect; }

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& corner : corners) corner = transform()->TransformPoint(corner);
  return corners;
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
  // The world-to-local map is affine, so two points of the view ray give it whole.
  const Vector3 a = transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  const Vector3 b = transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 1});
  const Vector3 d = b - a;
  if (std::abs(d.z) < 1e-12f) return std::nullopt;
  // Solves a.z + t * d.z = 0: a.z = -5 and d.z = 2 give t = 2.5. A negative t is accepted too, so
  // a plane on either side of world z = 0 is hit.
  const float t = -a.z / d.z;
  return Vector2{a.x + t * d.x, a.y + t * d.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  const std::optional<Vector2> local = ScreenPointToLocal(screenPoint);
  return local && rect().Contains(*local);
}

}  // namespace Engine
