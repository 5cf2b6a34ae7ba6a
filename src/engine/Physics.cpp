// The physics model on Bullet. Bullet detects and resolves contacts; the force, drag, gravity and
// axis-lock model, the contact and trigger bookkeeping and the ray tests are the engine's own.
//
// Layout in Bullet: a dynamic or kinematic body is one btRigidBody whose shape is its one solid
// collider (centred on it) or a compound of its solid colliders; a trigger on a body is an object of
// its own that follows the body; static colliders that share a parent object form one compound
// object, kept out of the per-step updates (asleep, bounds not refreshed), so a track of many boxes
// costs little per step. Everything is visited in registration order, so a script repeats exactly.
#include "engine/Physics.h"

// Bullet's inline box code trips g++ 12's uninitialised-use analysis in optimised builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Collision.h"
#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Statics.h"
#include "engine/Transform.h"
#include "engine/detail/CapsuleBox.h"
#include "engine/detail/Core.h"
#include "engine/detail/Hooks.h"
#include "engine/detail/PhysicsStep.h"

static_assert(sizeof(btScalar) == sizeof(float), "the engine links the single-precision Bullet");

namespace Engine {

namespace detail {
// Set by the Scene constructor and cleared by ResetScene, so it follows whether there is a physics
// scene that has to hear of moved Transforms.
bool g_watchTransforms = false;
}

namespace {

constexpr Vector3 DEFAULT_GRAVITY{0, -9.81f, 0};
// A solid pair touches while Bullet keeps a contact point closer than this (the usual contact
// offset); a trigger pair only while the shapes overlap.
constexpr float CONTACT_OFFSET = 0.01f;
// Bounds of the broadphase ray for an infinite ray.
constexpr float FAR_AWAY = 1e6f;
// A ray origin this close to a surface starts on it.
constexpr double SURFACE_EPSILON = 1e-5;

// Broadphase groups: which kinds of object may meet. Static-static, trigger-trigger and kinematic
// solid pairs (no contact response) never do.
enum GroupBits : int {
  DYNAMIC_SOLID = 1 << 6,
  DYNAMIC_TRIGGER = 1 << 7,
  KINEMATIC_SOLID = 1 << 8,
  KINEMATIC_TRIGGER = 1 << 9,
  STATIC_SOLID = 1 << 10,
  STATIC_TRIGGER = 1 << 11,
};
constexpr int SOLIDS = DYNAMIC_SOLID | KINEMATIC_SOLID | STATIC_SOLID;

// Bullet's default filter lets a pair through only when each side's group is in the other's mask,
// so the table has to stay symmetric: an entry added on one side needs its mirror. STATIC_SOLID,
// for example, lists DYNAMIC_TRIGGER, and DYNAMIC_TRIGGER lists STATIC_SOLID through SOLIDS. An
// unknown group gets 0 and meets nothing.
int MaskOf(int group) {
  switch (group) {
    case DYNAMIC_SOLID:
      return DYNAMIC_SOLID | DYNAMIC_TRIGGER | KINEMATIC_TRIGGER | STATIC_SOLID | STATIC_TRIGGER;
    case DYNAMIC_TRIGGER:
    case KINEMATIC_TRIGGER:
      return SOLIDS;
    case KINEMATIC_SOLID:
      return DYNAMIC_TRIGGER | KINEMATIC_TRIGGER | STATIC_TRIGGER;
    case STATIC_SOLID:
      return DYNAMIC_SOLID | DYNAMIC_TRIGGER | KINEMATIC_TRIGGER;
    case STATIC_TRIGGER:
      return DYNAMIC_SOLID | KINEMATIC_SOLID;
  }
  return 0;
}

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct BodyEntry;
struct GroupEntry;
struct ColliderEntry;

// What a Bullet object stands for (its user pointer).
struct Owner {
  // The void pointer loses its type, so the kind alone tells Resolve and Raycast what to cast to:
  // BodyEntry, GroupEntry or, for Trigger, ColliderEntry.
  enum class Kind { Body, Group, Trigger } kind;
  void* entry;
};

// A collider's shape in the world (exact, from the Transform chain).
struct Geometry {
  Vector3 centre;
  Quaternion rotation;
  Vector3 half;          // box
  float radius = 0;      // capsule
  float segment = 0;     // capsule: half length of the core segment along local y
  bool capsule = false;
  // Bind uses this exact comparison to skip unchanged colliders, so a new value that affects the
  // shape has to be a field here.
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// What the scene knows about one registered collider. While bound it has one owner: body when a
// Rigidbody sits on its object or above, else group. The entry owns its shape and compounds hold
// only a raw pointer to it, so the owner must be rebuilt before the entry is freed. ownerTag holds
// the entry's address, so the entry must not move in memory.
struct ColliderEntry {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  uint64_t order = 0;  // registration order
  bool trigger = false;
  Geometry geometry;
  Vector3 boundsLo, boundsHi;   // the geometry's world box, a little wide, for rays
  BodyEntry* body = nullptr;    // owner, or null for static
  GroupEntry* group = nullptr;  // static owner
  int child = -1;               // index in the owner's compound
  // Declared before own, so that own, which points to the shape, is destroyed first.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> own;  // a trigger on a body
  Owner ownerTag{Owner::Kind::Trigger, this};
  Vector3 localPosition;     // pose in the body's frame
  Quaternion localRotation;
  btTransform local;
  // False until Bind has run and again after Unbind or the removal of the body; meanwhile BodyOf
  // searches the parents instead.
  bool bound = false;
};

// One registered Rigidbody and its Bullet counterpart. rebuild asks for a new btRigidBody because
// mass, kinematic state or solids changed; teleport only asks for the existing one to be moved to
// the Transform. A rebuild also places the body, so it covers a pending teleport.
struct BodyEntry {
  Rigidbody* body = nullptr;
  Ref<Rigidbody> ref;
  uint64_t order = 0;
  std::vector<ColliderEntry*> solids, triggers;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  // Bullet keeps the centre of mass at the body's origin. With a single unrotated collider that
  // origin is the collider's centre, and PlaceBody and WriteBack convert between the two frames
  // with this offset.
  btVector3 offset{0, 0, 0};  // the Bullet body's origin in the body's frame
  bool kinematic = false;
  bool rebuild = true;
  bool teleport = false;
  Vector3 stepVelocity;  // before this step's contact resolution
  Owner ownerTag{Owner::Kind::Body, this};
};

// Static colliders with the same parent object and trigger flag, merged into one Bullet object.
// members[i], bounds[i] and compound child i describe the same collider, so RebuildGroup refills
// them together.
struct GroupEntry {
  GameObject* key = nullptr;
  bool trigger = false;
  std::vector<ColliderEntry*> members;
  std::vector<std::pair<Vector3, Vector3>> bounds;  // the members' boxes for rays, side by side
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> object;
  bool rebuild = true;
  Owner ownerTag{Owner::Kind::Group, this};
};

// Keyed by registration order and not by address, so the sorted pairs, and with them the order of
// hooks, repeat from run to run. With a below b, two colliders give one key whichever Bullet lists
// first.
struct PairKey {
  uint64_t a, b;  // registration orders, a < b
  friend bool operator==(const PairKey&, const PairKey&) = default;
  friend bool operator<(const PairKey& l, const PairKey& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; }
};

// A snapshot taken at the step, since by delivery the collider may be gone or registered anew. The
// Refs reveal the first case, order the second.
struct Side {
  Ref<Collider> collider;
  Ref<GameObject> object;
  Ref<GameObject> bodyObject;  // when it is an ancestor of the collider's object
  uint64_t order = 0;
  Vector3 velocity;
};

struct Pair {
  PairKey key;
  bool trigger = false;
  Side sides[2];
};

// Capsule against box through the engine's closed form instead of Bullet's general convex path.
// The manifold holds the capsule first, the box second.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  // The dispatcher may rule the pair out; then there is no manifold and processCollision returns
  // at once. A manifold taken here is released in the destructor.
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
                      const btCollisionObjectWrapper* second)
      : btActivatingCollisionAlgorithm(info, first, second) {
    const auto [capsule, box] = Order(first, second);
    if (m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject()))
      manifold_ = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
  }
  ~CapsuleBoxAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const auto [capsule, box] = Order(first, second);
    const auto* capsuleShape = static_cast<const btCapsuleShape*>(capsule->getCollisionShape());
    const auto* boxShape = static_cast<const btBoxShape*>(box->getCollisionShape());
    const btTransform& capsulePose = capsule->getWorldTransform();
    const btTransform& boxPose = box->getWorldTransform();
    // The core segment runs along the capsule's up axis, half its height each way from the centre.
    // Both ends go into the box's frame, where the box is axis-aligned.
    const btVector3 core = capsulePose.getBasis().getColumn(capsuleShape->getUpAxis()) * capsuleShape->getHalfHeight();
    const btVector3 a = boxPose.invXform(capsulePose.getOrigin() - core);
    const btVector3 b = boxPose.invXform(capsulePose.getOrigin() + core);
    detail::CapsuleBoxContact contacts[detail::MAX_CAPSULE_BOX_CONTACTS];
    // getHalfExtentsWithMargin gives the full box size, as Bullet's implicit extents are smaller
    // by the collision margin. The distance limit includes the manifold's breaking threshold, so
    // points close to touching are reported too.
    const int count = detail::CapsuleBoxContacts(
        FromBt(a), FromBt(b), capsuleShape->getRadius(), FromBt(boxShape->getHalfExtentsWithMargin()),
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold, contacts);
    for (int i = 0; i < count; ++i)
      result->addContactPoint(boxPose.getBasis() * ToBt(contacts[i].normal), boxPose * ToBt(contacts[i].onBox),
                              contacts[i].distance);
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 means no impact before the end of the motion, so this pair takes no part in
    // continuous collision.
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* first,
                                                   const btCollisionObjectWrapper* second) override {
      // Bullet destroys algorithms and frees them through the dispatcher, so the memory has to
      // come from it and not from plain new.
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
      return new (memory) CapsuleBoxAlgorithm(info, first, second);
    }
  };

 private:
  // Bullet may pass the pair in either order. The algorithm is registered only for capsule and box
  // pairs, so if the first isn't the capsule, the second is.
  static std::pair<const btCollisionObjectWrapper*, const btCollisionObjectWrapper*> Order(
      const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second) {
    if (first->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) return {first, second};
    return {second, first};
  }

  btPersistentManifold* manifold_ = nullptr;
};

