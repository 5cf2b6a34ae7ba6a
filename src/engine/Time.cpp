/*
 * Reads and adjusts the clock held by the current world's core. Getters fetch the clock on each
 * call and fall back to fixed defaults when there is no world, while setters then do nothing.
 * Float accessors convert the double values, so the choice between fixed and frame time is made in
 * one place.
 */
#include "engine/Time.h"

#include <string>

#include "engine/Log.h"
#include "engine/detail/Core.h"

namespace Engine::Time {
namespace {

const detail::Clock* ClockOrNull() {
  auto* core = detail::CurrentCore();
  return core ? &core->clock : nullptr;
}

}  // namespace

double timeAsDouble() {
  const auto* c = ClockOrNull();
  if (!c) return 0;
  // Code running inside a physics step sees the step's own time here, without having to ask for
  // fixedTime.
  return c->inFixedStep ? c->fixedTime : c->time;
}
// Floats get coarse as time grows: after 262144 seconds, about three days, neighbouring values are
// 1/32 s apart. Long measurements need the double version.
float time() { return static_cast<float>(timeAsDouble()); }

float deltaTime() {
  const auto* c = ClockOrNull();
  if (!c) return 0;
  return static_cast<float>(c->inFixedStep ? c->fixedDelta : c->delta);
}

double unscaledTimeAsDouble() {
  const auto* c = ClockOrNull();
  return c ? c->unscaledTime : 0;
}
float unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }

float unscaledDeltaTime() {
  const auto* c = ClockOrNull();
  return c ? static_cast<float>(c->unscaledDelta) : 0;
}

double fixedTimeAsDouble() {
  const auto* c = ClockOrNull();
  return c ? c->fixedTime : 0;
}
float fixedTime() { return static_cast<float>(fixedTimeAsDouble()); }

float fixedDeltaTime() {
  const auto* c = ClockOrNull();
  return static_cast<float>(c ? c->fixedDelta : 0.02);
}

void SetFixedDeltaTime(double seconds) {
  auto* core = detail::CurrentCore();
  if (!core) return;
  // Written as a negation so that NaN is refused too, since every comparison with NaN is false.
  if (!(seconds > 0)) {
    Log::Error("Time::SetFixedDeltaTime(" + std::to_string(seconds) + ") refused: the step must be positive");
    return;
  }
  core->clock.fixedDelta = seconds;
}

float timeScale() {
  const auto* c = ClockOrNull();
  return static_cast<float>(c ? c->timeScale : 1.0);
}

void SetTimeScale(double scale) {
  auto* core = detail::CurrentCore();
  if (!core) return;
  // The same negated form refuses NaN, while 0 passes and is stored.
  if (!(scale >= 0)) {
    Log::Error("Time::SetTimeScale(" + std::to_string(scale) + ") refused: the scale must not be negative");
    return;
  }
  core->clock.timeScale = scale;
}

int frameCount() {
  const auto* c = ClockOrNull();
  return c ? c->frame : 0;
}

double realtimeSinceStartupAsDouble() {
  const auto* c = ClockOrNull();
  return c ? c->Realtime() : 0;
}
float realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

bool inFixedTimeStep() {
  const auto* c = ClockOrNull();
  return c && c->inFixedStep;
}

int maximumPhysicsStepsPerFrame() {
  const auto* c = ClockOrNull();
  return c ? c->maxPhysicsSteps : 8;
}

void SetMaximumPhysicsStepsPerFrame(int steps) {
  auto* core = detail::CurrentCore();
  if (!core) return;
  // A refused value leaves the previous limit in force.
  if (steps < 1) {
    Log::Error("Time::SetMaximumPhysicsStepsPerFrame(" + std::to_string(steps) + ") refused: at least 1");
    return;
  }
  core->clock.maxPhysicsSteps = steps;
}

}  // namespace Engine::Time
