#pragma once
// A coin on the track: it spins, and when the car touches it, it plays its sound, shows its burst
// and goes away 2 s later. The credit itself is the car's (Car::OnTriggerEnter).
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class CoinPickup : public Engine::Component {
 public:
  static constexpr const char* TAG = "CoinPickup";
  static constexpr double DESTROY_DELAY = 2;  // scaled seconds

  float m_rotationSpeed = 0;                              // degrees per second
  Engine::Ref<Engine::GameObject> m_coin;                 // the visible coin
  Engine::Ref<Engine::GameObject> m_collectParticleSystem;  // inactive until collected
  float m_rotationOffset = 0;                             // degrees of starting spin per unit of distance

  // Once: a second touch finds the trigger switched off.
  void Collect();
  bool collected() const { return m_collected; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Engine::Routine DestroyLater();

  bool m_collected = false;
};

// A marker component without behaviour.
class CoinCollectable : public Engine::Component {};
