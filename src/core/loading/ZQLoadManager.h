#pragma once
// The load gate: a loading screen on the root canvas while any participant is still busy. The
// screen carries the settings wait, its first participant. Main thread.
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

  // Without the interface, its loading-screen template or the canvas there is no screen, but
  // participants are still counted.
  void Initialise(GameCoreInterface* gameCoreInterface, Engine::GameObject* quorvoCanvas);

  // A participant is known by its address; one already registered is not added twice.
  virtual void AddObject(const void* object);
  // Then, whenever no participant is left (also when this one was unknown), the screen goes and
  // the screen-closed event is raised.
  virtual void UnregisterObject(const void* object);

  Engine::GameObject* LoadScreen() const { return m_loadScreen.Get(); }
  bool IsRegistered(const void* object) const;

 private:
  void CheckAllDone();

  std::vector<const void*> m_objectsRegistered;
  Engine::Ref<Engine::GameObject> m_loadScreen;
};

}  // namespace ZQGameCore::LoadGame
