/*
 * Rotate only picks a target angle; Update moves the current angle toward it frame by frame and
 * writes it as a roll about the local z axis.
 */
#include "gameplay/RotatingPiece.h"

#include <algorithm>

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void RotatingPiece::Rotate(Rotation rotation) {
  if (rotation == m_rotation) return;
  m_rotation = rotation;
  switch (rotation) {
    case Rotation::NONE:
      m_targetRotation = 0;
      break;
    case Rotation::RIGHT:
      m_targetRotation = -m_maxRotation;
      break;
    case Rotation::LEFT:
      m_targetRotation = m_maxRotation;
      break;
  }
}

void RotatingPiece::Update() {
  if (m_currentRotation == m_targetRotation) return;
  const float step = m_rotationSpeed * Engine::Time::deltaTime();
  if (m_currentRotation < m_targetRotation) {
    // Clamping to the target makes the two floats exactly equal on arrival, which is what the
    // early return tests.
    m_currentRotation = std::min(m_currentRotation + step, m_targetRotation);
  } else {
    m_currentRotation = std::max(m_currentRotation - step, m_targetRotation);
  }
  transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, m_currentRotation));
}
