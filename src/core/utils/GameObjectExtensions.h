#pragma once
#include "engine/GameObject.h"

namespace GameObjectExtensions {

// The T on the object itself, else the first T on its ancestors (active or not); null when none.
template <class T>
T* GetComponentInSelfOrFirstParent(const Engine::GameObject* go) {
  for (const Engine::GameObject* object = go; object; object = object->parent()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace GameObjectExtensions
