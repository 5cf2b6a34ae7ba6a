#pragma once
// The scene interface of the settings manager: it hands over the default document of the settings
// asset set in the scene, or nothing when none is set.
#include <memory>

#include "core/services/IGameSettingsManager.h"
#include "engine/GameObject.h"
#include "settings/GameSettingsScriptable.h"

namespace ZQGameSettings::Interface {

class GameSettingsInterface : public Engine::Component,
                              public ZQCore::Services::IGameSettingsManager::IDelegate {
 public:
  std::shared_ptr<GameSettingsScriptable> m_gameSettingsScriptable;  // may be unset

  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() override {
    return m_gameSettingsScriptable ? m_gameSettingsScriptable->gameSettings() : nullptr;
  }
};

}  // namespace ZQGameSettings::Interface
