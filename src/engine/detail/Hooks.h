#pragma once
// Delivery of the collision and trigger hooks, for the physics model: to woken components on active
// objects, with exceptions caught and logged like every hook.
#include "engine/Collision.h"

namespace Engine::detail {

struct Hooks {
  static void CollisionEnter(Component* target, const Collision& collision);
  static void CollisionStay(Component* target, const Collision& collision);
  static void CollisionExit(Component* target, const Collision& collision);
  static void TriggerEnter(Component* target, Collider* other);
  static void TriggerStay(Component* target, Collider* other);
  static void TriggerExit(Component* target, Collider* other);
};

}  // namespace Engine::detail
