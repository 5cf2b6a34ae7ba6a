#pragma once
// Throws the chosen car from the start screen's carousel onto the start line along a ballistic arc
// under the physics gravity, lands it exactly on the line and hands it to the level loop.
#include <cstdint>

#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class Car;

class LeapDownToStartLine : public ZQCore::Utils::BaseBehaviour {
 public:
  enum class State : int32_t { WAITING = 0, JUMPING = 1, LANDED = 2 };

  static constexpr float JUMP_DURATION = 0.7f;
  static constexpr float HAPTIC_EFFECT_DURATION = 0.2f;

  void StartLeapSequence(Engine::Vector3 destination);
  // The upward speed that rises `height` in `time` against the gravity.
  static float InitialYVelocity(float height, float time);

  State GetState() const { return m_state; }

  State m_state = State::WAITING;
  float m_timer = 0;
  Engine::Vector3 m_velocity;
  Engine::Vector3 m_endPosition;
  Engine::Ref<Car> m_car;

 protected:
  void Update() override;

 private:
  Engine::Routine Leap(Engine::Vector3 destination);
  Engine::Routine LandingHaptics();
};
