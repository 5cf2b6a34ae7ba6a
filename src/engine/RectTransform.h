#pragma once
// The layout rectangle of a UI object: anchors in the parent's rectangle, a pivot, an anchored position
// and a size delta. It drives x and y of the object's Transform, computed on read from the parents'
// rectangles, so a parent's resize moves its children as anchored, with nothing to propagate. An object
// has at most one: AddComponent<RectTransform> returns the existing one. Main thread.
#include <array>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace Engine {

class Canvas;
class CanvasScaler;
class Graphic;
class GraphicRaycaster;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value) { anchorMin_ = value; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value) { anchorMax_ = value; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 value) { pivot_ = value; }
  // The pivot's offset from the anchors' reference point (a root canvas reports its driven values).
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
  // The size beyond what the anchors span.
  Vector2 sizeDelta() const;
  void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }
  // The lower-left and upper-right corners' offsets from their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 value);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors both ends to one parent edge, `inset` away from it, with the given size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // In the object's own space: the pivot at (0, 0).
  Rect rect() const;
  // Lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // Screen-space canvases map world x and y to screen pixels (y up); a point is inside when it falls
  // in the rectangle where the view ray along +z crosses its plane.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The view ray through a screen point, in this object's space, where it crosses the plane z = 0;
  // empty when the plane is edge-on.
  std::optional<Vector2> ScreenPointToLocal(Vector2 screenPoint) const;

  Canvas* canvasHere() const { return canvas_; }  // the canvas on this object, if any
  Graphic* graphicHere() const { return graphic_; }
  CanvasScaler* scalerHere() const { return scaler_; }
  GraphicRaycaster* raycasterHere() const { return raycaster_; }

  // The rectangle and the position in the parent's space, given the parent's rectangle: the frame
  // walk of the event system resolves a whole tree with this, one step per object.
  struct Resolved {
    Vector2 localPosition;
    Rect rect;
  };
  Resolved Resolve(const Rect& parentRect) const;
  Rect ParentRect() const;
  float localZ() const;

 private:
  friend class Transform;
  friend class Canvas;
  friend class Graphic;
  friend void detail::LinkRect(GameObject* object, RectTransform* rect);
  friend void detail::LinkUi(GameObject* object, Component* component);
  friend void detail::UnlinkUi(Component* component);

  Vector2 LocalPosition2D() const;
  bool DrivenByCanvas() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Canvas* canvas_ = nullptr;    // linked by the canvas while it lives
  Graphic* graphic_ = nullptr;  // linked by the graphic while it lives
  CanvasScaler* scaler_ = nullptr;
  GraphicRaycaster* raycaster_ = nullptr;
};

}  // namespace Engine
