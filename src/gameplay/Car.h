#pragma once
// The player's car: a rigid body that drives itself along its heading. Each physics step it reads its
// velocity in the heading's frame, pushes forward below its top speed and grips or skids sideways,
// finds the ground and the track section beneath it, tilts to the surface and detects the finish
// and the fall. Its root never rotates (only the rotate and tilt nodes do), so relative forces are
// world forces. It also carries its engine, starter and skid sounds, skid marks, wheels and effects.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/Direction.h"
#include "gameplay/SkidMark.h"

namespace Engine {
class Collider;
struct Collision;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace Engine

class Movement3D;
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
  static constexpr const char* BODY_NODE = "Body";  // under the tilt node; carries the drive-off tween
  static constexpr const char* COIN_DESCRIPTION = "COLLECTED_COIN";
  static constexpr float DRIVE_OFF_DELAY = 0.5f;    // scaled seconds
  static constexpr float DRIVE_OFF_TIME = 2;
  static constexpr Engine::Vector3 DRIVE_OFF_OFFSET{0, 0, 30};

  // The car's scale in the start screen's carousel, when it needs its own.
  bool m_overrideStartSelectCellSize = false;
  Engine::Vector3 m_startSelectCellSize{1, 1, 1};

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
  // Turns the car upright and throws it onto the start line; the landing hands it to the level loop.
  void LeapDownToStartLine();
  // The fall sequence; once per fall.
  void StartFallingSequence();
  // The tutorial's exit: the car drives on while its body glides away, eased, after a short wait.
  Engine::Routine DriveOffCameraCoroutine();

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
  Engine::Ref<Movement3D> m_movementEffect;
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

  // ---- sound, skid marks, wheels and effects ----
  using ClipRef = ZQAudio::AudioManager::ClipRef;

  static constexpr float SKID_FADE_TIME = 0.5f;
  static constexpr float FALL_FADEOUT_TIME = 1.5f;
  static constexpr float WIN_FADEOUT_TIME = 0.5f;
  static constexpr float ENGINE_PITCH_ON_GROUND = 1.0f;
  static constexpr float ENGINE_PITCH_OFF_GROUND = 1.1f;
  static constexpr float FORWARD_SPEED_TO_WHEEL_ANGULAR_VELOCITY = 40;
  static constexpr float START_FADEOUT_TIME = 0.3f;
  static constexpr float CRASH_SOUND_DELAY = 3;
  static constexpr float DUST_LIFETIME = 1;
  static constexpr const char* WHEEL_PREFIX = "Wheel";

  // Forced, no delay, no callback, pitch 1.
  void PlayCarSound(int channel, ClipRef clipRef, bool loop);
  void StopCarSound(int channel);
  // Engine, skid and starter channels.
  void SilenceCar();
  static float GetChannelVolume(int channel);
  // Scaled time; the first step runs at once. Only the volume changes: the sound plays on.
  Engine::Routine FadingOutSoundCoroutine(int channel, float time, Engine::Callback<> callback);
  Engine::Routine FadingInCoroutine(int channel, float time, Engine::Callback<> callback);
  void SetEnabledEffects(bool enabled);
  void DestroySkidMarks();

  void StartEngineSounds();
  void StartFinishSounds();
  // Silence, the end of any skid, then the starter loop.
  void ResetSounds();
  void StartFallingEffects();
  // The reset's part: the falling fade stopped, silence and the starter loop, the fire gone.
  void ResetEffects();
  // The skid sound and dust; a second start while skidding does nothing.
  void StartSkidding();
  void StopSkidding(bool fadeOut);
  // Channel 3's pitch imitating gears; nothing at top speed 0.
  void UpdateEngineSound();
  void UpdateSkidMarks();
  void UpdateWheels();

  std::vector<Engine::Ref<Engine::GameObject>> m_effectsEnabledDuringGameplay;
  std::string m_dustParticleModel;
  std::string m_fireParticleModel;
  Engine::Ref<Engine::ParticleSystem> m_dustParticle;
  Engine::Ref<Engine::ParticleSystem> m_fireParticle;
  std::vector<Engine::Ref<Engine::Transform>> m_skidMarkContianers;
  std::string m_skidMarkModel;
  float m_skidMarkWidth = 0.3f;
  Engine::RoutineHandle m_fadingCoroutine;
  std::vector<SkidMark> m_skidMarks;
  std::vector<Engine::Ref<Engine::Transform>> m_wheels;
  float m_wheelRotationAngle = 0;
  float m_audioCarSpeed = 0;
  std::vector<ClipRef> m_skidSounds;
  Engine::RoutineHandle m_fallingCoroutine;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnCollisionExit(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;

 private:
  void Tumble();
  void Bump();
  void SetUpEffects();
  void ClearFadingCoroutine() { m_fadingCoroutine = {}; }
  void ClearFallingCoroutine() { m_fallingCoroutine = {}; }
  void StopPreEngineSound();
  Engine::Routine PlayCrashSoundLater();

  bool m_skidding = false;
};