// Mirrors registered colliders and Rigidbodies into one Bullet world. Additions and changes go
// into pending lists that Sync applies before a step or a ray, so several setter calls share the
// work. Removals act at once, because the component may be gone by the next sync. Simulate records
// which pairs began and ended, and DeliverContacts reports them later.
class Scene {
 public:
  explicit Scene(detail::Core* owner);
  ~Scene();

  detail::Core* owner() const { return owner_; }

  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void ColliderChanged(Collider* collider);
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void BodyChanged(Rigidbody* body);
  void Moved(Transform* transform);

  Rigidbody* BodyOf(const Collider* collider) const;
  void Sync();
  void Simulate(double dt);
  void DeliverContacts();
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, const RaycastFilter& filter);

 private:
  Geometry GeometryOf(const Collider* collider) const;
  Rigidbody* NearestBody(const Collider* collider) const;
  void Bind(ColliderEntry* entry);
  void Unbind(ColliderEntry* entry);
  GroupEntry* GroupFor(ColliderEntry* entry);
  void RebuildGroup(GroupEntry* group);
  void RebuildBody(BodyEntry* body);
  void RemoveFromWorld(BodyEntry* body);
  void PlaceBody(BodyEntry* body);
  void PlaceTriggers(BodyEntry* body);
  void WriteBack(BodyEntry* body);
  void FollowBody(BodyEntry* body, Vector3 position, Quaternion rotation);
  ColliderEntry* Resolve(const btCollisionObject* object, int index) const;
  Side SideOf(const ColliderEntry* entry) const;
  void Deliver(const Pair& pair, bool enter);
  void MarkCollider(ColliderEntry* entry);

  detail::Core* owner_;
  CapsuleBoxAlgorithm::CreateFunc capsuleBox_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Declared after the dispatcher, broadphase, solver and configuration it points to, so it is
  // built after them and destroyed before them.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  FrameHooks::Id simulateHook_ = 0, contactsHook_ = 0;

  // Shared by colliders and bodies and never handed out twice; a collider that is disabled and
  // enabled again gets a higher number and counts as new.
  uint64_t nextOrder_ = 0;
  std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<ColliderEntry*> colliderOrder_;  // registration order
  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies_;
  std::vector<BodyEntry*> bodyOrder_;
  std::unordered_map<const GameObject*, std::vector<ColliderEntry*>> collidersByObject_;
  std::unordered_map<const GameObject*, BodyEntry*> bodiesByObject_;
  std::vector<std::unique_ptr<GroupEntry>> groups_;  // creation order
  std::map<std::tuple<uint32_t, uint32_t, bool>, GroupEntry*> groupIndex_;

  std::vector<ColliderEntry*> pendingColliders_;  // to (re)bind at the next sync
  std::vector<BodyEntry*> pendingBodies_;         // to rebuild or place
  std::vector<GroupEntry*> pendingGroups_;
  std::vector<Ref<Transform>> moved_;
  std::unordered_set<const Transform*> movedSet_;
  // True while WriteBack copies Bullet's results into Transforms, so that Moved doesn't take them
  // for moves from outside and queue a teleport.
  bool writing_ = false;

  std::vector<Pair> touching_;  // after the last step, sorted by key
  std::vector<Pair> exits_, enters_;  // waiting for the next contacts phase
  // Buffers kept between steps and rays, so that a step allocates nothing.
  std::vector<Pair> now_, delivering_;
  std::vector<const Owner*> candidates_;
};

// ---- the world's physics model ----

std::unique_ptr<Scene> g_scene;
Vector3 g_gravity = DEFAULT_GRAVITY;

void ResetScene() {
  g_scene.reset();
  detail::g_watchTransforms = false;
}

// Only the OnEnable methods pass create = true, so before a collider or Rigidbody has been enabled
// there is no scene, and rays, steps and change notices do nothing. Without a current core the
// result is null.
Scene* Current(bool create) {
  detail::Core* core = detail::CurrentCore();
  if (!core) return nullptr;
  if (g_scene && g_scene->owner() != core) ResetScene();
  if (!g_scene && create) {
    Statics::RegisterReset(&g_scene, ResetScene);
    g_scene = std::make_unique<Scene>(core);
  }
  return g_scene.get();
}

Scene::Scene(detail::Core* owner) : owner_(owner) {
  world_.setGravity(btVector3(0, 0, 0));  // the engine applies gravity itself
  // Bullet looks algorithms up by the ordered pair of shape types, so both orders need an entry; a
  // missing one would leave those pairs to Bullet's own algorithm.
  dispatcher_.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox_);
  dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleBox_);
  world_.setForceUpdateAllAabbs(false);   // statics keep their bounds
  world_.getSolverInfo().m_friction = 0;
  // Every penetration is resolved by moving the bodies apart, never by giving them speed.
  world_.getSolverInfo().m_splitImpulse = true;
  world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  simulateHook_ = FrameHooks::AddPhysicsSimulate([](double dt) {
    if (Scene* scene = Current(false)) scene->Simulate(dt);
  });
  contactsHook_ = FrameHooks::AddPhysicsContacts([] {
    if (Scene* scene = Current(false)) scene->DeliverContacts();
  });
  detail::g_watchTransforms = true;
}

Scene::~Scene() {
  FrameHooks::Remove(simulateHook_);
  FrameHooks::Remove(contactsHook_);
  // The world keeps raw pointers to these objects, and the members that own them are destroyed
  // before it, so they have to be taken out first.
  for (BodyEntry* body : bodyOrder_) RemoveFromWorld(body);
  for (auto& group : groups_)
    if (group->object) world_.removeCollisionObject(group->object.get());
  for (ColliderEntry* entry : colliderOrder_)
    if (entry->own) world_.removeCollisionObject(entry->own.get());
}

// ---- registration ----

void Scene::AddCollider(Collider* collider) {
  if (colliders_.count(collider)) return;
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry* entry = owned.get();
  entry->collider = collider;
  entry->ref = collider;
  entry->order = ++nextOrder_;
  colliders_.emplace(collider, std::move(owned));
  colliderOrder_.push_back(entry);
  collidersByObject_[collider->gameObject()].push_back(entry);
  // Binding waits for Sync: a Rigidbody on the same object or above may not be registered yet when
  // the collider is enabled.
  pendingColliders_.push_back(entry);
}

