#pragma once
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace TransformExtensions {

// By layer name; an unknown name is logged and changes nothing.
void SetLayer(Engine::GameObject* go, std::string_view layerName, bool includeInactive, bool withChildren);
// `go` itself always; with withChildren every object under it, those in inactive branches only with
// includeInactive. A layer outside 0-31 is logged and changes nothing.
void SetLayer(Engine::GameObject* go, int layerNumber, bool includeInactive, bool withChildren);

// Destroys (at the end of the frame) the object of every direct child.
void DestroyAllChildren(Engine::Transform* transform);
void DisableAllChildren(Engine::Transform* transform);
// The direct children, in sibling order; the inactive ones only with includeInactive.
std::vector<Engine::Transform*> GetFirstLevelChildren(Engine::Transform* parent, bool includeInactive);

}  // namespace TransformExtensions
