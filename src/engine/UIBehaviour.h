#pragma once
// Base of the UI components: hooks for a change of parent and of the canvases above, delivered to
// components that are enabled on active objects (exceptions logged like every hook). Main thread.
#include "engine/GameObject.h"
#include "engine/detail/UiHooks.h"

namespace Engine {

class RectTransform;
class Canvas;

class UIBehaviour : public Component {
 public:
  bool IsActive() const { return isActiveAndEnabled(); }
  RectTransform* rectTransform() const;

 protected:
  // After this object or one of its ancestors moved to another parent.
  virtual void OnTransformParentChanged() {}
  // After the canvases above may have changed: a reparent, or a canvas above enabled or disabled.
  virtual void OnCanvasHierarchyChanged() {}

 private:
  friend void detail::TransformParentChanged(GameObject* moved);
  friend class Canvas;
  static void NotifyTree(GameObject* root, bool parentChanged);
};

}  // namespace Engine
