#pragma once
// The chase camera's state and the calls the level loop makes; the chase itself comes later.
#include <cstdint>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class Camera;
}

class CameraController : public Engine::Component {
 public:
  enum class CameraState : int32_t { FOLLOWING = 0, SLOW_TO_HALT = 1, ZOOM_IN_AT_FINISH = 2 };

  static inline Engine::Ref<CameraController> m_instance;
  static CameraController* Instance() { return m_instance.Get(); }

  void SetTarget(Engine::GameObject* target) { m_target = target; }
  Engine::GameObject* GetTarget() const { return m_target.Get(); }
  void InitCamera() { m_initialised = true; }
  void ResetCameraPosition() { m_state = CameraState::FOLLOWING; }
  void FollowY(bool follow) { m_followY = follow; }
  void FollowXZ(bool follow) { m_followXZ = follow; }
  void StartSlowToHalt() { m_state = CameraState::SLOW_TO_HALT; }
  void ZoomInAtFinish() { m_state = CameraState::ZOOM_IN_AT_FINISH; }
  void SetBackgroundColour(Engine::Color colour);
  void SetState(CameraState state) { m_state = state; }

  CameraState GetState() const { return m_state; }
  bool IsFollowingY() const { return m_followY; }
  bool IsFollowingXZ() const { return m_followXZ; }
  bool IsInitialised() const { return m_initialised; }

  Engine::Ref<Engine::Camera> m_camera;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::GameObject> m_target;
  CameraState m_state = CameraState::FOLLOWING;
  bool m_followY = true;
  bool m_followXZ = true;
  bool m_initialised = false;
};
