#pragma once
// The player's car: a rigid body that drives itself along its heading. Each physics step it reads its
// velocity in the heading's frame, pushes forward below its top speed and grips or skids sideways,
// finds the ground and the track section beneath it, tilts to the surface and detects the finish
// and the fall. Its root never rotates (only the rotate and tilt nodes do), so relative forces are
// world forces. Its sounds, skid marks and wheels come later.
#include <cstdint>
#include <limits>

#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "gameplay/Direction.h"

namespace Engine {
class Collider;
struct Collision;
class Rigidbody;
class Transform;
}  // namespace Engine

class TrackSection;

// Trigger volumes the car looks for on what it enters: a bump pushes it up, a don't-tumble volume
// keeps it steering (and its height) while no section is beneath it.
class RoadBump : public Engine::Component {};
class DontTumbleBox : public Engine::Component {};

class Car : public ZQCore::Utils::BaseBehaviour {
 public:
  enum class CarState : int32_t {
    WAITING_FOR_START = 0,
    DRIVING = 1,
    FALLING = 2,
    FINISHED = 3,
    DRIVE_OFF_CAMERA = 4,
  };

  static constexpr float DISTANCE_SCALE = 0.1f;
  static constexpr float TUMBLE_Y_SPEED = 200;
  static constexpr float TUMBLE_Z_SPEED = 110;
  static constexpr float MIN_Y_POS_FOR_JUMP = 602;
  static constexpr float MIN_Y_VEL_FOR_LAND = 5;
  static constexpr float BUMP_FORCE = 16000;
  static constexpr float TIME_TO_ROTATE_CAR_WHEN_LEAPING_INTO_POSITION = 0.5f;
  static constexpr float INITIAL_HEIGHT_OF_CAR_ABOVE_TRACK = 0.9f;
  static constexpr float MAX_BACKWARD_DRIFT_WHEN_STOPPED = 0.0001f;
  static constexpr float MIN_SPEED_FOR_STEER_TOWARDS_POINT = 0.1f;
  static constexpr float ROTATE_TOWARD_ANGLE_RATE = 300;
  static constexpr float ROTATE_TOWARD_SNAP_ANGLE = 3;
  static constexpr float NO_SKID_THRESHOLD = 0.5f;
  static constexpr float MIN_STATIC_SKID_THRESHOLD = 8;
  static constexpr float STATIC_SKID_THRESHOLD_FACTOR = 0.56f;
  static constexpr float TRACK_TILT_THRESHOLD = 0.7f;
  static constexpr float COLLIDER_RADIUS = 0.2f;
  static constexpr float COLLIDER_HEIGHT = 1.2f;
  static constexpr float GROUNDED_DISTANCE = 0.4f;

  // max(0.56 x top speed, 8): below it the car grips, from it on it skids.
  static float SkidThreshold(float topSpeed);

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
  bool IsGrounded() const { return m_grounded; }
  bool IsSkidding() const { return m_skidding; }
  TrackSection* CurrentTrackSection() const;
  TrackSection* LastTrackSection() const;

  // One drive step: forces, grip or skid, the axis snap, the surface tilt and the fall check.
  void DoDriving();
  bool GroundPosition();
  TrackSection* TrackSectionIAmOn();
  void MatchCarToSurfaceSlope();
  void CheckForFallenOff();
  void CheckForFinished();
  void DoFinished();
  void SteerTowardsPoint(Engine::Vector3 point);
  void RotateTowardsAngle(float angle);
  void UpdateDistanceTravelled();
  // The heading's yaw in degrees.
  float Heading() const;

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
  Engine::Vector3 m_endStateSteerPos;
  bool m_offTrack = false;
  float m_lastTrackYCoord = std::numeric_limits<float>::lowest();
  Engine::Vector3 m_trackNormal = Engine::Vector3::up();
  bool m_dontTumble = false;
  Engine::Ref<TrackSection> m_currentTrackSection;
  Engine::Ref<TrackSection> m_lastTrackSection;
  float m_distanceTravelled = 0;
  bool m_grounded = false;
  int m_tutorialStage = 0;
  Direction m_currentDirection = Direction::LEFT;
  bool m_lastGround = false;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnCollisionExit(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;

 private:
  Engine::Routine PrepareNextFrame();
  void Tumble();
  void Bump();

  bool m_skidding = false;
};
