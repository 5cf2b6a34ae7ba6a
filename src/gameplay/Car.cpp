/*
 * Runs the car as a state machine on the physics step: FixedUpdate picks the work by m_carState,
 * and outside calls such as StartDriving, StopCar and RespawnToTrack move it between states. Two
 * downward rays feed the rest. The short one sets m_grounded, which decides whether DoDriving may
 * push and grip; the endless one finds the section and stores its height and normal for the fall
 * check and the tilt. While driving, the section is looked up after DoDriving, so a drive step
 * works with the height and normal of the step before.
 */
#include "gameplay/Car.h"

#include <cmath>

#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Collision.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/CameraController.h"
#include "gameplay/FallingSequence.h"
#include "gameplay/GameController.h"
#include "gameplay/LeapDownToStartLine.h"
#include "gameplay/Movement3D.h"
#include "gameplay/Rotator.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"

using Engine::Quaternion;
using Engine::Vector3;
using ZQCore::Umbrella;
using HapticType = ZQCore::HapticsAccess::HapticType;

namespace {

constexpr float RAD_TO_DEG = 57.29577951308232f;

// Into [0, 360).
float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360;
  // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in single precision, which
  // would fall outside the range; it becomes 0.
  return wrapped >= 360 ? 0 : wrapped;
}

// The rotation that turns up onto the unit normal n.
Quaternion UpTo(Vector3 n) {
  // Both vectors have length one, so the cross product's length is the sine of the angle between
  // them and n.y is its cosine. A normal of (0.6, 0.8, 0) gives sine 0.6 and a turn of about 36.9
  // degrees.
  const Vector3 axis = Vector3::Cross(Vector3::up(), n);
  const float sine = axis.magnitude();
  // With n along the vertical there is no axis, and dividing by the sine would blow up.
  if (sine < 1e-6f) return Quaternion::identity();
  const float degrees = std::atan2(sine, n.y) * RAD_TO_DEG;
  return Quaternion::AngleAxis(degrees, axis / sine);
}

}  // namespace

float Car::SkidThreshold(float topSpeed) {
  // The two limits meet near a top speed of 14.3: at 20 the threshold is 11.2, at 10 the product
  // is only 5.6 and the floor of 8 applies.
  return std::max(STATIC_SKID_THRESHOLD_FACTOR * topSpeed, MIN_STATIC_SKID_THRESHOLD);
}

TrackSection* Car::CurrentTrackSection() const { return m_currentTrackSection.Get(); }
TrackSection* Car::LastTrackSection() const { return m_lastTrackSection.Get(); }

Engine::Vector3 Car::StartLinePosition() {
  const TrackController* track = TrackController::m_instance.Get();
  const Vector3 root = track ? track->TrackRoot()->position() : Vector3{};
  return {root.x, root.y + INITIAL_HEIGHT_OF_CAR_ABOVE_TRACK, root.z};
}

void Car::Awake() {
  m_offTrack = false;
  // The lowest float keeps CheckForFallenOff from firing until a track section has been found
  // beneath the car.
  m_lastTrackYCoord = std::numeric_limits<float>::lowest();
  m_carState = CarState::WAITING_FOR_START;
  // The capsule's bottom stays where the template put it.
  if (auto* capsule = GetComponent<Engine::CapsuleCollider>()) {
    // The old height must be read before SetHeight. A capsule of height 2 centred at 1 shrinks to
    // 1.2, its centre drops by 0.4 to 0.6, and its bottom is still at 0.
    const float oldHeight = capsule->height();
    capsule->SetRadius(COLLIDER_RADIUS);
    capsule->SetHeight(COLLIDER_HEIGHT);
    Vector3 center = capsule->center();
    center.y += (COLLIDER_HEIGHT - oldHeight) * 0.5f;
    capsule->SetCenter(center);
  }
  Engine::Transform* tilt = m_tiltNode.Get();
  Engine::Transform* body = tilt ? tilt->Find(BODY_NODE) : nullptr;
  m_movementEffect = body ? body->GetComponent<Movement3D>() : nullptr;
  SetUpEffects();
}

