#pragma once
// The own consent popup: a title and body texts with their privacy-policy links from the consent
// data asset, a tick the player sets before OK can be pressed, "No Thanks" and the footer only
// when the settings allow refusing, and after agreeing the revoke text until the player closes it.
// Every link opens the settings' privacy policy. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/ui/PopUpBase.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace ZQServer::Requests {
class GDPRServer;
}

namespace ZQGDPR {

class GDPRData;

class PopUpGDPR : public ZQCore::PopUpBase {
 public:
  // The template the library registers; a game may give the consent interface another.
  static constexpr const char* DEFAULT_TEMPLATE = "Prefabs/Popups/PopUpGDPR";
  static constexpr const char* CLOSE_AGREE = "Agree";
  static constexpr const char* CLOSE_NO_THANKS = "No Thanks";

  Engine::Ref<Engine::Text> m_titleText;
  Engine::Ref<Engine::Text> m_bodyText;
  Engine::Ref<Engine::Text> m_linkText;
  Engine::Ref<Engine::GameObject> m_textGroup;  // the copies of the body and link texts go here
  Engine::Ref<Engine::GameObject> m_tickMark;
  Engine::Ref<Engine::Button> m_okButton;
  Engine::Ref<Engine::Text> m_okButtonText;
  Engine::Ref<Engine::GameObject> m_noThanksButton;
  Engine::Ref<Engine::GameObject> m_footer;
  Engine::Ref<Engine::GameObject> m_acceptGroup;
  Engine::Ref<Engine::GameObject> m_revokeGroup;

  PopUpGDPR();
  ~PopUpGDPR() override;

  void Configure(std::shared_ptr<GDPRData> data);
  void OnTickPressed();
  void OnAgreePressed(bool agreed);
  // Opens the settings' privacy policy, whatever link the asset names.
  void OnLinkPressed(const std::string& link);
  void OnOkPressed() { OnAgreePressed(true); }
  void OnNoThanksPressed() { OnAgreePressed(false); }

  // The templates of this library.
  static void RegisterTemplates();

 protected:
  void Awake() override;

 private:
  void SetOkPressable(bool pressable);
  Engine::Text* AddCopy(const Engine::Text& original, const std::string& text);

  std::shared_ptr<GDPRData> m_data;
  std::unique_ptr<ZQServer::Requests::GDPRServer> m_server;
  Engine::Color m_okTextColour{};
  std::vector<Engine::Ref<Engine::GameObject>> m_addedTexts;
};

}  // namespace ZQGDPR
