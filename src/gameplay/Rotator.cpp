/*
 * RotateTo and RotateBy record a start, an end and a duration, and Update blends the Euler angles
 * between them until the time is used up. A new call replaces a running tween and starts from the
 * present rotation.
 */
#include "gameplay/Rotator.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/Movement3D.h"

using Engine::Vector3;

float Rotator::UnwrapAngle(float a, float b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return a;  // no whole turn brings these closer
  while (std::fabs(a - b) > 180) a += b - a >= 0 ? 360 : -360;
  return a;
}

Vector3 Rotator::UnwrapEulerAngles(Vector3 a, Vector3 b) {
  return {UnwrapAngle(a.x, b.x), UnwrapAngle(a.y, b.y), UnwrapAngle(a.z, b.z)};
}

void Rotator::Awake() { m_moving = false; }

void Rotator::RotateTo(Vector3 p, float time) {
  m_destinationRot = p;
  m_startRot = UnwrapEulerAngles(transform()->localRotation().eulerAngles(), p);
  m_travelTime = time;
  m_timePassed = 0;
  m_moving = true;
}

void Rotator::RotateBy(Vector3 offset, float time, bool linear) {
  m_startRot = transform()->localRotation().eulerAngles();
  // Left unwrapped, so an offset of 360 makes a full turn.
  m_destinationRot = m_startRot + offset;
  m_travelTime = time;
  m_timePassed = 0;
  m_moving = true;
  m_isLinear = linear;
}

void Rotator::Update() {
  if (!m_moving) return;
  m_timePassed += Engine::Time::deltaTime();
  float a = m_travelTime > 0 ? m_timePassed / m_travelTime : 1;
  if (a >= 1) {
    m_moving = false;
    a = 1;
  }
  const Vector3 angles = m_startRot + (m_destinationRot - m_startRot) * Movement3D::Progress(a, m_isLinear);
  transform()->SetLocalRotation(Engine::Quaternion::Euler(angles));
}
