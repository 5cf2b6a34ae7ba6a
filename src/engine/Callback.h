#pragma once
// A listener: an owner handle plus a member function, a free function, or a keyed function object.
// Comparable (identity = owner and member, the function, or owner, key and the function object's
// type) and skips a dead owner, so a hub never calls into a destroyed component.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/Ref.h"

namespace Engine {

template <class... Args>
class Callback {
 public:
  Callback() = default;

  template <class C>
  Callback(C* owner, void (C::*method)(Args...)) {
    BindMember(owner, method);
  }
  template <class C>
  Callback(C* owner, void (C::*method)(Args...) const) {
    BindMember(owner, method);
  }
  Callback(void (*function)(Args...)) : kind_(function ? Kind::Free : Kind::Empty), free_(function) {}
  // `key` names the listener (KeyedBy finds it by the key alone); with an owner, the call is skipped
  // once the owner is dead. Two function objects under one key are told apart by their type (one
  // lambda expression is one type), and a function pointer by its value, as a member is for a member
  // listener.
  Callback(const void* key, std::function<void(Args...)> function, Ref<Object> owner = {})
      : kind_(key ? Kind::Keyed : Kind::Empty), owner_(owner.id()), key_(key) {
    if (!function) return;
    type_ = &function.target_type();
    if (auto* pointer = function.template target<void (*)(Args...)>()) free_ = *pointer;
    keyed_ = std::make_shared<const std::function<void(Args...)>>(std::move(function));
  }

  explicit operator bool() const { return kind_ != Kind::Empty; }
  // False once the owner is destroyed. Any thread.
  bool alive() const {
    if (kind_ == Kind::Empty) return false;
    return owner_.null() || detail::ObjectAlive(owner_);
  }
  ObjectId owner() const { return owner_; }
  // A keyed listener under `key` and `owner`, whatever its function.
  bool KeyedBy(const void* key, ObjectId owner) const {
    return kind_ == Kind::Keyed && key_ == key && owner_ == owner;
  }

  // Calls unless the owner is dead; returns whether it called. Main thread when it has an owner.
  template <class... A>
  bool operator()(A&&... args) const {
    switch (kind_) {
      case Kind::Empty: return false;
      case Kind::Free: free_(std::forward<A>(args)...); return true;
      case Kind::Member: {
        Object* owner = detail::ResolveObject(owner_);
        if (!owner) return false;
        thunk_(owner, member_, std::forward<A>(args)...);
        return true;
      }
      case Kind::Keyed:
        if (!keyed_ || (!owner_.null() && !detail::ResolveObject(owner_))) return false;
        (*keyed_)(std::forward<A>(args)...);
        return true;
    }
    return false;
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.kind_ != b.kind_ || !(a.owner_ == b.owner_)) return false;
    switch (a.kind_) {
      case Kind::Empty: return true;
      case Kind::Free: return a.free_ == b.free_;
      case Kind::Member: return a.thunk_ == b.thunk_ && std::memcmp(a.member_, b.member_, sizeof(a.member_)) == 0;
      case Kind::Keyed:
        return a.key_ == b.key_ && a.free_ == b.free_ &&
               (a.type_ == b.type_ || (a.type_ && b.type_ && *a.type_ == *b.type_));
    }
    return false;
  }

 private:
  enum class Kind : unsigned char { Empty, Free, Member, Keyed };
  using Thunk = void (*)(Object*, const unsigned char*, Args...);
  static constexpr size_t MEMBER_SIZE = sizeof(void (Object::*)());

  template <class C, class M>
  void BindMember(C* owner, M method) {
    static_assert(std::is_base_of_v<Object, C>, "a member callback's owner is an engine object");
    static_assert(sizeof(M) <= MEMBER_SIZE);
    if (!owner || !method) return;
    kind_ = Kind::Member;
    owner_ = static_cast<const Object*>(owner)->instanceId();
    std::memcpy(member_, &method, sizeof(M));
    thunk_ = [](Object* object, const unsigned char* bytes, Args... args) {
      M bound;
      std::memcpy(&bound, bytes, sizeof(M));
      (static_cast<C*>(object)->*bound)(std::forward<Args>(args)...);
    };
  }

  Kind kind_ = Kind::Empty;
  ObjectId owner_;
  void (*free_)(Args...) = nullptr;
  Thunk thunk_ = nullptr;
  alignas(void*) unsigned char member_[MEMBER_SIZE] = {};
  const void* key_ = nullptr;
  const std::type_info* type_ = nullptr;  // of the keyed function object; null without one
  std::shared_ptr<const std::function<void(Args...)>> keyed_;
};

}  // namespace Engine