void Scene::RemoveCollider(Collider* collider) {
  auto it = colliders_.find(collider);
  if (it == colliders_.end()) return;
  ColliderEntry* entry = it->second.get();
  Unbind(entry);
  // The owner's compound must forget the shape before it goes.
  std::erase(pendingColliders_, entry);
  std::erase(colliderOrder_, entry);
  auto& list = collidersByObject_[collider->gameObject()];
  std::erase(list, entry);
  if (list.empty()) collidersByObject_.erase(collider->gameObject());
  colliders_.erase(it);
}

void Scene::ColliderChanged(Collider* collider) {
  auto it = colliders_.find(collider);
  if (it != colliders_.end()) MarkCollider(it->second.get());
}

void Scene::MarkCollider(ColliderEntry* entry) {
  if (std::find(pendingColliders_.begin(), pendingColliders_.end(), entry) == pendingColliders_.end())
    pendingColliders_.push_back(entry);
}

void Scene::AddBody(Rigidbody* body) {
  if (bodies_.count(body)) return;
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry* entry = owned.get();
  entry->body = body;
  entry->ref = body;
  entry->order = ++nextOrder_;
  bodies_.emplace(body, std::move(owned));
  bodyOrder_.push_back(entry);
  bodiesByObject_[body->gameObject()] = entry;
  pendingBodies_.push_back(entry);
  // Colliders below it may now belong to it.
  Moved(body->transform());
}

// The colliders outlive the body. They are marked unbound by hand, because Unbind would rebuild
// the departing body once for each solid. The next Bind then gives them to a body further up or to
// a static group.
void Scene::RemoveBody(Rigidbody* body) {
  auto it = bodies_.find(body);
  if (it == bodies_.end()) return;
  BodyEntry* entry = it->second.get();
  RemoveFromWorld(entry);
  for (ColliderEntry* c : entry->solids) {
    c->body = nullptr;
    c->bound = false;
    c->child = -1;
    MarkCollider(c);
  }
  for (ColliderEntry* c : entry->triggers) {
    if (c->own) world_.removeCollisionObject(c->own.get());
    c->own.reset();
    c->body = nullptr;
    c->bound = false;
    MarkCollider(c);
  }
  std::erase(pendingBodies_, entry);
  std::erase(bodyOrder_, entry);
  // The object's slot may already belong to a Rigidbody registered later, so it is cleared only if
  // it is still this body's.
  if (auto found = bodiesByObject_.find(body->gameObject()); found != bodiesByObject_.end() && found->second == entry)
    bodiesByObject_.erase(found);
  bodies_.erase(it);
}

void Scene::BodyChanged(Rigidbody* body) {
  auto it = bodies_.find(body);
  if (it == bodies_.end()) return;
  it->second->rebuild = true;
  if (std::find(pendingBodies_.begin(), pendingBodies_.end(), it->second.get()) == pendingBodies_.end())
    pendingBodies_.push_back(it->second.get());
}

void Scene::Moved(Transform* transform) {
  if (writing_ || !transform) return;
  if (movedSet_.insert(transform).second) moved_.push_back(transform);
}

Rigidbody* Scene::BodyOf(const Collider* collider) const {
  auto it = colliders_.find(collider);
  // A bound collider answers from its binding, with null for a static one. One still waiting to be
  // bound has no owner recorded, so the parents are searched directly.
  if (it != colliders_.end() && it->second->bound) return it->second->body ? it->second->body->body : nullptr;
  return NearestBody(collider);
}

Rigidbody* Scene::NearestBody(const Collider* collider) const {
  for (GameObject* object = collider->gameObject(); object; object = object->parent()) {
    auto it = bodiesByObject_.find(object);
    if (it != bodiesByObject_.end()) return it->second->body;
  }
  return nullptr;
}

// ---- geometry ----

Geometry Scene::GeometryOf(const Collider* collider) const {
  Geometry g;
  const Transform* t = collider->transform();
  const Vector3 scale = t->lossyScale();
  const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  g.rotation = t->rotation();
  if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
    g.centre = t->TransformPoint(box->center());
    g.half = Vector3::Scale(box->size(), s) * 0.5f;
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
    g.capsule = true;
    g.centre = t->TransformPoint(capsule->center());
    // A capsule stays round, so the larger of the two cross scales counts. Radius 0.5 and height 2
    // under scale (2, 3, 1) become radius 1 and height 6.
    g.radius = capsule->radius() * std::max(s.x, s.z);
    const float height = capsule->height() * s.y;
    // The height includes both caps. Height 6 and radius 1 give a core of 2 each way; height 1 and
    // radius 1 would give -0.5, which is held at 0 and leaves a sphere.
    g.segment = std::max(0.0f, height * 0.5f - g.radius);
  }
  return g;
}

// The world box around a collider's geometry, padded so that the exact ray tests alone decide.
void Bound(ColliderEntry* entry) {
  const Geometry& g = entry->geometry;
  Vector3 extent;
  if (g.capsule) {
    const Vector3 axis = g.rotation * Vector3(0, g.segment, 0);
    extent = Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) + Vector3::one() * g.radius;
  } else {
    // Each box axis adds its rotated direction, taken absolute, times its half size. A cube of
    // half size 0.5 turned 45 degrees about y reaches 0.354 + 0.354 = 0.707 along x and z.
    for (const auto& [column, half] : {std::pair{Vector3::right(), g.half.x}, std::pair{Vector3::up(), g.half.y},
                                       std::pair{Vector3::forward(), g.half.z}}) {
      const Vector3 c = g.rotation * column;
      extent += Vector3(std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)) * half;
    }
  }
  // The second term grows with the distance from the origin because float precision falls there:
  // centred at (1000, 0, 0) the pad is 0.002 rather than 0.001.
  extent += Vector3::one() * (1e-3f + 1e-6f * (std::fabs(g.centre.x) + std::fabs(g.centre.y) + std::fabs(g.centre.z)));
  entry->boundsLo = g.centre - extent;
  entry->boundsHi = g.centre + extent;
}

// Shapes whose bounds reach half the contact breaking distance further. Bullet culls compound
// children by plain bounds overlap, so a body resting exactly on a child (bounds touching, not
// overlapping) would lose the contact for a step and sink a little.
template <class Shape>
class Padded final : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    const btScalar pad = gContactBreakingThreshold * btScalar(0.5);
    aabbMin -= btVector3(pad, pad, pad);
    aabbMax += btVector3(pad, pad, pad);
  }
};

std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g) {
  // btCapsuleShape takes the length between the cap centres, which is twice the half segment. The
  // floor on the radius keeps a zero radius from giving an empty shape.
  if (g.capsule) return std::make_unique<Padded<btCapsuleShape>>(std::max(g.radius, 1e-4f), 2 * g.segment);
  return std::make_unique<Padded<btBoxShape>>(ToBt(g.half));
}

// ---- binding colliders to bodies and groups ----

GroupEntry* Scene::GroupFor(ColliderEntry* entry) {
  // Siblings share a group under their parent; a root object forms its own. Solids and triggers
  // are kept apart because collision flags and filter bits belong to the whole Bullet object.
  GameObject* object = entry->collider->gameObject();
  GameObject* key = object->parent() ? object->parent() : object;
  // The generation is part of the key, so a new object on a reused table index doesn't land in the
  // old one's group.
  const auto id = std::tuple(key->instanceId().index, key->instanceId().generation, entry->trigger);
  auto it = groupIndex_.find(id);
  if (it != groupIndex_.end()) return it->second;
  auto group = std::make_unique<GroupEntry>();
  group->key = key;
  group->trigger = entry->trigger;
  GroupEntry* raw = group.get();
  groups_.push_back(std::move(group));
  groupIndex_.emplace(id, raw);
  return raw;
}

// Undoes Bind for either kind of owner. A trigger on a body just takes its own object out of the
// world; another collider is part of its owner's shape, so the owner is rebuilt without it.
// Afterwards nothing in Bullet refers to the shape, and it may be replaced or freed.
void Scene::Unbind(ColliderEntry* entry) {
  if (!entry->bound) return;
  entry->bound = false;
  if (BodyEntry* body = entry->body) {
    entry->body = nullptr;
    if (entry->own) {
      world_.removeCollisionObject(entry->own.get());
      entry->own.reset();
      std::erase(body->triggers, entry);
    } else {
      std::erase(body->solids, entry);
      RebuildBody(body);  // at once: the compound must not keep the shape
    }
  } else if (GroupEntry* group = entry->group) {
    entry->group = nullptr;
    std::erase(group->members, entry);
    RebuildGroup(group);
  }
  entry->child = -1;
}

