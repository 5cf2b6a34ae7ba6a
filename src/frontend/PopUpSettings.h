#pragma once
// The game's settings popup: sound-effects and vibration switches, the privacy button, an e-mail to
// support with the player id, the maker's two social pages and an ambient cross-promotion slot. Its
// template replaces the SDK's at the same path, so the SDK's settings button opens this one. Main
// thread.
#include <string>
#include <string_view>

#include "core/ui/PopUpBase.h"
#include "core/ui/UIAnimator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "frontend/PopUpNoConnection.h"

class PopUpSettings : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpSettings";
  static constexpr const char* NO_CONNECTION_PATH = PopUpNoConnection::TEMPLATE_PATH;
  static constexpr const char* SFX_CONFIRM = "AUDIO_SFX_CONFIRM";
  static constexpr const char* AUDIO_SFX_NOT_NOW = "AUDIO_SFX_NOT_NOW";
  static constexpr const char* CROSS_PROMOLOCATION = "settings";
  static constexpr const char* ANIM_AUDIOON = "On";
  static constexpr const char* ANIM_ON = "On";
  static constexpr const char* ANIM_AUDIOOFF = "Off";
  static constexpr const char* ANIM_OFF = "Off";
  static constexpr const char* ANIM_AUDIOON2OFF = "OnToOff";
  static constexpr const char* ANIM_ONTOOFF = "OnToOff";
  static constexpr const char* ANIM_AUDIOOFF2ON = "OffToOn";
  static constexpr const char* ANIM_OFFTOON = "OffToOn";

  // Registered after the SDK's popup, so the path names this one.
  static void RegisterTemplate();

  Engine::Ref<Engine::GameObject> m_privacyPolicyButton;
  Engine::Ref<Engine::GameObject> m_crossPromoAmbientContainer;
  std::string m_crossPromoAmbientModel;  // template path; none leaves the container to the service
  Engine::Ref<ZQCore::UIAnimator> m_soundToggle;
  Engine::Ref<Engine::GameObject> m_hapticToggleGroup;
  Engine::Ref<ZQCore::UIAnimator> m_hapticToggle;
  // The maker's pages; configuration, none by default (the button then only plays its sound).
  std::string m_twitterURL;
  std::string m_facebookURL;

  void GenerateCrossPromotion();
  void ConfigureSound();
  void ConfigurePrivacyPolicy();
  void ConfigureHaptic();

  void OnSoundTogglePressed();
  void OnHapticTogglePressed();
  void OnClosePressed();
  void OnEmailPressed();
  void OnTwitterPressed();
  void OnFacebookPressed();
  void OnPrivacyPolicyPressed();

  // Opens "mailto:" + recipient + "?subject=" + subject + "&body=" + body, each text localised and
  // the body carrying the player id.
  void CreateEmail();
  // URL escaping with a space as "%20", never "+".
  static std::string MyEscapeURL(std::string_view url);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void OpenPage(const std::string& url);
};
