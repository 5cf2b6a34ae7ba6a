#pragma once
// Puts a coin on every spawn position of its section. Each spawn position's first child is a marker
// seen only while authoring; it is hidden when the group wakes.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class Transform;
}

class CoinSpawnerGroup : public Engine::Component {
 public:
  std::string m_prefabCoinPickup;  // the coin template
  Engine::Ref<Engine::Transform> m_spawnPositionsParent;

  // One coin per spawn position, in child order, centred on it.
  void SpawnCoins();
  Engine::GameObject* CreateCoinPickup(Engine::Transform* parent);

 protected:
  void Awake() override;
};