// Gives a collider its owner: the nearest body, or a static group if there is none. A trigger on a
// body enters the world here; other colliders only mark their owner, which Sync rebuilds after the
// pending colliders are bound.
void Scene::Bind(ColliderEntry* entry) {
  Collider* collider = entry->collider;
  const Geometry geometry = GeometryOf(collider);
  Rigidbody* nearest = NearestBody(collider);
  BodyEntry* body = nearest ? bodies_.at(nearest).get() : nullptr;
  const bool trigger = collider->isTrigger();
  if (entry->bound && entry->body == body && entry->trigger == trigger && entry->geometry == geometry) {
    return;  // nothing that Bullet sees changed
  }
  // This has to come before the new values: Unbind finds the old owner through the entry's fields,
  // and the old shape must leave Bullet before MakeShape's result replaces it.
  Unbind(entry);
  entry->geometry = geometry;
  Bound(entry);
  entry->trigger = trigger;
  entry->shape = MakeShape(geometry);
  entry->bound = true;
  if (body) {
    entry->body = body;
    const Transform* t = body->body->transform();
    const Quaternion bodyRotation = t->rotation();
    const btTransform bodyPose = Pose(t->position(), bodyRotation);
    entry->localPosition = bodyRotation.Inverse() * (geometry.centre - t->position());
    // On the body's own object the relative rotation is identity by definition. Setting it exactly
    // matters: the computed product could be off by rounding, and RebuildBody takes its
    // single-shape path only for an exact identity.
    entry->localRotation = collider->gameObject() == body->body->gameObject()
                               ? Quaternion::identity()
                               : bodyRotation.Inverse() * geometry.rotation;
    entry->local = Pose(entry->localPosition, entry->localRotation);
    if (trigger) {
      entry->own = std::make_unique<btCollisionObject>();
      entry->own->setCollisionShape(entry->shape.get());
      entry->own->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      entry->own->setActivationState(DISABLE_DEACTIVATION);
      entry->own->setUserPointer(&entry->ownerTag);
      entry->own->setWorldTransform(bodyPose * entry->local);
      const int group = body->body->isKinematic() ? KINEMATIC_TRIGGER : DYNAMIC_TRIGGER;
      world_.addCollisionObject(entry->own.get(), group, MaskOf(group));
      auto& list = body->triggers;
      // Inserting by order keeps the list independent of when a collider was bound: order 3, bound
      // again after order 5, goes back in front of it.
      list.insert(std::upper_bound(list.begin(), list.end(), entry,
                                   [](auto* a, auto* b) { return a->order < b->order; }),
                  entry);
    } else {
      auto& list = body->solids;
      list.insert(std::upper_bound(list.begin(), list.end(), entry,
                                   [](auto* a, auto* b) { return a->order < b->order; }),
                  entry);
      body->rebuild = true;
      if (std::find(pendingBodies_.begin(), pendingBodies_.end(), body) == pendingBodies_.end())
        pendingBodies_.push_back(body);
    }
  } else {
    GroupEntry* group = GroupFor(entry);
    entry->group = group;
    auto& list = group->members;
    list.insert(std::upper_bound(list.begin(), list.end(), entry, [](auto* a, auto* b) { return a->order < b->order; }),
                entry);
    group->rebuild = true;
    if (std::find(pendingGroups_.begin(), pendingGroups_.end(), group) == pendingGroups_.end())
      pendingGroups_.push_back(group);
  }
}

// Builds the compound anew from members, so child indices run from 0 without gaps. The object
// leaves the world before it and its compound are freed. Children are placed by their world pose,
// since the object itself stays at the origin.
void Scene::RebuildGroup(GroupEntry* group) {
  group->rebuild = false;
  if (group->object) world_.removeCollisionObject(group->object.get());
  group->object.reset();
  group->compound.reset();
  if (group->members.empty()) {
    std::erase(pendingGroups_, group);
    for (auto it = groupIndex_.begin(); it != groupIndex_.end(); ++it) {
      if (it->second == group) {
        groupIndex_.erase(it);
        break;
      }
    }
    std::erase_if(groups_, [group](const auto& owned) { return owned.get() == group; });
    return;
  }
  group->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(group->members.size()));
  group->bounds.clear();
  for (size_t i = 0; i < group->members.size(); ++i) {
    ColliderEntry* member = group->members[i];
    group->bounds.emplace_back(member->boundsLo, member->boundsHi);
    member->child = static_cast<int>(i);
    group->compound->addChildShape(Pose(member->geometry.centre, member->geometry.rotation), member->shape.get());
  }
  group->object = std::make_unique<btCollisionObject>();
  group->object->setCollisionShape(group->compound.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (group->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  group->object->setCollisionFlags(flags);
  group->object->setFriction(0);
  group->object->setRestitution(0);
  group->object->setUserPointer(&group->ownerTag);
  const int bits = group->trigger ? STATIC_TRIGGER : STATIC_SOLID;
  world_.addCollisionObject(group->object.get(), bits, MaskOf(bits));
  group->object->setActivationState(ISLAND_SLEEPING);  // out of the per-step bounds updates
}

void Scene::RemoveFromWorld(BodyEntry* body) {
  if (body->rb) world_.removeRigidBody(body->rb.get());
}

// Replaces the Bullet body with one that matches the Rigidbody's mass, kinematic state and solids.
// One solid without relative rotation lends its shape directly; otherwise a compound is built,
// empty if there are no solids, so such a body still falls. Velocities aren't carried over,
// because Simulate sets them from the Rigidbody.
void Scene::RebuildBody(BodyEntry* body) {
  body->rebuild = false;
  RemoveFromWorld(body);
  body->rb.reset();
  body->compound.reset();
  Rigidbody* component = body->body;
  body->kinematic = component->isKinematic();
  btCollisionShape* shape = nullptr;
  body->offset = btVector3(0, 0, 0);
  // The offset covers position only, so a collider rotated against the body needs the compound
  // even when it is alone.
  const bool single = body->solids.size() == 1 && body->solids[0]->localRotation == Quaternion::identity();
  if (single) {
    body->solids[0]->child = -1;
    shape = body->solids[0]->shape.get();
    body->offset = body->solids[0]->local.getOrigin();  // the centre of mass sits on the collider
  } else {
    body->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body->solids.size()));
    for (size_t i = 0; i < body->solids.size(); ++i) {
      body->solids[i]->child = static_cast<int>(i);
      body->compound->addChildShape(body->solids[i]->local, body->solids[i]->shape.get());
    }
    shape = body->compound.get();
  }
  // Bullet treats mass 0 as immovable, which is how the solver has to see a kinematic body.
  const float mass = body->kinematic ? 0.0f : component->mass();
  btVector3 inertia(0, 0, 0);
  if (!body->kinematic && (single || !body->solids.empty())) shape->calculateLocalInertia(mass, inertia);
  if (!body->kinematic && body->solids.empty()) inertia = btVector3(1, 1, 1) * mass;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  // Bullet multiplies the friction and the restitution of the two objects, so 0 here makes
  // contacts slide freely and not bounce.
  info.m_friction = 0;
  info.m_restitution = 0;
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  body->rb = std::make_unique<btRigidBody>(info);
  body->rb->setUserPointer(&body->ownerTag);
  // Simulate sets velocities directly, and a body that fell asleep would neither move nor have its
  // bounds refreshed.
  body->rb->setActivationState(DISABLE_DEACTIVATION);
  body->rb->setSleepingThresholds(0, 0);
  int group = DYNAMIC_SOLID;
  if (body->kinematic) {
    body->rb->setCollisionFlags(body->rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = KINEMATIC_SOLID;
  }
  // The body isn't in the broadphase yet, so PlaceBody skips the bounds update and addRigidBody
  // computes them from the pose set here.
  PlaceBody(body);
  world_.addRigidBody(body->rb.get(), group, MaskOf(group));
  body->rb->setGravity(btVector3(0, 0, 0));
  // Filter bits are fixed when an object is added, so after a change between kinematic and dynamic
  // the triggers are taken out and added with the new bits.
  for (ColliderEntry* trigger : body->triggers) {
    if (!trigger->own) continue;
    world_.removeCollisionObject(trigger->own.get());
    const int bits = body->kinematic ? KINEMATIC_TRIGGER : DYNAMIC_TRIGGER;
    world_.addCollisionObject(trigger->own.get(), bits, MaskOf(bits));
  }
}

