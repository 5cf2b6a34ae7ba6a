#pragma once
// Rolls a part toward a target angle (left, right or level) at a fixed speed, without overshoot.
#include <cstdint>

#include "engine/GameObject.h"

class RotatingPiece : public Engine::Component {
 public:
  enum class Rotation : int32_t { LEFT = 0, RIGHT = 1, NONE = 2 };

  // Nothing when unchanged; else the target becomes +max (left), -max (right) or 0.
  void Rotate(Rotation rotation);

  float m_maxRotation = 0;
  float m_rotationSpeed = 0;  // degrees per second
  Rotation m_rotation = Rotation::NONE;
  float m_targetRotation = 0;
  float m_currentRotation = 0;

 protected:
  void Update() override;
};
