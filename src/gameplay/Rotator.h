#pragma once
// A timed tween of its object's local Euler angles (degrees), eased (smooth step) unless linear.
#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"

class Rotator : public ZQCore::Utils::BaseBehaviour {
 public:
  // Takes the short way round on each axis; leaves the linear flag as it was (eased by default).
  void RotateTo(Engine::Vector3 p, float time);
  void RotateBy(Engine::Vector3 offset, float time, bool linear = false);
  bool IsMoving() const { return m_moving; }

  // `a` moved by whole turns until it is within 180 of `b`.
  static float UnwrapAngle(float a, float b);
  static Engine::Vector3 UnwrapEulerAngles(Engine::Vector3 a, Engine::Vector3 b);

  Engine::Vector3 m_startRot;
  Engine::Vector3 m_destinationRot;
  float m_travelTime = 0;
  float m_timePassed = 0;
  bool m_moving = false;
  bool m_isLinear = false;

 protected:
  void Awake() override;
  void Update() override;
};