// Moves the Bullet body to the Transform, after a rebuild or for a teleport. An unrotated
// Transform at y 2 with its collider centred 1 above puts the Bullet origin at y 3. Triggers and
// the solids' geometry follow, so rays see the new place.
void Scene::PlaceBody(BodyEntry* body) {
  const Transform* t = body->body->transform();
  const btTransform pose = Pose(t->position(), t->rotation());
  btTransform placed = pose;
  placed.setOrigin(pose * body->offset);
  body->rb->setWorldTransform(placed);
  // Bullet derives a kinematic body's velocity from the difference between this pose and the world
  // pose; setting both keeps a placement from reading as speed.
  body->rb->setInterpolationWorldTransform(placed);
  if (body->rb->getBroadphaseHandle()) world_.updateSingleAabb(body->rb.get());
  PlaceTriggers(body);
  FollowBody(body, t->position(), t->rotation());
  body->teleport = false;
}

// Recomputes the solids' world geometry from their fixed local poses. Bullet needs only the body's
// pose, but Raycast tests each collider's own geometry and bounds.
void Scene::FollowBody(BodyEntry* body, Vector3 position, Quaternion rotation) {
  for (ColliderEntry* solid : body->solids) {
    solid->geometry.centre = position + rotation * solid->localPosition;
    solid->geometry.rotation = rotation * solid->localRotation;
    Bound(solid);
  }
}

// A trigger is a Bullet object of its own that the solver doesn't move, so its pose is carried
// along here after a placement and after a step.
void Scene::PlaceTriggers(BodyEntry* body) {
  if (body->triggers.empty()) return;
  const Transform* t = body->body->transform();
  const btTransform pose = Pose(t->position(), t->rotation());
  for (ColliderEntry* trigger : body->triggers) {
    if (!trigger->own) continue;
    trigger->own->setWorldTransform(pose * trigger->local);
    trigger->geometry.centre = t->position() + t->rotation() * trigger->localPosition;
    trigger->geometry.rotation = t->rotation() * trigger->localRotation;
    Bound(trigger);
    if (trigger->own->getBroadphaseHandle()) world_.updateSingleAabb(trigger->own.get());
  }
}

// Applies what changed since the last step or query.
void Scene::Sync() {
  // The order matters. Moves come first because they fill the pending lists; new bodies need a
  // btRigidBody before colliders bind to them; groups and bodies come last, so that their rebuild
  // sees the members bound just before.
  if (!moved_.empty()) {
    std::vector<Ref<Transform>> moved = std::move(moved_);
    moved_.clear();
    movedSet_.clear();
    std::vector<GameObject*> stack;
    for (const auto& ref : moved) {
      Transform* t = ref.Get();
      if (!t) continue;
      stack.push_back(t->gameObject());
      // Moving an object moves what hangs below it, so the whole subtree is marked. An object
      // reached twice is queued once, as the pending lists refuse duplicates.
      while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (auto it = bodiesByObject_.find(object); it != bodiesByObject_.end()) {
          it->second->teleport = true;
          if (std::find(pendingBodies_.begin(), pendingBodies_.end(), it->second) == pendingBodies_.end())
            pendingBodies_.push_back(it->second);
        }
        if (auto it = collidersByObject_.find(object); it != collidersByObject_.end())
          for (ColliderEntry* entry : it->second) MarkCollider(entry);
        for (GameObject* child : object->children()) stack.push_back(child);
      }
    }
  }
  if (!pendingBodies_.empty()) {
    // New bodies first get their Bullet body, so that their colliders can join it.
    for (BodyEntry* body : std::vector<BodyEntry*>(pendingBodies_))
      if (!body->rb) RebuildBody(body);
  }
  if (!pendingColliders_.empty()) {
    std::vector<ColliderEntry*> pending = std::move(pendingColliders_);
    pendingColliders_.clear();
    std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (ColliderEntry* entry : pending) Bind(entry);
  }
  if (!pendingGroups_.empty()) {
    std::vector<GroupEntry*> pending = std::move(pendingGroups_);
    pendingGroups_.clear();
    for (GroupEntry* group : pending)
      if (group->rebuild) RebuildGroup(group);
  }
  if (!pendingBodies_.empty()) {
    std::vector<BodyEntry*> pending = std::move(pendingBodies_);
    pendingBodies_.clear();
    std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (BodyEntry* body : pending) {
      if (body->rebuild) {
        RebuildBody(body);
      } else if (body->teleport) {
        PlaceBody(body);
      }
    }
  }
}

// ---- the step ----

}  // namespace

struct RigidbodyAccess {
  static Vector3& velocity(Rigidbody* b) { return b->velocity_; }
  static Vector3& angularVelocity(Rigidbody* b) { return b->angularVelocity_; }
  static Vector3& force(Rigidbody* b) { return b->force_; }
};

