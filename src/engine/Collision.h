#pragma once
// What the collision and trigger hooks receive. The physics model fills them in.
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) { isTrigger_ = trigger; }

 private:
  bool isTrigger_ = false;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Vector3 relativeVelocity;
};

}  // namespace Engine
