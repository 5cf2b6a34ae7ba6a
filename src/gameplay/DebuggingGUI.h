#pragma once
// The debug overlay: a few debug buttons, one of which gives the only experience points of the game.
// It exists only when the executable is asked for it. Main thread.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class DebuggingGUI : public Engine::Component {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Debug/DebuggingGUI";
  static constexpr int GIVE_XP_AMOUNT = 100;

  // The overlay: a give-XP button and the overlay's texts.
  static void RegisterTemplate();

  static bool IndestructibleCar() { return m_indestructibleCar; }
  static DebuggingGUI* GetInstance() { return s_lastInstance.Get(); }

  void GiveXP();
  void UnlockAllLevels() {}
  void OnLevelInputFieldChanged(const std::string& /*level*/) {}

  Engine::Ref<Engine::Image> m_mainToggle;
  Engine::Ref<Engine::Text> m_mainToggleText;
  Engine::Ref<Engine::Text> m_versionText;
  Engine::Ref<Engine::Text> m_playerIdText;
  Engine::Ref<Engine::Text> m_abGroupText;
  Engine::Ref<Engine::Text> m_debugVersionText;

 protected:
  void Awake() override;

 private:
  static inline bool m_indestructibleCar = false;
  static inline Engine::Ref<DebuggingGUI> s_lastInstance;
};
