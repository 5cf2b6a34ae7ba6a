#pragma once
// The countdown animation's events: a light and its sound per number, and the car's start at "go".
// AnimAudio takes the sound events of other animations, which play nothing. Register() makes both
// reachable by event name.
#include <string>

#include "engine/GameObject.h"

class AnimEvents : public Engine::Component {
 public:
  static constexpr float VOLUME = 2.0f;
  static constexpr float PITCH = 1.0f;

  // The events' names, reachable from any animator on the object.
  static void Register();

  void CountDown();
  void StartCarDriving();
  void AddToXP() {}
};

class AnimAudio : public Engine::Component {
 public:
  void AnimEventPlaySound(const std::string& /*sound*/) {}
  void PlaySomething() {}
};
