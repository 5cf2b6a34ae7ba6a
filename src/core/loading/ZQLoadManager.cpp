/*
 * Keeps a list of busy participants by address and a loading screen that lives until a removal
 * leaves the list empty. Initialise builds the screen, and the list works with or without it.
 */
#include "core/loading/ZQLoadManager.h"

#include <algorithm>

#include "core/loading/ZQLoadEvents.h"
#include "core/loading/ZQLoadGameSettings.h"
#include "engine/Templates.h"
#include "frontend/GameCoreInterface.h"

namespace ZQGameCore::LoadGame {

void ZQLoadManager::Initialise(GameCoreInterface* gameCoreInterface, Engine::GameObject* quorvoCanvas) {
  if (!gameCoreInterface || gameCoreInterface->m_loadingScreenTemplate.empty() || !quorvoCanvas) return;
  Engine::GameObject* screen =
      Engine::Templates::Instantiate(gameCoreInterface->m_loadingScreenTemplate, quorvoCanvas->transform());
  if (!screen) return;
  screen->AddComponent<ZQLoadGameSettings>();
  m_loadScreen = screen;
  // Keeps the screen alive across the change to another scene.
  Engine::Object::DontDestroyOnLoad(screen);
}

void ZQLoadManager::AddObject(const void* object) {
  if (!IsRegistered(object)) m_objectsRegistered.push_back(object);
}

void ZQLoadManager::UnregisterObject(const void* object) {
  std::erase(m_objectsRegistered, object);
  CheckAllDone();
}

bool ZQLoadManager::IsRegistered(const void* object) const {
  return std::find(m_objectsRegistered.begin(), m_objectsRegistered.end(), object) !=
         m_objectsRegistered.end();
}

void ZQLoadManager::CheckAllDone() {
  // With A and B registered, removing A stops here and removing B goes on. Another removal on the
  // empty list raises the event again.
  if (!m_objectsRegistered.empty()) return;
  if (Engine::GameObject* screen = m_loadScreen.Get()) Engine::Object::Destroy(screen);
  m_loadScreen = nullptr;
  ZQLoadEvents::SendLoadScreenClosedEvent();
}

}  // namespace ZQGameCore::LoadGame
