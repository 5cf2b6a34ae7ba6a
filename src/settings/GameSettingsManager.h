#pragma once
// Owns the current remote settings document. Nothing is fetched yet: the document is the scene
// interface's default, when it gives one.
#include <memory>

#include "core/services/IGameSettingsManager.h"

namespace ZQGameSettings::GameSettings {

class GameSettingsManager : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate* del) override;
  void DoOnApplicationPause(bool /*isPaused*/) override {}
  std::shared_ptr<GameSettings> GetGameSettings() override { return m_gameSettings; }

 private:
  std::shared_ptr<GameSettings> m_gameSettings;
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQGameSettings::GameSettings