namespace {

// Brings Bullet up to date, turns forces into velocities, lets Bullet solve contacts and move the
// bodies, then writes the results back and compares the touching pairs with the previous step's.
// Between steps the Rigidbody's fields are the master copy; Bullet's velocities are overwritten
// from them.
void Scene::Simulate(double step) {
  Sync();
  const float dt = static_cast<float>(step);
  for (BodyEntry* entry : bodyOrder_) {
    Rigidbody* body = entry->body;
    Vector3& force = RigidbodyAccess::force(body);
    // Forces on a kinematic body are dropped, not saved up, so they don't act in a burst if it
    // turns dynamic later.
    if (entry->kinematic || !entry->rb) {
      entry->stepVelocity = Vector3::zero();
      force = Vector3::zero();
      continue;
    }
    const RigidbodyConstraints locks = body->constraints();
    Vector3 v = RigidbodyAccess::velocity(body);
    const Vector3 g = body->useGravity() ? g_gravity : Vector3::zero();
    // Gravity acts as an acceleration, while a force is divided by the mass. With gravity -9.81,
    // no force and dt 0.02, a body at rest reaches -0.1962.
    v += (g + force / body->mass()) * dt;
    // Drag takes a share of the speed: 0.5 at dt 0.02 keeps 0.99 of it. The floor of 0 stops a
    // drag above 1 / dt from reversing the motion.
    v = v * std::max(0.0f, 1.0f - body->drag() * dt);
    force = Vector3::zero();
    const btVector3 linear(HasConstraint(locks, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                           HasConstraint(locks, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                           HasConstraint(locks, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
    const btVector3 angular(HasConstraint(locks, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                            HasConstraint(locks, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                            HasConstraint(locks, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
    // Locked axes lose their velocity here, and the factors passed to Bullet below keep contacts
    // from giving it back.
    v = Vector3::Scale(v, FromBt(linear));
    Vector3& w = RigidbodyAccess::angularVelocity(body);
    w = Vector3::Scale(w, FromBt(angular));
    RigidbodyAccess::velocity(body) = v;
    // SideOf reports this value, so hooks learn the speed at impact and not what the contact left
    // of it.
    entry->stepVelocity = v;
    entry->rb->setLinearFactor(linear);
    entry->rb->setAngularFactor(angular);
    // A body that cannot turn has no gyroscopic impulse: skip the solve for it.
    const int gyroscopic = angular.isZero() ? 0 : BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    entry->rb->setFlags((entry->rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) | gyroscopic);
    entry->rb->setLinearVelocity(ToBt(v));
    entry->rb->setAngularVelocity(ToBt(w));
  }

  // With 0 substeps allowed, Bullet takes one step of exactly dt instead of splitting it or saving
  // up time.
  world_.stepSimulation(dt, 0, dt);

  writing_ = true;
  for (BodyEntry* entry : bodyOrder_)
    if (!entry->kinematic && entry->rb) WriteBack(entry);
  writing_ = false;

  // Who touches whom after this step.
  std::vector<Pair>& now = now_;
  now.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderEntry* a = Resolve(manifold->getBody0(), point.m_index0);
      ColliderEntry* b = Resolve(manifold->getBody1(), point.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->trigger || b->trigger;
      // Bullet also keeps points for pairs that are merely near. A solid pair 0.005 apart counts
      // as touching, a trigger pair at that distance doesn't; negative distances are overlaps.
      if (point.getDistance() > (trigger ? 0.0f : CONTACT_OFFSET)) continue;
      if (a->order > b->order) std::swap(a, b);
      Pair pair;
      pair.key = {a->order, b->order};
      pair.trigger = trigger;
      pair.sides[0] = SideOf(a);
      pair.sides[1] = SideOf(b);
      now.push_back(pair);
    }
  }
  std::sort(now.begin(), now.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });
  // The list holds one entry per contact point, so a box resting on four points appears four
  // times. After sorting, equal keys are neighbours and one of them is kept.
  now.erase(std::unique(now.begin(), now.end(), [](const Pair& l, const Pair& r) { return l.key == r.key; }), now.end());

  // Pairs that ended, including those whose collider left (disabled, deactivated, destroyed).
  size_t j = 0;
  // Both lists are sorted by key, so one pass finds the difference: with touching_ {1-2, 1-5} and
  // now {1-5, 3-4}, 1-2 is an exit, 3-4 an enter, and 1-5 goes unreported.
  for (const Pair& before : touching_) {
    while (j < now.size() && now[j].key < before.key) ++j;
    if (j < now.size() && now[j].key == before.key) continue;
    exits_.push_back(before);
  }
  j = 0;
  for (const Pair& after : now) {
    while (j < touching_.size() && touching_[j].key < after.key) ++j;
    if (j < touching_.size() && touching_[j].key == after.key) continue;
    enters_.push_back(after);
  }
  std::swap(touching_, now);
}

// Copies Bullet's result into the Transform and the Rigidbody, the reverse of PlaceBody. Frozen
// axes are set to exactly 0 again after the solver, and triggers and solid geometry follow the new
// pose.
void Scene::WriteBack(BodyEntry* entry) {
  Rigidbody* body = entry->body;
  Transform* t = body->transform();
  const btTransform& placed = entry->rb->getWorldTransform();
  const btVector3 w = entry->rb->getAngularVelocity();
  const RigidbodyConstraints locks = body->constraints();
  Vector3 angular = FromBt(w);
  if (HasConstraint(locks, RigidbodyConstraints::FreezeRotationX)) angular.x = 0;
  if (HasConstraint(locks, RigidbodyConstraints::FreezeRotationY)) angular.y = 0;
  if (HasConstraint(locks, RigidbodyConstraints::FreezeRotationZ)) angular.z = 0;
  Quaternion rotation = t->rotation();
  if (angular == Vector3::zero()) {
    // Not turning: keep the Transform's rotation exactly (Bullet's matrix round trip would drift).
    btTransform kept(ToBt(rotation), placed.getOrigin());
    entry->rb->setWorldTransform(kept);
  } else {
    rotation = FromBt(placed.getRotation());
  }
  // Takes the placement offset back out, turned by the final rotation: a Bullet origin at y 3 with
  // offset (0, 1, 0) and no rotation gives a Transform at y 2.
  const btVector3 origin = entry->rb->getWorldTransform().getOrigin() - quatRotate(ToBt(rotation), entry->offset);
  t->SetRotation(rotation);
  t->SetPosition(FromBt(origin));
  Vector3 v = FromBt(entry->rb->getLinearVelocity());
  if (HasConstraint(locks, RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (HasConstraint(locks, RigidbodyConstraints::FreezePositionY)) v.y = 0;
  if (HasConstraint(locks, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
  RigidbodyAccess::velocity(body) = v;
  RigidbodyAccess::angularVelocity(body) = angular;
  PlaceTriggers(entry);
  FollowBody(entry, t->position(), rotation);
}

// Maps a Bullet object and a contact's child index back to a collider, or null if they don't
// identify one. A body with a single shape has no compound, so the index is ignored there.
ColliderEntry* Scene::Resolve(const btCollisionObject* object, int index) const {
  const auto* owner = static_cast<const Owner*>(object->getUserPointer());
  if (!owner) return nullptr;
  switch (owner->kind) {
    case Owner::Kind::Trigger:
      return static_cast<ColliderEntry*>(owner->entry);
    case Owner::Kind::Group: {
      const auto* group = static_cast<const GroupEntry*>(owner->entry);
      if (index < 0 || index >= static_cast<int>(group->members.size())) return group->members.size() == 1 ? group->members[0] : nullptr;
      return group->members[static_cast<size_t>(index)];
    }
    case Owner::Kind::Body: {
      const auto* body = static_cast<const BodyEntry*>(owner->entry);
      if (body->solids.empty()) return nullptr;
      if (!body->compound) return body->solids[0];
      if (index < 0 || index >= static_cast<int>(body->solids.size())) return nullptr;
      return body->solids[static_cast<size_t>(index)];
    }
  }
  return nullptr;
}

Side Scene::SideOf(const ColliderEntry* entry) const {
  Side side;
  side.collider = entry->collider;
  side.object = entry->collider->gameObject();
  side.order = entry->order;
  if (entry->body) {
    GameObject* bodyObject = entry->body->body->gameObject();
    // Left empty when the body is on the collider's own object; otherwise Deliver would call that
    // object's hooks twice.
    if (bodyObject != entry->collider->gameObject()) side.bodyObject = bodyObject;
    side.velocity = entry->body->stepVelocity;
  }
  return side;
}

void Scene::DeliverContacts() {
  if (exits_.empty() && enters_.empty()) return;
  // A hook may end pairs (disable, destroy): those wait for the next step's delivery.
  delivering_.clear();
  std::swap(delivering_, exits_);
  // Exits go first, so a component that leaves one collider and meets another in the same step
  // hears of the end before the beginning.
  for (const Pair& pair : delivering_) Deliver(pair, false);
  delivering_.clear();
  std::swap(delivering_, enters_);
  for (const Pair& pair : delivering_) Deliver(pair, true);
  delivering_.clear();
}

// Tells both sides of a pair, each with the other as its partner. The hooks run on the collider's
// object and, if that is a different one, on the Rigidbody's object above it.
void Scene::Deliver(const Pair& pair, bool enter) {
  for (int s = 0; s < 2; ++s) {
    const Side& self = pair.sides[s];
    const Side& other = pair.sides[1 - s];
    // Only the sides that still take part hear of it.
    Collider* own = self.collider.Get();
    if (!own) continue;
    auto registered = colliders_.find(own);
    // A collider disabled and enabled since the step has a new order: a pair recorded with order 7
    // isn't delivered to the same collider now registered as 12.
    if (registered == colliders_.end() || registered->second->order != self.order) continue;
    // Null when the other collider has been destroyed by now, as with an exit caused by that
    // destruction; the hooks run all the same.
    Collider* otherCollider = other.collider.Get();
    Collision collision;
    collision.collider = otherCollider;
    collision.gameObject = other.object.Get();
    // Seen from the receiving side: a body falling at -5 onto a static floor is told +5, the floor
    // -5.
    collision.relativeVelocity = other.velocity - self.velocity;
    std::vector<GameObject*> targets{own->gameObject()};
    if (GameObject* bodyObject = self.bodyObject.Get()) targets.push_back(bodyObject);
    for (GameObject* target : targets) {
      for (Component* component : target->GetComponents<Component>()) {
        if (pair.trigger) {
          if (enter) {
            detail::Hooks::TriggerEnter(component, otherCollider);
          } else {
            detail::Hooks::TriggerExit(component, otherCollider);
          }
        } else if (enter) {
          detail::Hooks::CollisionEnter(component, collision);
        } else {
          detail::Hooks::CollisionExit(component, collision);
        }
      }
    }
  }
}

// ---- rays ----

struct Ray {
  double o[3], d[3];
};

// Exact ray against a box in its own frame: the entry distance, or none. A start inside misses; a
// start on the surface hits at 0.
std::optional<double> RayBox(const Ray& r, const double half[3], double maxDistance, int& axis, double& sign) {
  // On each axis the ray lies between the two faces from t1 to t2, and it is inside the box where
  // these spans overlap. With half size 1, origin x -3 and direction +x, t1 is 2 and t2 is 4, so
  // it enters at 2 through the -x face. axis and sign name that face.
  double enter = -INFINITY, exit = INFINITY;
  axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const double h = half[i];
    if (std::fabs(r.o[i]) > h - SURFACE_EPSILON) inside = false;
    // A ray parallel to these faces is either outside them for good or not limited by this axis.
    // It also must not reach the division below.
    if (r.d[i] == 0) {
      if (std::fabs(r.o[i]) > h + SURFACE_EPSILON) return std::nullopt;
      continue;
    }
    double t1 = (-h - r.o[i]) / r.d[i], t2 = (h - r.o[i]) / r.d[i];
    double s1 = -1;
    // A ray going in the negative direction meets the positive face first, so the times are
    // swapped and the normal's sign flips.
    if (t1 > t2) {
      std::swap(t1, t2);
      s1 = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = s1;
    }
    exit = std::min(exit, t2);
  }
  if (inside || axis < 0 || enter > exit || exit < 0) return std::nullopt;
  // With half size 1, a ray starting on the +x face and pointing outwards has enter -2 and misses
  // here, while one pointing inwards has enter 0 and hits.
  if (enter < -SURFACE_EPSILON) return std::nullopt;  // starts inside along the entry axis
  const double t = std::max(0.0, enter);
  if (t > maxDistance) return std::nullopt;
  return t;
}

// Exact ray against a capsule along y in its own frame; `normal` gets the outward normal there.
std::optional<double> RayCapsule(const Ray& r, double radius, double segment, double maxDistance, double normal[3]) {
  // Distance to the core segment, whose nearest point is found by clamping y. The capsule is the
  // set of points within radius of that segment, so a smaller distance means inside.
  auto distanceToCore = [&](const double p[3]) {
    const double y = std::clamp(p[1], -segment, segment);
    return std::sqrt(p[0] * p[0] + (p[1] - y) * (p[1] - y) + p[2] * p[2]);
  };
  if (distanceToCore(r.o) < radius - SURFACE_EPSILON) return std::nullopt;  // starts inside
  double best = INFINITY;
  // The cylinder's side.
  const double a = r.d[0] * r.d[0] + r.d[2] * r.d[2];
  // a is 0 for a ray along the capsule's axis, which can enter only through a cap. Otherwise the
  // side is a quadratic in t: seen along the axis, a line against a circle.
  if (a > 0) {
    const double b = r.o[0] * r.d[0] + r.o[2] * r.d[2];
    const double c = r.o[0] * r.o[0] + r.o[2] * r.o[2] - radius * radius;
    const double disc = b * b - a * c;
    if (disc >= 0) {
      const double t = (-b - std::sqrt(disc)) / a;
      const double y = r.o[1] + r.d[1] * t;
      // The infinite cylinder counts only between the cap centres. Rounding may put a start on the
      // surface slightly below 0, which is taken as 0.
      if (t >= -SURFACE_EPSILON && y >= -segment && y <= segment) best = std::max(0.0, t);
    }
  }
  // The two caps.
  for (double cy : {-segment, segment}) {
    const double oc[3] = {r.o[0], r.o[1] - cy, r.o[2]};
    const double b = oc[0] * r.d[0] + oc[1] * r.d[1] + oc[2] * r.d[2];
    const double c = oc[0] * oc[0] + oc[1] * oc[1] + oc[2] * oc[2] - radius * radius;
    const double disc = b * b - c;  // unit direction
    if (disc < 0) continue;
    const double t = -b - std::sqrt(disc);
    if (t < -SURFACE_EPSILON) continue;
    const double y = r.o[1] + r.d[1] * t;
    // With a segment of 0, cy is neither below nor above 0, so the whole sphere counts.
    if ((cy < 0 && y > cy) || (cy > 0 && y < cy)) continue;  // that part of the sphere is inside the cylinder
    best = std::min(best, std::max(0.0, t));
  }
  if (!(best <= maxDistance)) return std::nullopt;
  const double p[3] = {r.o[0] + r.d[0] * best, r.o[1] + r.d[1] * best, r.o[2] + r.d[2] * best};
  const double y = std::clamp(p[1], -segment, segment);
  double n[3] = {p[0], p[1] - y, p[2]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // The normal points from the core to the hit. With radius 0 the two coincide and give no
  // direction, so local up is used.
  for (int i = 0; i < 3; ++i) normal[i] = length > 0 ? n[i] / length : (i == 1 ? 1 : 0);
  return best;
}

// Whether the ray from o along the unit d (inverse components in inv, 0 where d's is 0) meets the
// box [lo, hi] within [0, limit].
bool RayMeetsBox(Vector3 o, Vector3 d, Vector3 inv, float limit, Vector3 lo, Vector3 hi) {
  // The same slab test as RayBox, but in world space and without the face or the distance.
  // Starting enter at 0 lets an origin inside the box count as a meeting, which RayBox would
  // refuse.
  float enter = 0, exit = limit;
  for (const auto& [oi, di, ii, l, h] : {std::tuple{o.x, d.x, inv.x, lo.x, hi.x}, std::tuple{o.y, d.y, inv.y, lo.y, hi.y},
                                          std::tuple{o.z, d.z, inv.z, lo.z, hi.z}}) {
    if (di == 0) {
      if (oi < l || oi > h) return false;
      continue;
    }
    float t1 = (l - oi) * ii, t2 = (h - oi) * ii;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  return true;
}

// Only collects owners whose broadphase bounds the ray may cross. They come in tree order, not by
// distance, so Raycast has to find the nearest. The buffer is borrowed from the scene and emptied
// on construction.
struct Candidates : btBroadphaseRayCallback {
  explicit Candidates(std::vector<const Owner*>& buffer) : found(buffer) { found.clear(); }
  std::vector<const Owner*>& found;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const auto* owner = static_cast<const Owner*>(object->getUserPointer())) found.push_back(owner);
    return true;
  }
};

// Finds the nearest hit in three stages: the broadphase gives candidate owners, a box check drops
// colliders that can't beat the best hit, and an exact test in the collider's own frame gives
// distance and normal. The direction needn't be a unit vector; distances are in world units.
std::optional<RaycastHit> Scene::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                         const RaycastFilter& filter) {
  const float length = direction.magnitude();
  if (!(length > 0) || !Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0)
    return std::nullopt;
  // Moves and setter calls since the last step have to reach the geometry first, or the ray would
  // test old places.
  Sync();
  const Vector3 dir = direction / length;
  // Static bounds are exact: reach a little further for the candidates, the exact tests cut it.
  const float reach = std::min(maxDistance, FAR_AWAY) + 0.05f;
  Candidates candidates(candidates_);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  // Bullet's world ray test normally fills these fields; the broadphase is called directly here,
  // so they are set by hand. The direction is a unit vector, which makes m_lambda_max a plain
  // distance.
  for (int i = 0; i < 3; ++i) candidates.m_rayDirectionInverse[i] = ToBt(dir)[i] == 0 ? BT_LARGE_FLOAT : 1 / ToBt(dir)[i];
  candidates.m_signs[0] = candidates.m_rayDirectionInverse[0] < 0;
  candidates.m_signs[1] = candidates.m_rayDirectionInverse[1] < 0;
  candidates.m_signs[2] = candidates.m_rayDirectionInverse[2] < 0;
  candidates.m_lambda_max = reach;
  broadphase_.rayTest(from, to, candidates);

  const Vector3 inverseDir(dir.x == 0 ? 0 : 1 / dir.x, dir.y == 0 ? 0 : 1 / dir.y, dir.z == 0 ? 0 : 1 / dir.z);
  std::optional<RaycastHit> best;
  double bestDistance = INFINITY;
  const ColliderEntry* bestEntry = nullptr;
  // Cheap rejection first: the ray misses a collider's world box, before the end or the best hit.
  auto meets = [&](Vector3 lo, Vector3 hi) {
    // The limit shrinks with each better hit, so later colliders can be dropped early. The extra
    // 0.001 still lets one at the same distance through to the tie rule in test.
    return RayMeetsBox(origin, dir, inverseDir, std::min(maxDistance, static_cast<float>(bestDistance)) + 1e-3f, lo, hi);
  };
  auto test = [&](const ColliderEntry* entry) {
    if (entry->trigger && !filter.hitTriggers) return;
    const Geometry& g = entry->geometry;
    // Turning the ray instead of the collider lets the exact tests assume a shape centred at the
    // origin and aligned with the axes.
    const Quaternion inverse = g.rotation.Inverse();
    const Vector3 lo = inverse * (origin - g.centre);
    const Vector3 ld = inverse * dir;
    const Ray r{{lo.x, lo.y, lo.z}, {ld.x, ld.y, ld.z}};
    double normal[3] = {0, 0, 0};
    std::optional<double> t;
    if (g.capsule) {
      t = RayCapsule(r, g.radius, g.segment, maxDistance, normal);
    } else {
      const double half[3] = {g.half.x, g.half.y, g.half.z};
      int axis = 0;
      double sign = 0;
      t = RayBox(r, half, maxDistance, axis, sign);
      if (t) normal[axis] = sign;
    }
    if (!t || *t > bestDistance) return;
    // Candidates arrive in an order that depends on the broadphase tree, so equal distances need a
    // rule for a repeatable result.
    if (*t == bestDistance && bestEntry && bestEntry->order < entry->order) return;  // ties: the older one
    RaycastHit hit;
    const Vector3 n = g.rotation * Vector3(static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                                           static_cast<float>(normal[2]));
    hit.normal = n;
    hit.distance = static_cast<float>(*t);
    if (!g.capsule) {
      // On the face exactly: the local point with the face coordinate set, back to the world.
      double local[3] = {r.o[0] + r.d[0] * *t, r.o[1] + r.d[1] * *t, r.o[2] + r.d[2] * *t};
      for (int i = 0; i < 3; ++i)
        if (normal[i] != 0) local[i] = normal[i] * (i == 0 ? g.half.x : i == 1 ? g.half.y : g.half.z);
      hit.point = g.centre + g.rotation * Vector3(static_cast<float>(local[0]), static_cast<float>(local[1]),
                                                  static_cast<float>(local[2]));
    } else {
      hit.point = origin + dir * hit.distance;
    }
    hit.collider = entry->collider;
    hit.transform = entry->collider->transform();
    hit.gameObject = entry->collider->gameObject();
    best = hit;
    bestDistance = *t;
    bestEntry = entry;
  };
  for (const Owner* owner : candidates.found) {
    switch (owner->kind) {
      case Owner::Kind::Trigger: {
        const auto* entry = static_cast<const ColliderEntry*>(owner->entry);
        // ignoreBody skips a body's triggers here and its solids in the Body case; static groups
        // have no body to compare.
        if (filter.ignoreBody && entry->body && entry->body->body == filter.ignoreBody) break;
        if (meets(entry->boundsLo, entry->boundsHi)) test(entry);
        break;
      }
      case Owner::Kind::Group: {
        const auto* group = static_cast<const GroupEntry*>(owner->entry);
        if (group->trigger && !filter.hitTriggers) break;
        for (size_t i = 0; i < group->members.size(); ++i)
          if (meets(group->bounds[i].first, group->bounds[i].second)) test(group->members[i]);
        break;
      }
      case Owner::Kind::Body: {
        const auto* body = static_cast<const BodyEntry*>(owner->entry);
        if (filter.ignoreBody && body->body == filter.ignoreBody) break;
        for (const ColliderEntry* solid : body->solids)
          if (meets(solid->boundsLo, solid->boundsHi)) test(solid);
        break;
      }
    }
  }
  return best;
}

}  // namespace

void detail::SimulatePhysics(double dt) {
  if (Scene* scene = Current(false)) scene->Simulate(dt);
}

void detail::DeliverPhysicsContacts() {
  if (Scene* scene = Current(false)) scene->DeliverContacts();
}

// Without a scene nothing is recorded; a collider enabled later reads its Transform when it is
// first bound.
void detail::TransformMoved(Transform* transform) {
  if (Scene* scene = Current(false)) scene->Moved(transform);
}

// ---- Physics ----

Vector3 Physics::gravity() { return g_gravity; }

void Physics::SetGravity(Vector3 gravity) {
  if (!Finite(gravity)) {
    Log::Error("Physics::SetGravity refused: not finite");
    return;
  }
  Statics::RegisterReset(&g_gravity, [] { g_gravity = DEFAULT_GRAVITY; });
  g_gravity = gravity;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastFilter filter) {
  Scene* scene = Current(false);
  if (!scene) return std::nullopt;
  return scene->Raycast(origin, direction, maxDistance, filter);
}

// ---- Collider ----

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
  Scene* scene = Current(false);
  return scene ? scene->BodyOf(this) : nullptr;
}

// Only queues the collider; shape and owner are worked out in the next Sync. A disabled collider
// isn't registered, so the call has no effect, and Bind reads the current values once it is
// enabled.
void Collider::Changed() {
  if (Scene* scene = Current(false)) scene->ColliderChanged(this);
}

void Collider::OnEnable() {
  if (Scene* scene = Current(true)) scene->AddCollider(this);
}

void Collider::OnDisable() {
  if (Scene* scene = Current(false)) scene->RemoveCollider(this);
}

// If OnDisable has run before, RemoveCollider no longer finds the collider and returns.
void Collider::OnDestroy() { OnDisable(); }

namespace {

bool Refuse(const Component* c, const std::string& what) {
  Log::Error(c->typeName() + " ('" + c->name() + "'): " + what + " refused");
  return false;
}

// isfinite is needed beside the comparison because infinity would pass >= 0 on its own.
bool NonNegative(const Component* c, const char* what, float value) {
  if (std::isfinite(value) && value >= 0) return true;
  return Refuse(c, std::string(what) + " " + std::to_string(value));
}

}  // namespace

void BoxCollider::SetCenter(Vector3 center) {
  if (!Finite(center)) {
    Refuse(this, "a center that is not finite");
    return;
  }
  center_ = center;
  Changed();
}

void BoxCollider::SetSize(Vector3 size) {
  // The checks stop at the first bad component, so one message is logged, and size_ changes either
  // as a whole or not at all.
  if (!NonNegative(this, "size x", size.x) || !NonNegative(this, "size y", size.y) ||
      !NonNegative(this, "size z", size.z))
    return;
  size_ = size;
  Changed();
}

void CapsuleCollider::SetCenter(Vector3 center) {
  if (!Finite(center)) {
    Refuse(this, "a center that is not finite");
    return;
  }
  center_ = center;
  Changed();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!NonNegative(this, "radius", radius)) return;
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  if (!NonNegative(this, "height", height)) return;
  height_ = height;
  Changed();
}

// ---- Rigidbody ----

void Rigidbody::SetMass(float mass) {
  // Zero is refused because Simulate divides by the mass and Bullet would take the body as
  // immovable.
  if (!(std::isfinite(mass) && mass > 0)) {
    Refuse(this, "mass " + std::to_string(mass));
    return;
  }
  mass_ = mass;
  // Mass and inertia are stored in the btRigidBody, so a change needs a rebuild, while drag,
  // gravity use and constraints are read from the component at each step.
  if (Scene* scene = Current(false)) scene->BodyChanged(this);
}

void Rigidbody::SetDrag(float drag) {
  if (!NonNegative(this, "drag", drag)) return;
  drag_ = drag;
}

void Rigidbody::SetUseGravity(bool use) { useGravity_ = use; }

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Kinematic state decides the filter group, mass and flags of the Bullet body, so it is rebuilt
  // at the next sync.
  if (Scene* scene = Current(false)) scene->BodyChanged(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!Finite(velocity)) {
    Refuse(this, "a velocity that is not finite");
    return;
  }
  // Takes effect in the next Simulate, which passes it to Bullet. On a kinematic body it is stored
  // but moves nothing.
  velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  if (!Finite(angularVelocity)) {
    Refuse(this, "an angular velocity that is not finite");
    return;
  }
  angularVelocity_ = angularVelocity;
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::SetPosition(Vector3 position) {
  if (!Finite(position)) {
    Refuse(this, "a position that is not finite");
    return;
  }
  transform()->SetPosition(position);
}

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetRotation(Quaternion rotation) {
  if (!(std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
        std::isfinite(rotation.w))) {
    Refuse(this, "a rotation that is not finite");
    return;
  }
  transform()->SetRotation(rotation);
}

void Rigidbody::AddForce(Vector3 force) {
  if (!Finite(force)) {
    Refuse(this, "a force that is not finite");
    return;
  }
  // Adds up until the next Simulate applies and clears it, so two calls with (1, 0, 0) act as one
  // with (2, 0, 0).
  force_ += force;
}

void Rigidbody::AddRelativeForce(Vector3 force) {
  if (!Finite(force)) {
    Refuse(this, "a force that is not finite");
    return;
  }
  // Turned into world space at the call, so a rotation before the next step doesn't redirect it.
  force_ += transform()->rotation() * force;
}

void Rigidbody::OnEnable() {
  if (Scene* scene = Current(true)) scene->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (Scene* scene = Current(false)) scene->RemoveBody(this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

}  // namespace Engine
