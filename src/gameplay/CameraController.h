#pragma once
// The race's chase camera. Each physics step it keeps a focus point on the car (ground position
// exactly, height damped), holds a fixed angle and distance to it, coasts to a stop when the car
// falls, and plays a swoop at the finish. It moves its own object; the camera sits below it.
#include <cstdint>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {
class Animator;
class Camera;
}  // namespace Engine

class CameraController : public Engine::Component {
 public:
  enum class CameraState : int32_t { FOLLOWING = 0, SLOWING_TO_HALT = 1 };

  static constexpr float CAMERA_DAMPING_Y_FACTOR = 0.01f;
  static constexpr float SLOW_TO_HALT_DURATION = 0.75f;
  static constexpr float RAD_TO_DEG = 57.29578f;
  static constexpr const char* NULL_STATE = "null";
  static constexpr const char* FINISH_SWOOP_STATE = "finishLineSwoop";

  static inline Engine::Ref<CameraController> m_instance;
  static CameraController* Instance() { return m_instance.Get(); }

  void InitCamera();
  // The target, then InitCamera.
  void SetTarget(Engine::GameObject* target);
  // At the start line plus the default offset, with the default angles; no target.
  void ResetCameraPosition();
  // (0, 0, -distance) turned by the Euler angles `rotation` in radians.
  static Engine::Vector3 CalcCurrentOffset(Engine::Vector3 rotation, float distance);
  void StartSlowToHalt();
  void FollowY(bool follow);
  void FollowXZ(bool follow);
  void ZoomInAtFinish();
  void SetBackgroundColour(Engine::Color colour);
  Engine::Camera* Camera() const;

  Engine::GameObject* GetTarget() const { return m_player.Get(); }
  CameraState GetState() const { return m_state; }
  void SetState(CameraState state) { m_state = state; }
  bool IsFollowingY() const { return followingYCoord; }
  bool IsFollowingXZ() const { return followingXZCoord; }
  Engine::Vector3 FocusPoint() const { return m_focusPoint; }
  Engine::Vector3 FocusVelocity() const { return m_focusVelocity; }
  // The offset of the current extra and default rotation and distance.
  Engine::Vector3 CurrentOffset() const;
  // One physics step of `stepTime` seconds: follow or coast, then place and turn the camera.
  void UpdateCamera(float stepTime);

  Engine::Ref<Engine::GameObject> m_player;
  Engine::Vector3 m_defaultEulerAngles;
  float m_defaultDistance = 0;
  float m_defaultDXRot = 0;
  Engine::Vector3 m_rotation;
  float m_distance = 0;
  float m_dXRot = 0;
  Engine::Vector3 m_focusPoint;
  Engine::Vector3 m_focusVelocity;
  float m_slowToHaltTimer = 0;
  bool followingYCoord = true;
  bool followingXZCoord = true;
  Engine::Ref<Engine::Camera> m_camera;
  Engine::Ref<Engine::Animator> m_animator;
  CameraState m_state = CameraState::FOLLOWING;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Follow(float stepTime);
  void SlowToHalt(float stepTime);
  void PlayAnimatorState(const char* state);
};
