#pragma once
// The facade's remote game settings entry.
#include <memory>

#include "core/services/IGameSettingsManager.h"

namespace ZQCore {

class GameSettingsAccess {
 public:
  // The current settings document; none without the manager.
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() {
    return m_gameSettingsManager ? m_gameSettingsManager->GetGameSettings() : nullptr;
  }

 private:
  friend class Umbrella;

  Services::IGameSettingsManager* m_gameSettingsManager = nullptr;
};

}  // namespace ZQCore
