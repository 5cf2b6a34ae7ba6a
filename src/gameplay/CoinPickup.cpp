#include "gameplay/CoinPickup.h"

#include <cmath>

#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Collision.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/AudioChannels.h"

using ZQCore::Umbrella;

void CoinPickup::Start() {
  Engine::GameObject* coin = m_coin.Get();
  if (!coin) return;
  Engine::Transform* t = coin->transform();
  const Engine::Vector3 at = t->position();
  Engine::Vector3 angles = t->localRotation().eulerAngles();
  angles.y = m_rotationOffset * (std::fabs(at.x) + std::fabs(at.z));
  t->SetLocalRotation(Engine::Quaternion::Euler(angles));
}

void CoinPickup::Update() {
  Engine::GameObject* coin = m_coin.Get();
  if (!coin) return;
  // A turn about the parent's up axis, whatever the coin's own pitch.
  Engine::Transform* t = coin->transform();
  t->SetLocalRotation(Engine::Quaternion::Euler(0, m_rotationSpeed * Engine::Time::deltaTime(), 0) * t->localRotation());
}

void CoinPickup::Collect() {
  if (m_collected) return;
  m_collected = true;
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->COLLECT_COIN, 2, AudioChannels::CHANNEL_SFX, 1);
  }
  // The car stays in the volume for a while; a second enter must not find it.
  for (Engine::Collider* collider : gameObject()->GetComponents<Engine::Collider>()) collider->SetEnabled(false);
  if (Engine::GameObject* coin = m_coin.Get()) coin->SetActive(false);
  if (Engine::GameObject* burst = m_collectParticleSystem.Get()) burst->SetActive(true);
  StartRoutine(DestroyLater());
}

Engine::Routine CoinPickup::DestroyLater() {
  co_await Engine::WaitSeconds(DESTROY_DELAY);
  Engine::Object::Destroy(gameObject());
}

void CoinPickup::OnDisable() {
  // A section switched off stops the timer with it; the collected coin must not come back with it.
  if (m_collected) Engine::Object::Destroy(gameObject());
}
