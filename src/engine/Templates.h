#pragma once
// Templates: registered builders of scene-object trees by path, each declaring its root component
// type. Instantiating builds and wires the whole tree first, then wakes its active components in tree
// order (parents before children, add order), then enables them. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/GameObject.h"

namespace Engine::Templates {

// Builds the tree (GameObject::Create, AddComponent, wiring) and returns its root.
using Builder = std::function<GameObject*()>;

namespace detail {
void Add(std::string path, Builder builder, void (*throwRoot)(), bool (*rootHas)(GameObject*),
         const std::type_info& rootType);
// Throws a null pointer of the template's declared root type; returns when there is no such template.
void ThrowRoot(std::string_view path);
}  // namespace detail

// Registered with no world: kept for every world; while a world exists: dropped with it.
template <class Root>
void Register(std::string path, Builder builder) {
  static_assert(std::is_base_of_v<Component, Root>, "a template declares its root component type");
  detail::Add(
      std::move(path), std::move(builder), [] { throw static_cast<Root*>(nullptr); },
      [](GameObject* root) { return root->GetComponent<Root>() != nullptr; }, typeid(Root));
}

bool Has(std::string_view path);  // exact path first, then case-insensitive
// The declared root type's full dotted name (Engine::TypeName); empty for an unknown path.
std::string RootTypeName(std::string_view path);

// Null (logged) for an unknown path or a builder that fails.
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

// Whether the declared root type is a T, without building anything.
template <class T>
bool RootCarries(std::string_view path) {
  try {
    detail::ThrowRoot(path);
  } catch (T*) {
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace Engine::Templates