void Car::FixedUpdate() {
  switch (m_carState) {
    case CarState::WAITING_FOR_START:
      // The lookup refreshes the track normal, so a waiting car already leans with the slope it
      // stands on. No forces and no fall check run in this state.
      m_currentTrackSection = TrackSectionIAmOn();
      MatchCarToSurfaceSlope();
      break;
    case CarState::DRIVING:
    case CarState::FALLING: {
      // Comes first because DoDriving and UpdateEngineSound both read m_grounded. UpdateWheels
      // still turns by the previous step's forward speed, since DoDriving measures the new one
      // after it.
      m_grounded = GroundPosition();
      UpdateSkidMarks();
      UpdateWheels();
      DoDriving();
      UpdateEngineSound();
      UpdateDistanceTravelled();
      TrackSection* section = TrackSectionIAmOn();
      m_currentTrackSection = section;
      // Over a gap the last real section is kept, which is what RespawnToTrack asks the track
      // about.
      if (section) m_lastTrackSection = section;
      // Reads m_currentTrackSection, so it must follow the assignment above. A change to FINISHED
      // takes effect on the next step.
      CheckForFinished();
      if (section) {
        if (TrackController* track = TrackController::m_instance.Get()) track->DisableOffScreenTrackSections(section);
      }
      break;
    }
    // The section is no longer looked up here, so the tilt and the fall check go on using the
    // normal and height from the last driving step.
    case CarState::FINISHED:
      m_grounded = GroundPosition();
      UpdateSkidMarks();
      DoFinished();
      UpdateEngineSound();
      break;
    // m_grounded is not refreshed in this state either; DoDriving uses its last value.
    case CarState::DRIVE_OFF_CAMERA:
      DoDriving();
      break;
  }
}

// Call it once per physics step: it compares with the previous result to detect a landing, and a
// second call in the step would find the landing already used up.
bool Car::GroundPosition() {
  Engine::RaycastFilter filter;
  filter.ignoreBody = GetRigidbody();
  const auto hit = Engine::Physics::Raycast(transform()->position(), -Vector3::up(), GROUNDED_DISTANCE, filter);
  const bool grounded = hit && hit->distance < GROUNDED_DISTANCE;
  if (grounded && !m_lastGround) {
    const Engine::Rigidbody* body = GetRigidbody();
    const float vertical = body ? body->velocity().y : 0;
    // Only a vertical speed above 1 makes a landing sound: 5 gives 0.5 and plays, 0.8 gives 0.08
    // and stays silent.
    if (std::fabs(vertical) / 10 > 0.1f) {
      ZQCore::AudioAccess& audio = Umbrella::Audio();
      if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
        audio.PlayOneShotSFX(sounds->CAR_GROUND, 1, AudioChannels::CHANNEL_SFX, 1);
      }
    }
  }
  m_lastGround = grounded;
  return grounded;
}

TrackSection* Car::TrackSectionIAmOn() {
  Engine::RaycastFilter filter;
  filter.ignoreBody = GetRigidbody();
  // Unlike the grounding ray this one has no length limit, so a car in mid-jump still counts as
  // being over the section below it.
  const auto hit = Engine::Physics::Raycast(transform()->position(), -Vector3::up(),
                                            std::numeric_limits<float>::infinity(), filter);
  TrackSection* section = nullptr;
  if (hit && hit->transform) {
    const TrackController* track = TrackController::m_instance.Get();
    const Engine::Transform* root = track ? track->TrackRoot() : nullptr;
    // The collider hit may sit deep inside a section, so the search climbs its parents. It ends at
    // the direct child of the track root, or at the top of the hierarchy when there is no track.
    for (Engine::Transform* node = hit->transform; node; node = node->parent()) {
      section = node->GetComponent<TrackSection>();
      if (section || node->parent() == root) break;
    }
  }
  if (section) {
    m_lastTrackYCoord = hit->point.y;
    m_trackNormal = hit->normal;
  } else if (m_dontTumble) {
    m_lastTrackYCoord = transform()->position().y;
  }
  return section;
}

