#pragma once
// The SDK's settings popup: switches for sound effects, music and vibration (each stored by its
// owner), the privacy or consent page, and an e-mail to support with the player id. SettingsButton
// opens it. Main thread.
#include <string>
#include <string_view>

#include "core/ui/PopUpBase.h"
#include "core/ui/UIAnimator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQUserInterface {

class PopUpSettings : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpSettings";
  static constexpr const char* ANIM_SLIDEON = "SlideOn";
  static constexpr const char* ANIM_SLIDEOFF = "SlideOff";
  static constexpr const char* ANIM_ON = "On";
  static constexpr const char* ANIM_OFF = "Off";

  // The popup's template, with its toggles, buttons and their handlers.
  static void RegisterTemplate();

  Engine::Ref<ZQCore::UIAnimator> m_soundToggle;
  Engine::Ref<ZQCore::UIAnimator> m_musicToggle;
  Engine::Ref<ZQCore::UIAnimator> m_hapticToggle;
  Engine::Ref<Engine::GameObject> m_hapticToggleGroup;
  Engine::Ref<Engine::Button> m_privacyPolicyButton;

  void OnSoundTogglePressed();
  void OnMusicTogglePressed();
  void OnHapticTogglePressed();
  void OnPrivacyPolicyPressed();
  void OnEmailPressed();
  void OnClosePressed();

  // Opens a "mailto:" address to support with the localised subject and a body carrying the player id.
  void CreateEmail();
  // Percent-encoding with every space as "%20", never "+", so mail programs show spaces.
  static std::string MyEscapeURL(std::string_view text);

 protected:
  void Start() override;

 private:
  static void PlaySound(bool positive);
  static void ShowSwitch(ZQCore::UIAnimator* toggle, bool on);
  static void ShowSlide(ZQCore::UIAnimator* toggle, bool on);
};

class SettingsButton : public Engine::Component {
 public:
  // Shows the popup at the settings path (the game's when it registered one), without a closed callback.
  void OnPress();

 protected:
  // Bound to the button on its object.
  void Awake() override;
};

}  // namespace ZQUserInterface
