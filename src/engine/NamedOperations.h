#pragma once
// Operations of component types reachable by name (platform messages, animation events): a table
// "OperationName" -> member, looked up on a component's dynamic type, so an operation registered on
// a base class reaches derived components too. Registrations made inside a world go with it; those
// made before any world (Register() functions) last. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/GameObject.h"

namespace Engine::NamedOperations {

// Calls the member on the component (already known to be of the registered type) with the text
// argument; members without an argument ignore it.
using Invoker = std::function<void(Component&, const std::string&)>;

namespace detail {
void Add(std::string name, std::type_index type, std::function<bool(const Component&)> matches, Invoker invoke);
}

// A name registered again for the same type replaces its member.
template <class T>
void Register(std::string name, void (T::*method)(const std::string&)) {
  static_assert(std::is_base_of_v<Component, T>, "named operations belong to component types");
  detail::Add(
      std::move(name), typeid(T), [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
      [method](Component& component, const std::string& text) { (static_cast<T&>(component).*method)(text); });
}
template <class T>
void Register(std::string name, void (T::*method)()) {
  static_assert(std::is_base_of_v<Component, T>, "named operations belong to component types");
  detail::Add(
      std::move(name), typeid(T), [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
      [method](Component& component, const std::string&) { (static_cast<T&>(component).*method)(); });
}

// The component's operation of that name (exact name): the one registered for its own type, else the
// first registered for one of its bases (a virtual member reaches the override); empty when none.
Invoker Find(const Component& component, std::string_view name);

}  // namespace Engine::NamedOperations