void Car::DoDriving() {
  Engine::Rigidbody* body = GetRigidbody();
  Engine::Transform* rotate = m_rotateNode.Get();
  if (!body || !rotate) return;
  const Quaternion heading = rotate->rotation();
  // Undoing the heading turns world velocity into the car's own frame: z is forward, x is to the
  // right. Heading 90 degrees with velocity (10, 0, 0) reads as forward speed 10, sideways 0.
  const Vector3 local = heading.Inverse() * body->velocity();
  m_forwardSpeed = local.z;
  m_sidewaysSpeed = local.x;
  m_slidingAmount = std::fabs(m_sidewaysSpeed);
  // In the air there is no drive, grip or tilt. The speeds above are still updated because the
  // wheels use them.
  if (!m_grounded) {
    StopSkidding(false);
    CheckForFallenOff();
    return;
  }
  float drive = 0;
  // The throttle is all or nothing: full force below top speed, none from it on. A top speed of 0
  // means no drive, except to push back against rolling backwards.
  if (m_topSpeed != 0) {
    if (m_forwardSpeed < m_topSpeed) drive = m_force;
  } else if (m_forwardSpeed <= -MAX_BACKWARD_DRIFT_WHEN_STOPPED) {
    drive = m_force;
  }
  const Vector3 forward = heading * Vector3::forward();
  const Vector3 left = heading * -Vector3::right();
  if (drive != 0) body->AddRelativeForce(forward * drive);

  const float s = m_sidewaysSpeed;
  if (std::fabs(s) >= SkidThreshold(m_topSpeed)) {
    // The force points left and carries the sign of s, so it opposes the slide either way: a
    // negative s, sliding left, pushes right.
    body->AddRelativeForce(left * (s * m_sidewaysGrip));
    StartSkidding();
  } else {
    // True when the heading runs along the world x or z axis, within rounding error.
    const bool parallel = (std::fabs(forward.x) > 0.99999f && std::fabs(forward.z) < 0.00001f) ||
                          (std::fabs(forward.z) > 0.99999f && std::fabs(forward.x) < 0.00001f);
    if (std::fabs(s) < NO_SKID_THRESHOLD && parallel) {
      const Vector3 v = body->velocity();
      // Little drift is left, so the smaller horizontal part is simply removed: (0.3, -1, 15)
      // becomes (0, -1, 15). The vertical part is kept so that falling and bouncing go on
      // undisturbed.
      body->SetVelocity(std::fabs(v.x) < std::fabs(v.z) ? Vector3{0, v.y, v.z} : Vector3{v.x, v.y, 0});
    } else {
      // Adding 1 to the size of s keeps the grip from fading away as the drift gets small: 2 pulls
      // like 3, and -2 like -3.
      body->AddRelativeForce(left * ((s + (s >= 0 ? 1.0f : -1.0f)) * m_sidewaysStaticGrip));
    }
    StopSkidding(true);
  }
  // Contacts could otherwise set the root spinning, and the forces above rely on it staying
  // unrotated.
  body->SetAngularVelocity(Vector3::zero());
  MatchCarToSurfaceSlope();
  CheckForFallenOff();
}

void Car::MatchCarToSurfaceSlope() {
  // A normal leaning more than about 45 degrees is taken as no surface to tilt to, and the
  // previous tilt stays.
  if (m_trackNormal.y <= TRACK_TILT_THRESHOLD) return;
  if (Engine::Transform* tilt = m_tiltNode.Get()) tilt->SetLocalRotation(UpTo(m_trackNormal));
}

void Car::CheckForFallenOff() {
  // One unit of drop below the last known track height is allowed before it counts as a fall.
  if (transform()->localPosition().y >= m_lastTrackYCoord - 1) return;
  switch (m_carState) {
    // The state is the guard against starting the sequence again on later steps.
    case CarState::FALLING:
      return;
    // A fall after the finish only slows the camera down; the falling sequence is not run.
    case CarState::FINISHED:
      m_carState = CarState::FALLING;
      if (CameraController* camera = CameraController::Instance()) camera->StartSlowToHalt();
      return;
    default:
      StartFallingSequence();
  }
}

void Car::CheckForFinished() {
  CameraController* camera = CameraController::Instance();
  TrackSection* section = m_currentTrackSection.Get();
  if (!section) {
    if (camera) camera->FollowY(false);
    // Being off the track makes ControllerSetDirection tumble the car and freezes the distance
    // travelled.
    m_offTrack = true;
    return;
  }
  m_offTrack = false;
  if (camera) {
    camera->FollowY(true);
    camera->SetState(CameraController::CameraState::FOLLOWING);
  }
  if (section->GetTrackType() != TrackType::END) return;
  m_carState = CarState::FINISHED;
  Umbrella::Haptics().Trigger(HapticType::MEDIUM);
  // Stored now because DoFinished steers to it on every later step.
  m_endStateSteerPos = section->SteerPos();
  if (GameController* game = GameController::m_instance.Get()) game->DoFinishedSequence();
  section->EnableParticleEffects(true);
  StartFinishSounds();
}

