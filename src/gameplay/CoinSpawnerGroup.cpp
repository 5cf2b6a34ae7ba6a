/*
 * Hides the authoring markers on waking and, when asked, instantiates the coin template under each
 * spawn position.
 */
#include "gameplay/CoinSpawnerGroup.h"

#include "engine/Templates.h"
#include "engine/Transform.h"

void CoinSpawnerGroup::Awake() {
  const Engine::Transform* positions = m_spawnPositionsParent.Get();
  if (!positions) return;
  for (int i = 0; i < positions->childCount(); ++i) {
    // Only the marker is switched off; the position itself is left alone, since the coin becomes
    // its child.
    if (Engine::Transform* marker = positions->GetChild(i)->GetChild(0)) marker->gameObject()->SetActive(false);
  }
}

void CoinSpawnerGroup::SpawnCoins() {
  const Engine::Transform* positions = m_spawnPositionsParent.Get();
  if (!positions) return;
  const int count = positions->childCount();
  for (int i = 0; i < count; ++i) CreateCoinPickup(positions->GetChild(i));
}

Engine::GameObject* CoinSpawnerGroup::CreateCoinPickup(Engine::Transform* parent) {
  Engine::GameObject* coin = Engine::Templates::Instantiate(m_prefabCoinPickup, parent);
  // Overrides any offset the template carries. A null from Instantiate is passed on to the caller.
  if (coin) coin->transform()->SetLocalPosition(Engine::Vector3::zero());
  return coin;
}
