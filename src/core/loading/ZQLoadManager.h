#pragma once
// The load gate: keeps track of the participants still busy loading. No loading screen is shown yet.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQGameCore {
class GameCoreInterface;
}

namespace ZQGameCore::LoadGame {

class ZQLoadManager {
 public:
  virtual ~ZQLoadManager() = default;

  void Initialise(GameCoreInterface* gameCoreInterface, Engine::GameObject* quorvoCanvas);

  // A participant is known by its address; one already registered is not added twice.
  virtual void AddObject(const void* object);
  virtual void UnregisterObject(const void* object);

 private:
  bool IsRegistered(const void* object) const;

  std::vector<const void*> m_objectsRegistered;
  GameCoreInterface* m_gameCoreInterface = nullptr;
  Engine::Ref<Engine::GameObject> m_canvas;
};

}  // namespace ZQGameCore::LoadGame
