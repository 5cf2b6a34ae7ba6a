#pragma once
// The soft tracking-consent prompt. Nothing opens it on this platform; it keeps its behaviour for
// a template that does (layer "IDFAPopUp").
#include "core/ui/PopUpBase.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace ZQCore {

class ZQIDFAPopUp : public PopUpBase {
 public:
  static constexpr const char* TITLE_KEY = "IDFA.Title";
  static constexpr const char* DESCRIPTION_KEY = "IDFA.Description";
  static constexpr const char* DECLINE_KEY = "IDFA.DontAllowButton";
  static constexpr const char* ACCEPT_KEY = "IDFA.Accept";

  Engine::Ref<Engine::GameObject> m_declineButton;
  Engine::Ref<Engine::GameObject> m_fakeDeclineButton;
  Engine::Ref<Engine::Text> m_titleText;
  Engine::Ref<Engine::Text> m_descriptionText;
  Engine::Ref<Engine::Text> m_declineText;
  Engine::Ref<Engine::Text> m_declineFakeText;
  Engine::Ref<Engine::Text> m_acceptText;

  // The event's value: 0 when `placement` is true, else 1.
  void Init(bool placement);
  void OnAcceptPressed();
  void OnDeclinePressed();
  void SoftPopupClosed();

 protected:
  void Start() override;
};

}  // namespace ZQCore
