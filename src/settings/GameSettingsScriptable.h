#pragma once
// The editor data asset holding the default settings document: a settings text asset found by its
// resource path and read with the record reader, once. Main thread.
#include <memory>
#include <string>

namespace ZQGameSettings::GameSettings {
class GameSettings;
}

namespace ZQGameSettings::Interface {

class GameSettingsScriptableBase {
 public:
  virtual ~GameSettingsScriptableBase() = default;

 protected:
  GameSettingsScriptableBase() = default;
};

class GameSettingsScriptable : public GameSettingsScriptableBase {
 public:
  explicit GameSettingsScriptable(std::string resourcePath) : m_resourcePath(std::move(resourcePath)) {}

  const std::string& resourcePath() const { return m_resourcePath; }
  // The asset's document, the same object on every call. None, logged once, when the asset is missing
  // or is not a settings table.
  std::shared_ptr<GameSettings::GameSettings> gameSettings();

 private:
  std::string m_resourcePath;
  bool m_read = false;
  std::shared_ptr<GameSettings::GameSettings> m_gameSettings;
};

}  // namespace ZQGameSettings::Interface
