/*
 * Runs the life of objects and components, from creation through activation and parenting to
 * destruction, and does the transform arithmetic. The public methods look up the current core and
 * pass the work to it; the core updates flags and lists and calls the hooks. Hooks may run any
 * code, so state flags are set before a hook is called and component lists are copied before hooks
 * run over them. Destruction has stages: a queue, then hooks and unlinking, then a graveyard that
 * owns the memory until Free(). Each slot number is an index into a core list and must change
 * together with it.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "engine/detail/Core.h"
#include "engine/detail/ObjectTable.h"
#include "engine/detail/UiHooks.h"

namespace Engine {

// ---- Component ----

Component::~Component() = default;

// Null until the component is attached to an object, as are the results of the other accessors
// here in their own way: name and tag fall back to an empty string.
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

std::string Component::typeName() const { return TypeName(typeid(*this)); }

// Off an object or without a world there are no hooks to run, so only the flag is stored. Enable()
// reads it later, when the component wakes.
void Component::SetEnabled(bool enabled) {
  auto* core = detail::CurrentCore();
  if (core && gameObject_) {
    core->SetEnabled(this, enabled);
  } else {
    enabled_ = enabled;
  }
}

// Every refusal yields an empty handle, which StopRoutine() ignores. An empty routine is refused
// without a log line; the other cases are reported.
RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine) return {};
  auto* core = detail::CurrentCore();
  if (!core || !gameObject_) {
    Log::Error("Routine couldn't be started: " + typeName() + " is not on a scene object of a live world");
    return {};
  }
  if (core->tearingDown) {
    Log::Warning("Routine couldn't be started on " + typeName() + " ('" + name() + "'): the world is shutting down");
    return {};
  }
  if (destroying_) {
    Log::Error("Routine couldn't be started on " + typeName() + " ('" + name() + "'): it is destroyed");
    return {};
  }
  if (!gameObject_->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + name() + "' is inactive (" + typeName() +
               ")");
    return {};
  }
  return core->routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  auto* core = detail::CurrentCore();
  if (!core || !handle) return;
  // Only a routine hosted by this component can be stopped through it; a handle obtained from
  // another component has no effect.
  if (std::find(routines_.begin(), routines_.end(), handle.id) == routines_.end()) return;
  core->routines.Stop(handle.id);
}

void Component::StopAllRoutines() {
  if (auto* core = detail::CurrentCore()) core->routines.StopHost(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  auto* core = detail::CurrentCore();
  if (!core) {
    Log::Error("GameObject '" + name + "' refused: there is no world");
    return nullptr;
  }
  return core->CreateObject(std::move(name));
}

// Without a world only the object's own flag changes, and activity in the hierarchy is not
// recomputed.
void GameObject::SetActive(bool active) {
  if (auto* core = detail::CurrentCore()) {
    core->SetActive(this, active);
  } else {
    activeSelf_ = active;
  }
}

GameObject* GameObject::root() {
  GameObject* object = this;
  while (object->parent_) object = object->parent_;
  return object;
}

// Only the root's mark counts. A mark on an object further down is ignored while it has a parent.
bool GameObject::survivesSceneLoad() const {
  const GameObject* object = this;
  while (object->parent_) object = object->parent_;
  return object->survivor_;
}

bool GameObject::AcceptsComponent(const std::type_info& type) const {
  auto* core = detail::CurrentCore();
  if (!core) {
    Log::Error("Component " + TypeName(type) + " refused on '" + name_ + "': there is no world");
    return false;
  }
  return core->AcceptsComponent(this, type);
}

// Needs a current world, as the core is used without a check. AcceptsComponent() is the step that
// tests for one.
void GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t passes) {
  detail::CurrentCore()->Attach(this, std::move(component), passes);
}

// ---- Transform ----

Transform* Transform::parent() const {
  GameObject* parent = gameObject()->parent();
  return parent ? parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  auto* core = detail::CurrentCore();
  if (!core) return;
  // World values must be read before the link changes, because they are computed through the old
  // parent chain.
  const Vector3 position = this->position();
  const Quaternion rotation = this->rotation();
  const Vector3 scale = lossyScale();
  GameObject* before = gameObject()->parent();
  core->SetParent(gameObject(), parent ? parent->gameObject() : nullptr);
  // The core may have refused the move, for example because of a cycle. An unchanged parent means
  // there is nothing to restore or announce.
  if (gameObject()->parent() == before) return;
  Moved();  // a new chain, and perhaps a new body
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    // The new local scale is the old world scale divided by the parent's: 2 under a parent of 4
    // becomes 0.5. A zero parent scale gives 0 instead of infinity.
    const Vector3 parentScale = parent && gameObject()->parent() ? parent->lossyScale() : Vector3::one();
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
  }
  detail::TransformParentChanged(gameObject());
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* up = t->parent()) t = up;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// Goes down one name per slash-separated part, taking the first child with that name and not
// trying a later namesake. An empty path gives null; "a/" gives the same as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (GameObject* child : current->gameObject()->children()) {
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// Roots have no sibling list, so they report 0, and SetSiblingIndex() leaves them alone.
int Transform::GetSiblingIndex() const {
  GameObject* parent = gameObject()->parent();
  if (!parent) return 0;
  const auto& siblings = parent->children();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), gameObject()) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  GameObject* parent = gameObject()->parent();
  if (!parent) return;
  auto& siblings = parent->children_;
  auto it = std::find(siblings.begin(), siblings.end(), gameObject());
  if (it == siblings.end()) return;
  siblings.erase(it);
  // Clamped after the removal, so the index means the final place: among four siblings three
  // remain, and 3 puts the object last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, gameObject());
}

// Relies on the clamp in SetSiblingIndex() to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

// Applies scale, then rotation, then position, and repeats that up the chain. Local (1, 0, 0) with
// scale 2 at position (5, 0, 0) and no rotation gives (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector3 inParent = localPosition() + localRotation_ * Vector3::Scale(localScale(), local);
  const Transform* up = parent();
  return up ? up->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint() in reverse, from the root down: (7, 0, 0) minus position 5, divided by
// scale 2, is (1, 0, 0) again. An axis with zero scale has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* up = parent();
  const Vector3 inParent = up ? up->InverseTransformPoint(world) : world;
  const Vector3 v = localRotation_.Inverse() * (inParent - localPosition());
  const Vector3 scale = localScale();
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

Vector3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 value) {
  const Transform* up = parent();
  SetLocalPosition(up ? up->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  const Transform* up = parent();
  return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion value) {
  const Transform* up = parent();
  // World rotation is the parent's times the local one, so the parent's inverse must be multiplied
  // from the left.
  localRotation_ = up ? up->rotation().Inverse() * value : value;
  Moved();
}

// Multiplies the scales per axis and ignores rotations, so under rotated, unevenly scaled parents
// it is only an approximation.
Vector3 Transform::lossyScale() const {
  const Transform* up = parent();
  return up ? Vector3::Scale(up->lossyScale(), localScale()) : localScale();
}

// ---- the world's side ----

namespace detail {

// Entries of destroyed components are null until Free() closes the gaps, so a reader must check
// each one.
const std::vector<Component*>& LiveComponents() {
  static const std::vector<Component*> none;
  auto* core = CurrentCore();
  return core ? core->components : none;
}

// Runs parallel to LiveComponents(): the same index means the same component, and 0 marks a
// released slot.
const std::vector<std::uint32_t>& LiveClasses() {
  static const std::vector<std::uint32_t> none;
  auto* core = CurrentCore();
  return core ? core->componentClasses : none;
}

// Counting starts at 1, which leaves 0 free as the mark of a released slot. The atomic counter
// keeps numbers distinct across threads.
std::uint32_t NewClassNumber() {
  static std::atomic<std::uint32_t> last{0};
  return ++last;
}

bool Findable(const Component* component, bool includeInactive) {
  return component && !component->destroying_ && (includeInactive || component->gameObject()->activeInHierarchy());
}

GameObject* Core::CreateObject(std::string name) {
  if (tearingDown) {
    Log::Warning("GameObject '" + name + "' refused: the world is shutting down");
    return nullptr;
  }
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* object = owned.get();
  object->id_ = ObjectTable::Allocate(object);
  // The slot is the index the object is about to get, so it must be taken before the push.
  object->slot_ = objects.size();
  objects.push_back(std::move(owned));

  auto transform = std::make_unique<Transform>();
  Transform* raw = transform.get();
  // The transform bypasses Attach(). With hooks off it joins no update list, is skipped by Wake()
  // and Enable(), and can't be destroyed on its own.
  raw->hooks_ = false;
  raw->classNumber_ = ClassNumber<Transform>();
  raw->gameObject_ = object;
  raw->id_ = ObjectTable::Allocate(raw);
  raw->slot_ = components.size();
  components.push_back(raw);
  componentClasses.push_back(raw->classNumber_);
  object->transform_ = raw;
  object->components_.push_back(std::move(transform));
  return object;
}

bool Core::AcceptsComponent(const GameObject* object, const std::type_info& type) const {
  if (tearingDown) {
    Log::Warning("Component " + TypeName(type) + " refused on '" + object->name_ + "': the world is shutting down");
    return false;
  }
  if (object->destroying_) {
    Log::Warning("Component " + TypeName(type) + " refused on '" + object->name_ + "': the object is destroyed");
    return false;
  }
  return true;
}

// Registers the component fully before any hook can run, so that Awake already finds its object,
// id and list entries in place.
void Core::Attach(GameObject* object, std::unique_ptr<Component> owned, uint8_t passes) {
  Component* component = owned.get();
  component->gameObject_ = object;
  component->id_ = ObjectTable::Allocate(component);
  component->slot_ = components.size();
  components.push_back(component);
  componentClasses.push_back(component->classNumber_);
  if (component->hooks_) {
    starting.push_back(component);
    if (passes & PASS_FIXED_UPDATE) fixedUpdating.push_back(component);
    if (passes & PASS_UPDATE) updating.push_back(component);
    if (passes & PASS_LATE_UPDATE) lateUpdating.push_back(component);
  }
  object->components_.push_back(std::move(owned));
  // While a build is running, waking is put off until the whole tree exists. Otherwise Awake could
  // look for siblings or children that are not there yet.
  if (buildDepth > 0) {
    component->buildPending_ = true;
    buildPending.push_back(component);
    return;
  }
  if (!object->activeInHierarchy_) return;  // wakes on first activation
  Wake(component);
  Enable(component);
}

void Core::HookFailed(Component* component, const char* hook, const char* what) {
  Log::Error(component->typeName() + "." + hook + " ('" + component->name() + "') threw: " + what);
}

// Wakes at most once. The flag is set before the call, so a hook that activates its own object
// again can't cause a second Awake.
void Core::Wake(Component* c) {
  if (!c->hooks_ || c->woken_ || c->destroying_) return;
  c->woken_ = true;
  c->buildPending_ = false;
  Call(c, "Awake", [c] { c->Awake(); });
}

// Needs a woken, enabled component on an active object. The check of enabledState_ makes repeated
// calls harmless, so callers may pass whole component lists.
void Core::Enable(Component* c) {
  if (!c->hooks_ || !c->woken_ || c->destroying_ || !c->enabled_ || c->enabledState_ ||
      !c->gameObject_->activeInHierarchy_)
    return;
  c->enabledState_ = true;
  Call(c, "OnEnable", [c] { c->OnEnable(); });
}

// Runs only after a matching Enable(), so OnEnable and OnDisable always alternate.
void Core::Disable(Component* c) {
  if (!c->enabledState_) return;
  c->enabledState_ = false;
  Call(c, "OnDisable", [c] { c->OnDisable(); });
}

namespace {

// Hooks may attach or destroy components while a list is being walked. The copied pointers stay
// readable, since destroyed components are kept in the graveyard until Free().
std::vector<Component*> Snapshot(const std::vector<std::unique_ptr<Component>>& list) {
  std::vector<Component*> out;
  out.reserve(list.size());
  for (const auto& c : list) out.push_back(c.get());
  return out;
}

}  // namespace

// Two passes: every listed object gets its Awake calls before the first OnEnable of this batch, so
// OnEnable can rely on its neighbours being awake. Activity is tested again in each pass because a
// hook may have changed it.
void Core::WakeAndEnable(const std::vector<GameObject*>& list, bool pendingOnly) {
  for (GameObject* object : list) {
    if (object->destroying_ || !object->activeInHierarchy_) continue;
    for (Component* c : Snapshot(object->components_)) {
      // An object switched on by a wake hook while a finished build is still waking its tree wakes
      // now; only a build still in progress keeps its components for the build's own pass.
      if (pendingOnly ? !c->buildPending_ : (c->buildPending_ && buildDepth > 0)) continue;
      Wake(c);
    }
  }
  for (GameObject* object : list) {
    if (object->destroying_ || !object->activeInHierarchy_) continue;
    for (Component* c : Snapshot(object->components_)) Enable(c);
  }
}

// On a component that has not woken yet this only stores the flag, as Enable() and Disable() both
// return early.
void Core::SetEnabled(Component* c, bool enabled) {
  if (!c->hooks_ || c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  if (enabled) {
    Enable(c);
  } else {
    Disable(c);
  }
}

// Stops at the first object whose state stays the same, since everything below depends on that
// state. If a parent is activated but a child is switched off itself, the child's subtree is left
// alone.
void Core::CollectChanged(GameObject* object, bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && object->activeSelf_;
  if (now == object->activeInHierarchy_) return;
  object->activeInHierarchy_ = now;
  changed.push_back(object);
  for (GameObject* child : object->children_) CollectChanged(child, now, changed);
}

// The flags of the whole subtree are settled before any hook runs, so hooks see the final
// activity. All changed objects went the same way, which is why looking at the first one is
// enough.
void Core::RefreshActivity(GameObject* object) {
  const bool parentActive = !object->parent_ || object->parent_->activeInHierarchy_;
  std::vector<GameObject*> changed;
  CollectChanged(object, parentActive, changed);
  if (changed.empty()) return;
  if (changed.front()->activeInHierarchy_) {
    WakeAndEnable(changed, false);
    return;
  }
  for (GameObject* o : changed) {
    for (Component* c : Snapshot(o->components_)) {
      Disable(c);
      // Done for disabled components too: routines stop with the object's activity, not with the
      // enabled flag.
      routines.StopHost(c);
    }
  }
}

void Core::SetActive(GameObject* object, bool active) {
  if (object->activeSelf_ == active) return;
  object->activeSelf_ = active;
  RefreshActivity(object);
}

void Core::SetParent(GameObject* child, GameObject* parent) {
  if (child->parent_ == parent) return;
  if (parent) {
    if (!parent->alive()) {
      Log::Error("SetParent: the new parent of '" + child->name_ + "' is destroyed");
      return;
    }
    // The walk up from the new parent also catches an object being made its own parent. A cycle
    // would make every loop towards the root endless.
    for (GameObject* up = parent; up; up = up->parent_) {
      if (up == child) {
        Log::Error("SetParent: '" + child->name_ + "' cannot become a child of its own descendant '" + parent->name_ + "'");
        return;
      }
    }
  }
  // Must be read before unlinking, while the old root can still be reached.
  const bool survivor = child->survivesSceneLoad();
  if (child->parent_) std::erase(child->parent_->children_, child);
  child->parent_ = parent;
  if (parent) {
    parent->children_.push_back(child);
  } else {
    child->survivor_ = survivor;  // a detached child keeps its old root's fate
  }
  RefreshActivity(child);
}

// Only queues the object; the hooks run later in ProcessDestroys(). The Ref lets an entry lapse if
// the object goes some other way first, and makes queuing it twice harmless.
void Core::Destroy(Object* object) {
  if (dynamic_cast<Transform*>(object) || IsLinkedRectTransform(object)) {
    Log::Error(std::string("Destroying a ") + (IsLinkedRectTransform(object) ? "RectTransform" : "Transform") +
               " is not allowed: destroy its object ('" + static_cast<Component*>(object)->name() + "')");
    return;
  }
  if (!object->alive()) return;
  pendingDestroy.push_back(Ref<Object>(object));
}

void Core::DestroyImmediate(Object* object) {
  if (dynamic_cast<Transform*>(object) || IsLinkedRectTransform(object)) {
    Log::Error(std::string("Destroying a ") + (IsLinkedRectTransform(object) ? "RectTransform" : "Transform") +
               " is not allowed: destroy its object ('" + static_cast<Component*>(object)->name() + "')");
    return;
  }
  if (!object->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

// The mark is set on the root, so asking for one child or component keeps its whole tree.
void Core::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject_;
  }
  if (!go || !go->alive()) return;
  go->root()->survivor_ = true;
}

// The flag comes first: it blocks a second run and keeps the hooks below from waking or enabling
// the component or starting routines on it. OnDisable precedes OnDestroy, and a component that
// never woke gets neither.
void Core::DestroyHooks(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  UnlinkUi(c);
  c->buildPending_ = false;
  Disable(c);
  routines.StopHost(c);
  if (c->woken_ && c->hooks_) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
}

// Leaves holes instead of shifting the lists, so the slots of other components stay valid. The
// null id guards against releasing, and counting, the same one twice.
void Core::ReleaseComponent(Component* c) {
  if (c->id_.null()) return;
  ObjectTable::Release(c->id_);
  c->id_ = ObjectId{};
  components[c->slot_] = nullptr;
  componentClasses[c->slot_] = 0;
  ++componentHoles;
}

void Core::DestroyComponentNow(Component* c) {
  if (c->destroying_ || !c->hooks_) return;
  DestroyHooks(c);
  ReleaseComponent(c);
  auto& list = c->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& owned) { return owned.get() == c; });
  if (it != list.end()) {
    // Ownership moves to the graveyard because the component's own code may still be on the call
    // stack.
    graveyard.push_back(std::move(*it));
    list.erase(it);
  }
}

void Core::DestroyObjectNow(GameObject* object) {
  if (object->destroying_) return;
  object->destroying_ = true;
  auto destroyChildren = [this, object] {
    // Searches from the start each time, because destroying a child removes it from this list and
    // its hooks may change the list further. Children already being destroyed are passed over,
    // which ends the loop.
    for (;;) {
      GameObject* next = nullptr;
      for (GameObject* child : object->children_) {
        if (!child->destroying_) {
          next = child;
          break;
        }
      }
      if (!next) return;
      DestroyObjectNow(next);
    }
  };
  destroyChildren();
  // Children are gone by now, so an object's hooks run after those of its descendants.
  for (Component* c : Snapshot(object->components_)) DestroyHooks(c);
  destroyChildren();  // children attached by the hooks

  for (const auto& c : object->components_) ReleaseComponent(c.get());
  if (object->parent_) std::erase(object->parent_->children_, object);
  object->parent_ = nullptr;
  ObjectTable::Release(object->id_);
  object->id_ = ObjectId{};
  // The object takes its remaining components along, so they need no graveyard entries of their
  // own. The emptied slot in the list is removed in Free().
  graveyard.push_back(std::move(objects[object->slot_]));
  ++objectHoles;
}

// Hooks may queue more objects, which form the next round. Taking the batch out first keeps the
// loop clear of those additions, and the limit on rounds stops hooks that destroy without end from
// hanging the frame.
void Core::ProcessDestroys() {
  for (int round = 0; !pendingDestroy.empty(); ++round) {
    if (round == 10000) {
      Log::Error("destroy hooks keep destroying: " + std::to_string(pendingDestroy.size()) + " left for the next frame");
      return;
    }
    std::vector<Ref<Object>> batch = std::move(pendingDestroy);
    pendingDestroy.clear();
    for (const auto& ref : batch) {
      if (Object* object = ref.Get()) DestroyImmediate(object);
    }
  }
}

void Core::DestroyAll() {
  // Set first so that hooks can no longer create objects, attach components or start routines
  // while the world goes down.
  tearingDown = true;
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* object = objects[i].get();
    // Only roots are started here, as children go with their parents. Slots already emptied are
    // skipped.
    if (object && !object->parent_) DestroyObjectNow(object);
  }
  pendingDestroy.clear();  // everything is gone already
}

// Deletes what the graveyard holds and closes the holes. No raw pointer to a destroyed object or
// component may be used after this call.
void Core::Free() {
  if (componentHoles) {
    // Before the memory goes: a released component is read to find it.
    auto released = [](const Component* c) { return c->id_.null(); };
    for (auto* list : {&starting, &fixedUpdating, &updating, &lateUpdating}) std::erase_if(*list, released);
  }
  if (!graveyard.empty()) {
    // Moved out first, so destructors run while the member is already an empty, valid list.
    auto dead = std::move(graveyard);
    graveyard.clear();
    dead.clear();
  }
  if (objectHoles) {
    std::erase(objects, nullptr);
    // Erasing keeps creation order but shifts positions, so every slot is numbered afresh. Build()
    // uses that order for roots.
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->slot_ = i;
    objectHoles = 0;
  }
  if (componentHoles) {
    size_t kept = 0;
    // Both lists are packed together in place: with entries A, null, B, component B moves from
    // index 1 + 1 to 1, and its class number and slot follow.
    for (size_t i = 0; i < components.size(); ++i) {
      if (!components[i]) continue;
      components[kept] = components[i];
      componentClasses[kept] = componentClasses[i];
      components[kept]->slot_ = kept;
      ++kept;
    }
    components.resize(kept);
    componentClasses.resize(kept);
    componentHoles = 0;
  }
  routines.Compact();
}

// Only the outermost build wakes anything; inner ones just add to the pending list. If the builder
// throws, the depth is still restored and what was built so far wakes before the exception goes
// on.
void Core::Build(const std::function<void()>& builder) {
  ++buildDepth;
  std::exception_ptr failure;
  try {
    builder();
  } catch (...) {
    failure = std::current_exception();
  }
  --buildDepth;
  if (buildDepth == 0) {
    // Taken out before the hooks run, so a build started by a hook collects into a fresh list.
    std::vector<Component*> pending = std::move(buildPending);
    buildPending.clear();
    std::vector<GameObject*> owners;
    std::unordered_set<GameObject*> seen;
    for (Component* c : pending) {
      if (!c->buildPending_ || c->destroying_ || c->gameObject_->destroying_) continue;
      // An object with several pending components is listed once, since WakeAndEnable() goes
      // through all of its components itself.
      if (seen.insert(c->gameObject_).second) owners.push_back(c->gameObject_);
    }
    // Tree order: the root's creation order, then the sibling index at each level.
    auto key = [](GameObject* object) {
      std::vector<size_t> path;
      GameObject* o = object;
      for (; o->parent_; o = o->parent_) {
        const auto& siblings = o->parent_->children_;
        path.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
      }
      path.push_back(o->slot_);
      std::reverse(path.begin(), path.end());
      return path;
    };
    std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
    keyed.reserve(owners.size());
    for (GameObject* o : owners) keyed.emplace_back(key(o), o);
    // Keys compare like paths: a root in slot 4 has {4}, its second child {4, 1} and that child's
    // first child {4, 1, 0}. Parents therefore come before their children, and a whole subtree
    // before the next sibling.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    owners.clear();
    for (auto& [k, o] : keyed) owners.push_back(o);
    WakeAndEnable(owners, true);
    for (Component* c : pending) c->buildPending_ = false;  // on inactive objects: wake on activation
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace detail
}  // namespace Engine
