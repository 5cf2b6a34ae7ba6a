#pragma once
// The scene interface of the settings manager. It carries no default document yet.
#include <memory>

#include "core/services/IGameSettingsManager.h"
#include "engine/GameObject.h"

namespace ZQGameSettings::Interface {

class GameSettingsInterface : public Engine::Component,
                              public ZQCore::Services::IGameSettingsManager::IDelegate {
 public:
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() override { return nullptr; }
};

}  // namespace ZQGameSettings::Interface
