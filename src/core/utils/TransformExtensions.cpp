#include "core/utils/TransformExtensions.h"

#include <string>

#include "engine/Layers.h"
#include "engine/Log.h"

namespace TransformExtensions {

void SetLayer(Engine::GameObject* go, std::string_view layerName, bool includeInactive, bool withChildren) {
  if (!go) return;
  const int layer = Engine::LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    Engine::Log::Error("SetLayer: no layer is named \"" + std::string(layerName) + "\"");
    return;
  }
  SetLayer(go, layer, includeInactive, withChildren);
}

void SetLayer(Engine::GameObject* go, int layerNumber, bool includeInactive, bool withChildren) {
  if (!go) return;
  if (layerNumber < 0 || layerNumber >= Engine::LayerMask::LAYER_COUNT) {
    Engine::Log::Error("SetLayer: layer " + std::to_string(layerNumber) + " is outside 0-31");
    return;
  }
  go->SetLayer(layerNumber);
  if (!withChildren) return;
  for (Engine::Transform* transform : go->GetComponentsInChildren<Engine::Transform>(includeInactive))
    transform->gameObject()->SetLayer(layerNumber);
}

void DestroyAllChildren(Engine::Transform* transform) {
  if (!transform) return;
  for (Engine::Transform* child : GetFirstLevelChildren(transform, true)) Engine::Object::Destroy(child->gameObject());
}

void DisableAllChildren(Engine::Transform* transform) {
  if (!transform) return;
  // A copy: the hooks that deactivation runs may change the hierarchy.
  for (Engine::Transform* child : GetFirstLevelChildren(transform, true)) child->gameObject()->SetActive(false);
}

std::vector<Engine::Transform*> GetFirstLevelChildren(Engine::Transform* parent, bool includeInactive) {
  std::vector<Engine::Transform*> children;
  if (!parent) return children;
  for (Engine::Transform* transform : parent->gameObject()->GetComponentsInChildren<Engine::Transform>(includeInactive))
    if (transform->parent() == parent) children.push_back(transform);
  return children;
}

}  // namespace TransformExtensions
