#pragma once
// A timed tween of its object's local position, eased (smooth step) unless linear.
#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"

class Movement3D : public ZQCore::Utils::BaseBehaviour {
 public:
  // Leaves the linear flag as it was (eased by default).
  void MoveTo(Engine::Vector3 p, float time);
  void MoveBy(Engine::Vector3 offset, float time, bool linear = false);
  // Back to the start position, stopped.
  void ResetPosition();
  bool IsMoving() const { return moving; }

  // The tween's fraction after `a` of the travel: clamped, smooth-stepped unless linear.
  static float Progress(float a, bool linear);

  Engine::Vector3 startPos;
  Engine::Vector3 destinationPos;
  float travelTime = 0;
  float timePassed = 0;
  bool moving = false;
  bool isLinear = false;

 protected:
  void Awake() override;
  void Update() override;
};
