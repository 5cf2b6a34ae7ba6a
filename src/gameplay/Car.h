#pragma once
// The player's car. The level loop sets its heading and handling; the drive itself (forces, ground
// and track probes, finish and fall detection) and its sounds and effects come later, so a driving
// car keeps its place.
#include <cstdint>
#include <limits>

#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "gameplay/Direction.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

class Car : public ZQCore::Utils::BaseBehaviour {
 public:
  enum class CarState : int32_t {
    WAITING_FOR_START = 0,
    DRIVING = 1,
    FALLING = 2,
    FINISHED = 3,
    DRIVE_OFF_CAMERA = 4,
  };

  static constexpr float INITIAL_HEIGHT_OF_CAR_ABOVE_TRACK = 0.9f;

  // The track root raised by 0.9; the origin raised so without a track builder.
  static Engine::Vector3 StartLinePosition();

  void SetCarHandlingParameters(float speed, float grip, float staticGrip, float accelerationForce);
  void StartDriving();
  // Velocity zero, waiting for the start.
  void StopCar();
  void ResetCar();
  void ResetToStartLine();
  void RespawnToTrack();
  // Heading in degrees about the vertical axis; only while driving or falling.
  void ControllerSetDirection(float direction);
  // Puts the car on the start line and hands it to the level loop the next frame.
  void LeapDownToStartLine();
  // The fall sequence; once per fall.
  void StartFallingSequence();

  bool IsCarFalling() const { return m_carState == CarState::FALLING; }
  bool IsOnTheTrack() const { return !m_offTrack; }
  float DistanceTravelled() const { return m_distanceTravelled; }
  float SlidingAmount() const { return m_slidingAmount; }
  Direction GetDirection() const { return m_currentDirection; }
  void SetDirection(Direction direction) { m_currentDirection = direction; }
  CarState GetCarState() const { return m_carState; }
  void SetCarState(CarState state) { m_carState = state; }
  Engine::Rigidbody* GetRigidbody() const;

  Engine::Ref<Engine::Rigidbody> m_rigidBody;
  Engine::Ref<Engine::Transform> m_rotateNode;
  Engine::Ref<Engine::Transform> m_tiltNode;
  float m_force = 0;
  float m_topSpeed = 0;
  float m_sidewaysGrip = 0;
  float m_sidewaysStaticGrip = 0;
  float m_forwardSpeed = 0;
  float m_sidewaysSpeed = 0;
  float m_slidingAmount = 0;
  CarState m_carState = CarState::WAITING_FOR_START;
  bool m_offTrack = false;
  float m_lastTrackYCoord = std::numeric_limits<float>::lowest();
  bool m_dontTumble = false;
  float m_distanceTravelled = 0;
  int m_tutorialStage = 0;
  Direction m_currentDirection = Direction::LEFT;
  bool m_lastGround = false;

 protected:
  void Awake() override;

 private:
  Engine::Routine PrepareNextFrame();
};
