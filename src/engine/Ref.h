#pragma once
// Weak handle to a scene object or component: reads empty once its object is destroyed.
// Trivially copyable, safe to copy and to test for liveness on any thread; Get() on the main thread.
// Generations never restart, so a stale handle (even from an earlier world) never aliases a new object.
#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace Engine {

namespace detail {
Object* ResolveObject(ObjectId id);  // main thread
bool ObjectAlive(ObjectId id);       // any thread
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Engine::Object");
    if (object) id_ = static_cast<const Object*>(object)->instanceId();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  static Ref FromId(ObjectId id) {
    Ref ref;
    ref.id_ = id;
    return ref;
  }

  T* Get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Engine::Object");
    return static_cast<T*>(detail::ResolveObject(id_));
  }
  T* operator->() const { return Get(); }
  bool alive() const { return detail::ObjectAlive(id_); }
  explicit operator bool() const { return alive(); }
  ObjectId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

static_assert(std::is_trivially_copyable_v<Ref<Object>>);

}  // namespace Engine
