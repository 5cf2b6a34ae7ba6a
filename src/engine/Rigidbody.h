#pragma once
// A rigid body: the colliders on its object and its children move with it. The model is the
// game's engine's: each physics step, v += (g + sum of forces / mass) * dt, then
// v *= max(0, 1 - drag * dt); the contacts (frictionless, without bounce) are then resolved and the
// pose goes back to the Transform. Locked axes keep zero velocity. A kinematic body follows its
// Transform: no gravity, forces or contact response, it pushes nothing, and still meets triggers and
// rays. Bad values (mass <= 0, negative drag, non-finite input) are refused with a log line. Main
// thread.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }  // linear drag
  void SetDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(Vector3 angularVelocity);

  // The Transform's pose. Setting teleports the body (the Transform follows).
  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);

  // Continuous forces (world frame, and the body's own frame) for the next physics step.
  void AddForce(Vector3 force);
  void AddRelativeForce(Vector3 force);
  // The sum waiting for the next step, in the world frame.
  Vector3 pendingForce() const { return force_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct RigidbodyAccess;

  float mass_ = 1;
  float drag_ = 0;
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_, angularVelocity_, force_;
};

}  // namespace Engine
