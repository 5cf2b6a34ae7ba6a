#pragma once
// Scene objects and their components. The world owns objects (creation order), an object owns its
// components (add order). Destroy is logical at the documented moment; memory is freed only at the
// end of the frame (or at teardown), so raw pointers stay valid until then. Keep Ref<T> for links.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Engine {

class Component;
class GameObject;
class Transform;
class RectTransform;
class Collider;
struct Collision;

namespace detail {
struct Core;
struct Hooks;
const std::vector<Component*>& LiveComponents();
const std::vector<std::uint32_t>& LiveClasses();  // beside LiveComponents: class numbers, 0 for none
bool Findable(const Component* component, bool includeInactive);
// One RectTransform per object, made on demand for the UI components that need one.
RectTransform* ExistingRect(const GameObject* object);
void LinkRect(GameObject* object, RectTransform* rect);
void EnsureRect(GameObject* object);
// Tells the object's RectTransform of the canvas or graphic on it; the link goes when it is destroyed.
void LinkUi(GameObject* object, Component* component);
void UnlinkUi(Component* component);

// Each component class is numbered when its first instance is added, so whether a class is a T is
// asked of dynamic_cast once per thread and remembered: a failing cast compares type names base by
// base, and the finds walk every component of the world.
std::uint32_t NewClassNumber();
template <class T>
std::uint32_t ClassNumber() {
  static const std::uint32_t number = NewClassNumber();
  return number;
}
template <class T>
std::vector<std::uint8_t>& ClassAnswers() {
  thread_local std::vector<std::uint8_t> answers;  // by class number: 0 not asked, 1 a T, 2 not
  return answers;
}
// True when the class numbered so is known not to be a T.
template <class T>
bool SurelyNot(std::uint32_t number) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return false;
  } else {
    const auto& answers = ClassAnswers<T>();
    return number < answers.size() && answers[number] == 2;
  }
}
template <class T>
T* As(Component* component);
template <class T, class Take>
void ForEachLive(bool includeInactive, Take&& take);
}  // namespace detail

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;  // the object's name
  const std::string& tag() const;
  // Full dotted type name of the dynamic type ("ZQCore.Utils.CoroutineHelper").
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled on an active object, with its enable hook delivered.
  bool isActiveAndEnabled() const { return enabledState_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;

  // Registers the routine and runs it to its first wait. Refused (logged, empty handle) on an
  // inactive or destroyed host. Deactivating the object stops them; disabling the component does not.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);  // a routine of this host
  void StopAllRoutines();

 protected:
  Component() = default;

  // Hooks. An exception escaping one is logged with the type name and the frame goes on.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

 private:
  friend struct detail::Core;
  friend struct detail::Hooks;
  friend class GameObject;
  friend class detail::Scheduler;
  friend bool detail::Findable(const Component* component, bool includeInactive);
  template <class T>
  friend T* detail::As(Component* component);

  GameObject* gameObject_ = nullptr;
  std::uint32_t classNumber_ = 0;  // 0: not numbered, asked of dynamic_cast each time
  size_t slot_ = 0;                // index in the world's component list
  std::vector<uint64_t> routines_;  // ids of the routines it hosts, in start order
  bool enabled_ = true;
  bool woken_ = false;
  bool enabledState_ = false;  // enable hook delivered, disable not yet
  bool started_ = false;
  bool destroying_ = false;
  bool buildPending_ = false;  // added during a build: wakes when the build ends
  bool hooks_ = true;          // false for Transform
};

namespace detail {
// The per-frame passes a component takes part in: those whose hook its class overrides.
enum FramePass : uint8_t { PASS_FIXED_UPDATE = 1, PASS_UPDATE = 2, PASS_LATE_UPDATE = 4, PASS_ALL = 7 };
}  // namespace detail

