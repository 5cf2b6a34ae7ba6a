#pragma once
// What start-up and the facade call on the remote game settings manager.
#include <memory>

namespace ZQGameSettings::GameSettings {
class GameSettings;
}

namespace ZQCore::Services {

class IGameSettingsManager {
 public:
  // The scene interface that supplies the editor-authored default document.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() = 0;
  };

  virtual ~IGameSettingsManager() = default;

  virtual void Initialise(IDelegate* del) = 0;
  virtual void DoOnApplicationPause(bool isPaused) = 0;
  virtual std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() = 0;
};

}  // namespace ZQCore::Services
