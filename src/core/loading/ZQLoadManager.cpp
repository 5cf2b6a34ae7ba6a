#include "core/loading/ZQLoadManager.h"

#include <algorithm>

namespace ZQGameCore::LoadGame {

void ZQLoadManager::Initialise(GameCoreInterface* gameCoreInterface, Engine::GameObject* quorvoCanvas) {
  m_gameCoreInterface = gameCoreInterface;
  m_canvas = quorvoCanvas;
}

void ZQLoadManager::AddObject(const void* object) {
  if (!IsRegistered(object)) m_objectsRegistered.push_back(object);
}

void ZQLoadManager::UnregisterObject(const void* object) { std::erase(m_objectsRegistered, object); }

bool ZQLoadManager::IsRegistered(const void* object) const {
  return std::find(m_objectsRegistered.begin(), m_objectsRegistered.end(), object) !=
         m_objectsRegistered.end();
}

}  // namespace ZQGameCore::LoadGame
