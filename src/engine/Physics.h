#pragma once
// The physics world's queries and settings. It lives and dies with the engine world. Main thread.
#include <limits>
#include <optional>

#include "engine/Math.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's
  GameObject* gameObject = nullptr;
};

struct RaycastFilter {
  bool hitTriggers = false;
  const Rigidbody* ignoreBody = nullptr;  // every collider of this body is skipped
};

namespace Physics {

// (0, -9.81, 0) in each new world.
Vector3 gravity();
void SetGravity(Vector3 gravity);  // finite, else refused (logged)

// The closest hit along the ray within maxDistance (which may be infinite). A ray that starts on a
// face hits it at distance 0; one that starts inside a collider does not hit that collider.
std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  RaycastFilter filter = {});

}  // namespace Physics
}  // namespace Engine
