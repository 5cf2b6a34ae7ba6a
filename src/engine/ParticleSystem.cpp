/*
 * Derives playback from a start time on the scaled clock instead of counting frames. Play stamps
 * the start, and isPlaying and time work from the elapsed time, so a one-shot system ends without
 * a call.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace Engine {

double ParticleSystem::Elapsed() const { return std::max(0.0, Time::timeAsDouble() - startedAt_); }

void ParticleSystem::SetDuration(float seconds) { duration_ = std::max(0.0f, seconds); }

void ParticleSystem::SetLoop(bool loop) {
  // Moves the start into the current cycle: 12 s elapsed with a duration of 5 becomes 2, leaving 3
  // s.
  if (loop_ && !loop && isPlaying() && duration_ > 0) startedAt_ = Time::timeAsDouble() - std::fmod(Elapsed(), duration_);
  loop_ = loop;
}

void ParticleSystem::Play(bool withChildren) {
  const std::vector<ParticleSystem*> systems =
      withChildren ? gameObject()->GetComponentsInChildren<ParticleSystem>() : std::vector<ParticleSystem*>{this};
  for (ParticleSystem* system : systems) {
    // A one-shot that ran out still has playing_ set but isn't playing, so it restarts.
    if (system->isPlaying()) continue;
    system->playing_ = true;
    system->startedAt_ = Time::timeAsDouble();
  }
}

void ParticleSystem::Stop(bool withChildren) {
  const std::vector<ParticleSystem*> systems =
      withChildren ? gameObject()->GetComponentsInChildren<ParticleSystem>(true) : std::vector<ParticleSystem*>{this};
  for (ParticleSystem* system : systems) system->playing_ = false;
}

bool ParticleSystem::isPlaying() const { return playing_ && (loop_ || Elapsed() < duration_); }

float ParticleSystem::time() const {
  if (!isPlaying()) return 0;
  const double elapsed = Elapsed();
  return static_cast<float>(duration_ > 0 ? std::fmod(elapsed, static_cast<double>(duration_)) : 0.0);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() { playing_ = false; }

}  // namespace Engine