void Car::DoFinished() {
  // Must be zero before DoDriving runs, so the car gets no more forward push and rolls out. It
  // also lowers the skid threshold to 8 and leaves the engine pitch alone.
  m_topSpeed = 0;
  SteerTowardsPoint(m_endStateSteerPos);
  DoDriving();
}

void Car::SteerTowardsPoint(Vector3 point) {
  const Vector3 position = transform()->position();
  // The arguments are x then z because yaw 0 looks along +z and 90 along +x.
  const float angle = std::atan2(point.x - position.x, point.z - position.z) * RAD_TO_DEG;
  const Engine::Rigidbody* body = GetRigidbody();
  // A car that has nearly stopped keeps its heading, as the angle to a point close by can swing
  // wildly.
  if (body && body->velocity().magnitude() > MIN_SPEED_FOR_STEER_TOWARDS_POINT) RotateTowardsAngle(angle);
}

float Car::Heading() const {
  const Engine::Transform* rotate = m_rotateNode.Get();
  return rotate ? rotate->localRotation().eulerAngles().y : 0;
}

void Car::RotateTowardsAngle(float angle) {
  Engine::Transform* rotate = m_rotateNode.Get();
  if (!rotate) return;
  const float target = WrapDegrees(angle);
  const float current = WrapDegrees(Heading());
  // Gives the shorter way round with its sign: from 350 to 10 is 20, from 10 to 350 is 340 and
  // becomes -20.
  float d = WrapDegrees(target - current);
  if (d > 180) d -= 360;
  // Turns 300 degrees per second, which is 6 degrees in a step of 0.02 s. Close to the target it
  // snaps, since such a step would overshoot.
  const float yaw = std::fabs(d) < ROTATE_TOWARD_SNAP_ANGLE
                        ? target
                        : current + std::copysign(ROTATE_TOWARD_ANGLE_RATE * Engine::Time::fixedDeltaTime(), d);
  rotate->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
}

void Car::UpdateDistanceTravelled() {
  if (m_offTrack) return;
  const Vector3 position = transform()->position();
  // The mean of x and z, scaled: at x 40 and z 60 the distance is 5.
  m_distanceTravelled = (position.x + position.z) * 0.5f * DISTANCE_SCALE;
}

void Car::OnCollisionEnter(const Engine::Collision& collision) {
  if (collision.relativeVelocity.y > MIN_Y_VEL_FOR_LAND) Umbrella::Haptics().Trigger(HapticType::MEDIUM);
}

void Car::OnCollisionExit(const Engine::Collision&) {
  if (transform()->position().y > MIN_Y_POS_FOR_JUMP) Umbrella::Haptics().Trigger(HapticType::LIGHT);
}

void Car::OnTriggerEnter(Engine::Collider* other) {
  Engine::GameObject* object = other ? other->gameObject() : nullptr;
  if (!object) return;
  if (object->GetComponent<RoadBump>()) Bump();
  if (object->GetComponent<DontTumbleBox>()) m_dontTumble = true;
}

void Car::OnTriggerExit(Engine::Collider* other) {
  Engine::GameObject* object = other ? other->gameObject() : nullptr;
  if (object && object->GetComponent<DontTumbleBox>()) m_dontTumble = false;
}

void Car::Bump() {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->BUMP, 2, AudioChannels::CHANNEL_SFX, 1);
  }
  Umbrella::Haptics().Trigger(HapticType::LIGHT);
  if (Engine::Rigidbody* body = GetRigidbody()) body->AddRelativeForce(Vector3::up() * BUMP_FORCE);
}

Engine::Rigidbody* Car::GetRigidbody() const { return m_rigidBody.Get(); }

void Car::SetCarHandlingParameters(float speed, float grip, float staticGrip, float accelerationForce) {
  m_topSpeed = speed;
  m_sidewaysGrip = grip;
  m_sidewaysStaticGrip = staticGrip;
  m_force = accelerationForce;
}

void Car::StartDriving() {
  StartEngineSounds();
  m_carState = CarState::DRIVING;
}


void Car::StopCar() {
  if (Engine::Rigidbody* body = GetRigidbody()) body->SetVelocity(Vector3::zero());
  m_carState = CarState::WAITING_FOR_START;
}

