#pragma once
// What follows the car's fall: one last chance in slow motion when it is available, else a counted
// failure; then the game-over screen, or in the tutorial the car back on the start line.
#include "engine/Ref.h"
#include "engine/Routine.h"

class Car;

class FallingSequence {
 public:
  static constexpr double DELAY_BEFORE_FALLING_EFFECTS = 0.01;  // scaled seconds
  static constexpr double ONELASTCHANCE_SLOWDOWN_TIME = 1.2;    // real seconds
  static constexpr double ONELASTCHANCE_SLOWDOWN_SCALE = 0.33;
  static constexpr float CAR_ENGINE_PITCH = 1.1f;
  static constexpr int CAR_ENGINE_CHANNEL = 3;

  FallingSequence() = delete;

  // Hosted on the car.
  static Engine::Routine Run(Engine::Ref<Car> car);
};
