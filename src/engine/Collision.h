#pragma once
// Colliders and what the collision and trigger hooks receive. A collider belongs to the nearest
// Rigidbody on its object or its parents, else it is static. Its world pose and size follow the
// Transform chain (the lossy scale in its own frame). It takes part while it is enabled and its
// object active in the hierarchy: enabling, activation, creation and moves take effect before the
// next ray or physics step, disabling, deactivation and destroy at once. Main thread.
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
 public:
  // A trigger has no contact response; it reports trigger enter and exit instead of collisions.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // The body it moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  // Size or offset changed: takes effect before the next ray or step.
  void Changed();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool isTrigger_ = false;
};

// A box of `size` around `center`, in the object's frame.
class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);  // no negative component (refused, logged)

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

// A capsule along the object's y axis: `height` is the full length including both caps (at least
// twice the radius; a shorter one is a sphere). World radius uses the larger of the x and z scales.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);  // not negative (refused, logged)
  float height() const { return height_; }
  void SetHeight(float height);  // not negative (refused, logged)

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider; null when it was destroyed
  GameObject* gameObject = nullptr;  // the other collider's object; null when it was destroyed
  // The other side's velocity minus this side's, both from before the step resolved the contact.
  Vector3 relativeVelocity;
};

}  // namespace Engine
