#pragma once
// Particle systems as the game sees them: played and stopped (with the systems below them), playing
// for `duration` seconds of scaled time per cycle, once or in a loop. Nothing is emitted or drawn.
// Main thread.
#include "engine/GameObject.h"

namespace Engine {

class ParticleSystem : public Component {
 public:
  float duration() const { return duration_; }
  void SetDuration(float seconds);
  bool loop() const { return loop_; }
  // Switching the loop off while playing lets the current cycle finish.
  void SetLoop(bool loop);
  // Plays whenever its object becomes active.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // A playing system goes on; a stopped one starts from 0. With children: every particle system of
  // the active objects below it too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool isPlaying() const;
  float time() const;  // seconds into the current cycle; 0 when stopped

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  double Elapsed() const;

  float duration_ = 5;
  bool loop_ = true;
  bool playOnAwake_ = true;
  bool playing_ = false;
  double startedAt_ = 0;  // scaled time
};

}  // namespace Engine