class GameObject final : public Object {
 public:
  // Creates a root object in the current world. Refused (logged, null) without a world or while
  // the world tears down.
  static GameObject* Create(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivation runs disable hooks and stops the components' routines; activation wakes components
  // that never woke, then runs enable hooks.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* root();
  // True when this object's root is marked to survive scene loads.
  bool survivesSceneLoad() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  explicit GameObject(std::string name);
  friend struct detail::Core;
  friend class Transform;

  bool AcceptsComponent(const std::type_info& type) const;
  void AttachComponent(std::unique_ptr<Component> component, uint8_t passes);
  // Decided once per class: an override the engine cannot name from here (protected or private in
  // T) is one T declares, so only a hook reached as Component's own is skipped.
  template <class T>
  static constexpr uint8_t PassesOf() {
    using Hook = void (Component::*)();
    uint8_t passes = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; }) passes |= detail::PASS_FIXED_UPDATE;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) passes |= detail::PASS_UPDATE;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; }) passes |= detail::PASS_LATE_UPDATE;
    return passes;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivor_ = false;  // meaningful on roots
  bool destroying_ = false;
  size_t slot_ = 0;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a component type");
  static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
  if constexpr (std::is_same_v<T, RectTransform>) {
    if (RectTransform* existing = detail::ExistingRect(this)) return existing;
  }
  if (!AcceptsComponent(typeid(T))) return nullptr;
  if constexpr (requires { T::NEEDS_RECT_TRANSFORM; } || requires { T::LINKS_TO_RECT_TRANSFORM; }) detail::EnsureRect(this);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  static_cast<Component*>(raw)->classNumber_ = detail::ClassNumber<T>();
  if constexpr (std::is_same_v<T, RectTransform>) {
    static_cast<Component*>(raw)->hooks_ = false;  // layout data only, like the Transform
    detail::LinkRect(this, raw);
  }
  if constexpr (requires { T::NEEDS_RECT_TRANSFORM; } || requires { T::LINKS_TO_RECT_TRANSFORM; }) detail::LinkUi(this, raw);
  AttachComponent(std::move(component), PassesOf<T>());
  return raw;
}

template <class T>
T* detail::As(Component* component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;
  } else {
    const std::uint32_t number = component->classNumber_;
    if (number == 0) return dynamic_cast<T*>(component);
    if (SurelyNot<T>(number)) return nullptr;
    T* typed = dynamic_cast<T*>(component);
    auto& answers = ClassAnswers<T>();
    if (number >= answers.size()) answers.resize(number + 1, 0);
    answers[number] = typed ? 1 : 2;
    return typed;
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (component->destroying_) continue;
    if (auto* typed = detail::As<T>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& component : components_) {
    if (component->destroying_) continue;
    if (auto* typed = detail::As<T>(component.get())) out.push_back(typed);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* object = this; object; object = object->parent_) {
    if (!includeInactive && !object->activeInHierarchy_) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (destroying_ || (!includeInactive && !activeInHierarchy_)) return;
  for (const auto& component : components_) {
    if (component->destroying_) continue;
    if (auto* typed = detail::As<T>(component.get())) {
      out.push_back(typed);
      if (firstOnly) return;
    }
  }
  for (const GameObject* child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}

// Hands each findable live T to `take` in creation order while it returns true; classes known not to
// be a T are passed over by their number alone.
template <class T, class Take>
void detail::ForEachLive(bool includeInactive, Take&& take) {
  const auto& live = LiveComponents();
  const auto& classes = LiveClasses();
  for (size_t i = 0; i < live.size(); ++i) {
    if (SurelyNot<T>(classes[i]) || !live[i]) continue;
    T* typed = As<T>(live[i]);
    if (typed && Findable(live[i], includeInactive) && !take(typed)) return;
  }
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::ForEachLive<T>(includeInactive, [&found](T* typed) {
    found = typed;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::ForEachLive<T>(includeInactive, [&out](T* typed) {
    out.push_back(typed);
    return true;
  });
  return out;
}

}  // namespace Engine
