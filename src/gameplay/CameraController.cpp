/*
 * Moves the chase camera by keeping a focus point and placing the object at a rotated offset from
 * it. SetTarget starts a run; each FixedUpdate then calls UpdateCamera, which either follows the
 * target or lets the focus coast on the velocity Follow last stored. Without a target nothing
 * moves.
 */
#include "gameplay/CameraController.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/StaticInstance.h"

using Engine::Vector3;

namespace {

Vector3 ToDegrees(Vector3 radians) {
  return {radians.x * CameraController::RAD_TO_DEG, radians.y * CameraController::RAD_TO_DEG,
          radians.z * CameraController::RAD_TO_DEG};
}

}  // namespace

void CameraController::Awake() { SetStaticInstance(m_instance, this); }

Vector3 CameraController::CalcCurrentOffset(Vector3 rotation, float distance) {
  return Engine::Quaternion::Euler(ToDegrees(rotation)) * Vector3{0, 0, -distance};
}

Vector3 CameraController::CurrentOffset() const {
  return CalcCurrentOffset(m_rotation + m_defaultEulerAngles, m_distance + m_defaultDistance);
}

void CameraController::InitCamera() {
  if (Engine::Camera* own = GetComponentInChildren<Engine::Camera>()) m_camera = own;
  m_distance = 0;
  m_dXRot = 0;
  m_rotation = Vector3::zero();
  // Snaps the focus to the target, so the damped height does not have to creep up from an old
  // position. SetTarget therefore stores the target first.
  if (Engine::GameObject* target = m_player.Get()) m_focusPoint = target->transform()->position();
  if (Engine::Animator* own = GetComponentInChildren<Engine::Animator>()) m_animator = own;
  PlayAnimatorState(NULL_STATE);
  m_state = CameraState::FOLLOWING;
}

void CameraController::SetTarget(Engine::GameObject* target) {
  m_player = target;
  InitCamera();
}

void CameraController::ResetCameraPosition() {
  transform()->SetPosition(Car::StartLinePosition() + CalcCurrentOffset(m_defaultEulerAngles, m_defaultDistance));
  const Vector3 degrees = ToDegrees(m_defaultEulerAngles);
  transform()->SetLocalRotation(Engine::Quaternion::Euler(degrees.x + m_defaultDXRot, degrees.y, degrees.z));
  // Without a target UpdateCamera returns early, so this pose holds until SetTarget.
  m_player = nullptr;
  m_state = CameraState::FOLLOWING;
}

void CameraController::StartSlowToHalt() {
  m_state = CameraState::SLOWING_TO_HALT;
  m_slowToHaltTimer = 0;
}

// Turning an axis off only freezes it; turning it on also ends a coast.
void CameraController::FollowY(bool follow) {
  followingYCoord = follow;
  if (follow) m_state = CameraState::FOLLOWING;
}

void CameraController::FollowXZ(bool follow) {
  followingXZCoord = follow;
  if (follow) m_state = CameraState::FOLLOWING;
}

void CameraController::ZoomInAtFinish() { PlayAnimatorState(FINISH_SWOOP_STATE); }

void CameraController::SetBackgroundColour(Engine::Color colour) {
  if (Engine::Camera* camera = m_camera.Get()) camera->SetBackgroundColor(colour);
}

Engine::Camera* CameraController::Camera() const { return m_camera.Get(); }

void CameraController::PlayAnimatorState(const char* state) {
  if (Engine::Animator* animator = m_animator.Get()) animator->Play(state);
}

void CameraController::FixedUpdate() { UpdateCamera(Engine::Time::fixedDeltaTime()); }

void CameraController::UpdateCamera(float stepTime) {
  if (!m_player.Get()) return;
  const Vector3 r = m_rotation + m_defaultEulerAngles;
  const Vector3 offset = CalcCurrentOffset(r, m_distance + m_defaultDistance);
  if (m_state == CameraState::FOLLOWING) {
    Follow(stepTime);
  } else {
    SlowToHalt(stepTime);
  }
  transform()->SetPosition(m_focusPoint + offset);
  const Vector3 degrees = ToDegrees(r);
  // The extra X angles tilt the view only; the offset is computed without them, so they do not
  // move the camera.
  transform()->SetLocalRotation(Engine::Quaternion::Euler(degrees.x + m_dXRot + m_defaultDXRot, degrees.y, degrees.z));
}

void CameraController::Follow(float stepTime) {
  const Vector3 target = m_player.Get()->transform()->position();
  const Vector3 old = m_focusPoint;
  if (followingXZCoord) {
    m_focusPoint.x = target.x;
    m_focusPoint.z = target.z;
  }
  // Closes 1% of the gap per step: with the car 10 higher, the focus rises 0.1, then 0.099.
  if (followingYCoord) m_focusPoint.y += (target.y - m_focusPoint.y) * CAMERA_DAMPING_Y_FACTOR;
  // A step forced to 0 keeps the last velocity rather than dividing by it.
  if (stepTime > 0) m_focusVelocity = (m_focusPoint - old) / stepTime;
}

// Speed fades linearly: 0.375 seconds in, k is 0.5, and from 0.75 on it is 0. The cap on the timer
// keeps k from turning negative and pulling the focus backwards. StartSlowToHalt resets the timer,
// which a bare SetState does not.
void CameraController::SlowToHalt(float stepTime) {
  m_slowToHaltTimer = std::min(m_slowToHaltTimer + stepTime, SLOW_TO_HALT_DURATION);
  const float k = (SLOW_TO_HALT_DURATION - m_slowToHaltTimer) / SLOW_TO_HALT_DURATION;
  m_focusPoint += m_focusVelocity * (k * stepTime);
}