// Leaves the car where it is and keeps m_lastTrackSection; ResetToStartLine and RespawnToTrack do
// the placing.
void Car::ResetCar() {
  if (Engine::Rigidbody* body = GetRigidbody()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
  transform()->SetLocalRotation(Quaternion::identity());
  m_carState = CarState::WAITING_FOR_START;
  if (Engine::Transform* rotate = m_rotateNode.Get()) rotate->SetLocalRotation(Quaternion::identity());
  if (Engine::Transform* tilt = m_tiltNode.Get()) tilt->SetLocalRotation(Quaternion::identity());
  // Undoes the shift that the drive-off gives the body node.
  if (Movement3D* movement = m_movementEffect.Get()) movement->ResetPosition();
  m_lastTrackYCoord = std::numeric_limits<float>::lowest();
  m_lastGround = false;
  m_offTrack = false;
  ResetEffects();
  m_currentDirection = Direction::LEFT;
  if (CameraController* camera = CameraController::Instance()) {
    camera->FollowY(true);
    camera->FollowXZ(true);
    camera->SetState(CameraController::CameraState::FOLLOWING);
  }
}

void Car::ResetToStartLine() {
  DestroySkidMarks();
  transform()->SetPosition(StartLinePosition());
  transform()->SetRotation(Quaternion::identity());
  if (Movement3D* movement = m_movementEffect.Get()) movement->ResetPosition();
  m_tutorialStage = 0;
}

void Car::RespawnToTrack() {
  TrackController* track = TrackController::m_instance.Get();
  const Vector3 respawn = track ? track->GetRespawnPoint(m_lastTrackSection.Get()) : Vector3{};
  ResetCar();
  if (Engine::Rigidbody* body = GetRigidbody()) {
    body->SetPosition(respawn);
  } else {
    transform()->SetPosition(respawn);
  }
  m_carState = CarState::WAITING_FOR_START;
}

void Car::ControllerSetDirection(float direction) {
  // Input is ignored in the other states, so it cannot fight the steering after the finish.
  if (m_carState != CarState::DRIVING && m_carState != CarState::FALLING) return;
  Engine::Transform* rotate = m_rotateNode.Get();
  if (!rotate) return;
  if (!m_offTrack || m_dontTumble) {
    rotate->SetLocalRotation(Quaternion::Euler(0, direction, 0));
  } else {
    Tumble();
  }
}

// Adds to the current angles, so repeated calls keep the car turning: 0.1 s adds 20 degrees of yaw
// and 11 of roll. The rotate node must exist; ControllerSetDirection checks it.
void Car::Tumble() {
  Engine::Transform* rotate = m_rotateNode.Get();
  const Vector3 euler = rotate->localRotation().eulerAngles();
  const float dt = Engine::Time::deltaTime();
  rotate->SetLocalRotation(Quaternion::Euler(euler.x, euler.y + TUMBLE_Y_SPEED * dt, euler.z + TUMBLE_Z_SPEED * dt));
}

void Car::LeapDownToStartLine() {
  if (auto* rotator = GetComponent<Rotator>()) {
    rotator->RotateTo(Vector3::zero(), TIME_TO_ROTATE_CAR_WHEN_LEAPING_INTO_POSITION);
  }
  // The leading colons pick the component class, because inside Car the plain name means this
  // method.
  if (auto* leap = GetComponent<::LeapDownToStartLine>()) {
    leap->StartLeapSequence(StartLinePosition());
  } else {
    Engine::Log::Warning("Car: no LeapDownToStartLine on the car; it stays where it is");
  }
}

void Car::StartFallingSequence() { StartRoutine(FallingSequence::Run(Engine::Ref<Car>(this))); }

Engine::Routine Car::DriveOffCameraCoroutine() {
  // Set before the wait, so steering input and the finish check are already off during the delay.
  m_carState = CarState::DRIVE_OFF_CAMERA;
  co_await Engine::WaitSeconds(DRIVE_OFF_DELAY);
  if (Movement3D* movement = m_movementEffect.Get()) {
    movement->MoveBy(DRIVE_OFF_OFFSET, DRIVE_OFF_TIME);
  } else {
    Engine::Log::Warning("Car: no Movement3D on the body; the car drives off without it");
  }
}
