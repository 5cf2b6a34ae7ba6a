/*
 * Moves the car by its own integration instead of a physics body: Leap waits a frame and computes
 * the launch velocity, then Update steps the arc until the timer runs out. Landing is decided by
 * time alone, after which the car is handed to GameController.
 */
#include "gameplay/LeapDownToStartLine.h"

#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"

using Engine::Vector3;
using ZQCore::Umbrella;
using HapticType = ZQCore::HapticsAccess::HapticType;

float LeapDownToStartLine::InitialYVelocity(float height, float time) {
  // Solves height = v * time + g * time² / 2 for v. With a gravity of -10, a height of 0 and a
  // time of 0.7, v is 3.5. The time must not be 0.
  return height / time - Engine::Physics::gravity().y * time * 0.5f;
}

void LeapDownToStartLine::StartLeapSequence(Vector3 destination) {
  m_car = GetComponent<Car>();
  if (Car* car = m_car.Get()) car->SetEnabledEffects(true);
  StartRoutine(Leap(destination));
}

Engine::Routine LeapDownToStartLine::Leap(Vector3 destination) {
  m_state = State::WAITING;
  co_await Engine::NextFrame();
  // Read after the wait, so a move made during that frame still counts in the launch velocity.
  const Vector3 p = transform()->position();
  m_velocity = {(destination.x - p.x) / JUMP_DURATION, InitialYVelocity(destination.y - p.y, JUMP_DURATION),
                (destination.z - p.z) / JUMP_DURATION};
  m_endPosition = destination;
  m_timer = JUMP_DURATION;
  m_state = State::JUMPING;
}

void LeapDownToStartLine::Update() {
  if (m_state != State::JUMPING) return;
  const float dt = Engine::Time::deltaTime();
  m_timer -= dt;
  if (m_timer <= 0) {
    // The integration lands a little off; the line is where the car must stand.
    transform()->SetPosition(m_endPosition);
    // Leaving JUMPING makes later Updates return early, so the haptics and PrepareCar run once per
    // leap.
    m_state = State::LANDED;
    StartRoutine(LandingHaptics());
    GameController* game = GameController::m_instance.Get();
    if (Car* car = m_car.Get(); game && car) game->PrepareCar(car);
    return;
  }
  m_velocity += Engine::Physics::gravity() * dt;
  transform()->SetPosition(transform()->position() + m_velocity * dt);
}

Engine::Routine LeapDownToStartLine::LandingHaptics() {
  Umbrella::Haptics().Trigger(HapticType::HEAVY);
  co_await Engine::WaitSeconds(HAPTIC_EFFECT_DURATION);
  Umbrella::Haptics().Trigger(HapticType::LIGHT);
}
