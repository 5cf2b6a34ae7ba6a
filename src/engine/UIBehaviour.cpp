/*
 * Walks a GameObject subtree from the top down and calls the parent and canvas hooks on its
 * enabled UI components.
 */
#include "engine/UIBehaviour.h"

#include "engine/Transform.h"
#include "engine/detail/Core.h"

namespace Engine {

RectTransform* UIBehaviour::rectTransform() const { return transform() ? transform()->rectTransform() : nullptr; }

void UIBehaviour::NotifyTree(GameObject* root, bool parentChanged) {
  auto* core = detail::CurrentCore();
  if (!core || !root) return;
  std::vector<GameObject*> pending{root};
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    // An inactive object drops out with its whole subtree, since its children are not pushed.
    if (!object->alive() || !object->activeInHierarchy()) continue;
    for (UIBehaviour* ui : object->GetComponents<UIBehaviour>()) {
      if (!ui->isActiveAndEnabled()) continue;
      if (parentChanged) core->Call(ui, "OnTransformParentChanged", [ui] { ui->OnTransformParentChanged(); });
      // Asked again because the parent hook may have disabled the component.
      if (ui->isActiveAndEnabled())
        core->Call(ui, "OnCanvasHierarchyChanged", [ui] { ui->OnCanvasHierarchyChanged(); });
    }
    const auto& children = object->children();
    // Pushed in reverse, so that the stack pops the first child first.
    for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i]);
  }
}

namespace detail {

void TransformParentChanged(GameObject* moved) { UIBehaviour::NotifyTree(moved, true); }

}  // namespace detail
}  // namespace Engine
