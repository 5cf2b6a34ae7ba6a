#pragma once
// What the scene model tells the UI layer. Engine-internal.
namespace Engine {
class GameObject;
class Object;
}  // namespace Engine

namespace Engine::detail {

// After a reparent: the parent and canvas-hierarchy hooks of the UI components in the moved tree.
void TransformParentChanged(GameObject* moved);
// A RectTransform goes only with its object, like a Transform.
bool IsLinkedRectTransform(const Object* object);

}  // namespace Engine::detail
