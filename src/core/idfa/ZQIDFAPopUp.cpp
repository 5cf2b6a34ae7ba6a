#include "core/idfa/ZQIDFAPopUp.h"

#include <memory>
#include <string>

#include "analytics/PlayerPopupSchema.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "settings/GameSettings.h"

namespace ZQCore {
namespace {

bool SoftForceAccept() {
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> settings = Umbrella::GameSettings().GetGameSettings();
  return settings && settings->idfaSettings && settings->idfaSettings->softForceAccept;
}

void SetLabel(const Engine::Ref<Engine::Text>& label, const char* key) {
  if (Engine::Text* text = label.Get()) text->SetText(Umbrella::Localisation().GetLocalisedString(key));
}

}  // namespace

void ZQIDFAPopUp::Start() {
  CreateSchema();
  const bool softForceAccept = SoftForceAccept();
  if (Engine::GameObject* decline = m_declineButton.Get()) decline->SetActive(!softForceAccept);
  if (Engine::GameObject* fakeDecline = m_fakeDeclineButton.Get()) fakeDecline->SetActive(softForceAccept);
  SetLabel(m_titleText, TITLE_KEY);
  SetLabel(m_descriptionText, DESCRIPTION_KEY);
  SetLabel(m_declineText, DECLINE_KEY);
  SetLabel(m_declineFakeText, DECLINE_KEY);
  SetLabel(m_acceptText, ACCEPT_KEY);
}

void ZQIDFAPopUp::Init(bool placement) {
  // Init comes right after the popup is shown, before its first frame: the event opens here then.
  CreateSchema();
  if (std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> schema = GetSchema()) schema->SetValue(placement ? 0 : 1);
}

void ZQIDFAPopUp::OnAcceptPressed() {
  if (std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> schema = GetSchema()) schema->SetCloseType("accept");
  Close(true);
}

void ZQIDFAPopUp::OnDeclinePressed() {
  if (std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> schema = GetSchema()) schema->SetCloseType("reject");
  Close(true);
}

void ZQIDFAPopUp::SoftPopupClosed() { Close(true); }

}  // namespace ZQCore
