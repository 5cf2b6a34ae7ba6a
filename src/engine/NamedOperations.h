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
#include "engine/Ref.h"

namespace Engine::NamedOperations {

// What a caller offers (a platform message its text; an animation event all four); each member takes
// the part its signature asks for, a member without a parameter none.
struct Argument {
  std::string text;
  int integer = 0;
  float number = 0;
  Ref<Object> object;

  static Argument WithText(std::string value) {
    Argument a;
    a.text = std::move(value);
    return a;
  }
  static Argument WithInt(int value) {
    Argument a;
    a.integer = value;
    return a;
  }
  static Argument WithFloat(float value) {
    Argument a;
    a.number = value;
    return a;
  }
  static Argument WithObject(Ref<Object> value) {
    Argument a;
    a.object = value;
    return a;
  }
};

// Calls the member on the component (already known to be of the registered type).
using Invoker = std::function<void(Component&, const Argument&)>;

namespace detail {
void Add(std::string name, std::type_index type, std::function<bool(const Component&)> matches, Invoker invoke);

template <class T, class F>
void Bind(std::string name, F call) {
  static_assert(std::is_base_of_v<Component, T>, "named operations belong to component types");
  detail::Add(
      std::move(name), typeid(T), [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
      [call](Component& component, const Argument& argument) { call(static_cast<T&>(component), argument); });
}
}  // namespace detail

// A name registered again for the same type replaces its member.
template <class T>
void Register(std::string name, void (T::*method)()) {
  detail::Bind<T>(std::move(name), [method](T& c, const Argument&) { (c.*method)(); });
}
template <class T>
void Register(std::string name, void (T::*method)(const std::string&)) {
  detail::Bind<T>(std::move(name), [method](T& c, const Argument& a) { (c.*method)(a.text); });
}
template <class T>
void Register(std::string name, void (T::*method)(int)) {
  detail::Bind<T>(std::move(name), [method](T& c, const Argument& a) { (c.*method)(a.integer); });
}
template <class T>
void Register(std::string name, void (T::*method)(float)) {
  detail::Bind<T>(std::move(name), [method](T& c, const Argument& a) { (c.*method)(a.number); });
}
// An object argument that is gone, or not a U, arrives as null.
template <class T, class U>
  requires std::is_base_of_v<Object, U>
void Register(std::string name, void (T::*method)(U*)) {
  detail::Bind<T>(std::move(name), [method](T& c, const Argument& a) { (c.*method)(dynamic_cast<U*>(a.object.Get())); });
}

// The component's operation of that name (exact name): the one registered for its own type, else the
// first registered for one of its bases (a virtual member reaches the override); empty when none.
Invoker Find(const Component& component, std::string_view name);

}  // namespace Engine::NamedOperations
