#include "gameplay/Car.h"

#include "engine/Rigidbody.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "gameplay/CameraController.h"
#include "gameplay/FallingSequence.h"
#include "gameplay/GameController.h"
#include "gameplay/TrackController.h"

using Engine::Quaternion;
using Engine::Vector3;

Engine::Vector3 Car::StartLinePosition() {
  const TrackController* track = TrackController::m_instance.Get();
  const Vector3 root = track ? track->TrackRoot()->position() : Vector3{};
  return {root.x, root.y + INITIAL_HEIGHT_OF_CAR_ABOVE_TRACK, root.z};
}

void Car::Awake() {
  m_offTrack = false;
  m_lastTrackYCoord = std::numeric_limits<float>::lowest();
  m_carState = CarState::WAITING_FOR_START;
}

Engine::Rigidbody* Car::GetRigidbody() const { return m_rigidBody.Get(); }

void Car::SetCarHandlingParameters(float speed, float grip, float staticGrip, float accelerationForce) {
  m_topSpeed = speed;
  m_sidewaysGrip = grip;
  m_sidewaysStaticGrip = staticGrip;
  m_force = accelerationForce;
}

void Car::StartDriving() { m_carState = CarState::DRIVING; }

void Car::StopCar() {
  if (Engine::Rigidbody* body = GetRigidbody()) body->SetVelocity(Vector3::zero());
  m_carState = CarState::WAITING_FOR_START;
}

void Car::ResetCar() {
  if (Engine::Rigidbody* body = GetRigidbody()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
  transform()->SetLocalRotation(Quaternion::identity());
  m_carState = CarState::WAITING_FOR_START;
  if (Engine::Transform* rotate = m_rotateNode.Get()) rotate->SetLocalRotation(Quaternion::identity());
  if (Engine::Transform* tilt = m_tiltNode.Get()) tilt->SetLocalRotation(Quaternion::identity());
  m_lastTrackYCoord = std::numeric_limits<float>::lowest();
  m_lastGround = false;
  m_offTrack = false;
  m_currentDirection = Direction::LEFT;
  if (CameraController* camera = CameraController::Instance()) {
    camera->FollowY(true);
    camera->FollowXZ(true);
    camera->SetState(CameraController::CameraState::FOLLOWING);
  }
}

void Car::ResetToStartLine() {
  transform()->SetPosition(StartLinePosition());
  transform()->SetRotation(Quaternion::identity());
  m_tutorialStage = 0;
}

void Car::RespawnToTrack() {
  // The last section beneath the car comes with its track probe; until then it has none.
  TrackController* track = TrackController::m_instance.Get();
  const Vector3 respawn = track ? track->GetRespawnPoint(nullptr) : Vector3{};
  ResetCar();
  if (Engine::Rigidbody* body = GetRigidbody()) {
    body->SetPosition(respawn);
  } else {
    transform()->SetPosition(respawn);
  }
  m_carState = CarState::WAITING_FOR_START;
}

void Car::ControllerSetDirection(float direction) {
  if (m_carState != CarState::DRIVING && m_carState != CarState::FALLING) return;
  if (Engine::Transform* rotate = m_rotateNode.Get()) rotate->SetLocalRotation(Quaternion::Euler(0, direction, 0));
}

void Car::LeapDownToStartLine() {
  ResetToStartLine();
  StartRoutine(PrepareNextFrame());
}

Engine::Routine Car::PrepareNextFrame() {
  co_await Engine::NextFrame();
  if (GameController* game = GameController::m_instance.Get()) game->PrepareCar(this);
}

void Car::StartFallingSequence() { StartRoutine(FallingSequence::Run(Engine::Ref<Car>(this))); }
