/*
 * Runs the consent popup from building its default template to recording the player's answer.
 * Awake prepares the analytics schema, the server request and the state of the OK button, while
 * Configure fills in the texts and links from the consent data. An answer is saved under the
 * data's version, passed to the server request and noted in the schema. Refusing closes the popup
 * at once; agreeing swaps the contents for the revoke text and leaves closing to the button in the
 * revoke group. Configure has to supply the data first, because an answer without it is ignored.
 */
#include "analytics/PopUpGDPR.h"

#include <utility>

#include "analytics/GDPRData.h"
#include "analytics/PlayerPopupSchema.h"
#include "core/savedata/Buckets.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "server/GDPRServer.h"
#include "settings/GameSettings.h"

namespace ZQGDPR {

using ZQCore::Umbrella;
using ZQCore::SaveData::BucketGDPR;

namespace {

constexpr Engine::Color WHITE{1, 1, 1, 1};

// Null when there are no settings or they carry no consent section, so callers check the result
// before reading it.
std::shared_ptr<ZQGameSettings::GameSettings::GDPR> GdprSettings() {
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> settings = Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->gdpr : nullptr;
}

std::string Localised(const std::string& key) { return Umbrella::Localisation().GetLocalisedString(key); }

// A reference that yields no object is skipped, so a template may leave such a part out.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

}  // namespace

PopUpGDPR::PopUpGDPR() = default;
PopUpGDPR::~PopUpGDPR() = default;

void PopUpGDPR::Awake() {
  CreateSchema();
  m_server = std::make_unique<ZQServer::Requests::GDPRServer>();
  // The colour has to be read before SetOkPressable runs, because that call paints the label with
  // m_okTextColour when OK is disabled. In the other order the label would get the default colour,
  // and that would then be kept as its own.
  if (Engine::Text* okText = m_okButtonText.Get()) m_okTextColour = okText->color();
  // OK starts in step with the tick mark; a hidden or absent mark leaves it disabled.
  SetOkPressable(m_tickMark.Get() && m_tickMark.Get()->activeSelf());
}

void PopUpGDPR::Configure(std::shared_ptr<GDPRData> data) {
  m_data = std::move(data);
  if (!m_data) return;
  // One flag picks the wording for the title and the bodies alike, so the popup does not mix the
  // two variants.
  const bool noTracking = Umbrella::Core().IsIDFARejected();
  if (Engine::Text* title = m_titleText.Get()) {
    title->SetText(Localised(noTracking ? m_data->titleNoTrackingKey : m_data->titleKey));
  }
  // The first entry uses the template's own labels and later entries get copies. Two entries with
  // both keys set fill m_bodyText and m_linkText, then add one body copy and one link copy to the
  // text group.
  bool first = true;
  for (const GDPRData::BodyLink& bodyLink : m_data->bodyLinks) {
    const std::string& bodyKey = noTracking ? bodyLink.bodyNoTrackingKey : bodyLink.bodyKey;
    if (!bodyKey.empty()) {
      if (first) {
        if (Engine::Text* body = m_bodyText.Get()) body->SetText(Localised(bodyKey));
      } else if (Engine::Text* body = m_bodyText.Get()) {
        AddCopy(*body, Localised(bodyKey));
      }
    }
    if (!bodyLink.linkKey.empty()) {
      Engine::Text* linkText = m_linkText.Get();
      if (linkText && !first) linkText = AddCopy(*linkText, Localised(bodyLink.linkKey));
      // Null if the template has no link label or AddCopy found no text group; the entry then
      // shows no link.
      if (linkText) {
        linkText->SetText(Localised(bodyLink.linkKey));
        Engine::Button* button = linkText->gameObject()->GetComponent<Engine::Button>();
        // Copies arrive here without a button, since AddCopy adds only the text and the rect.
        if (!button) button = linkText->gameObject()->AddComponent<Engine::Button>();
        const std::string link = bodyLink.link;
        // The template's link label is reused when Configure runs again, and without this each run
        // would add another handler to it.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, [this, link] { OnLinkPressed(link); }, Engine::Ref<Engine::Object>(this)});
      }
    }
    first = false;
  }
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  // Refusing is offered only on the settings' explicit word; without settings the button and the
  // footer stay hidden.
  const bool allowNoConsent = gdpr && gdpr->allowNoConsent;
  SetActive(m_noThanksButton, allowNoConsent);
  SetActive(m_footer, allowNoConsent);
}

// Carries over the name, font size and colour of the original but not its position or button. Each
// copy is noted in m_addedTexts so that OnAgreePressed can remove it. Returns null when there is
// no text group.
Engine::Text* PopUpGDPR::AddCopy(const Engine::Text& original, const std::string& text) {
  Engine::GameObject* group = m_textGroup.Get();
  if (!group) return nullptr;
  Engine::GameObject* copy = Child(group, original.gameObject()->name());
  auto* label = copy->AddComponent<Engine::Text>();
  label->SetFontSize(original.fontSize());
  label->SetColor(original.color());
  label->SetText(text);
  copy->AddComponent<Engine::RectTransform>();
  m_addedTexts.emplace_back(copy);
  return label;
}

void PopUpGDPR::OnTickPressed() {
  Engine::GameObject* tick = m_tickMark.Get();
  if (!tick) return;
  // The mark's active state is the only record of the tick, so OK is set from it right after the
  // toggle.
  tick->SetActive(!tick->activeSelf());
  SetOkPressable(tick->activeSelf());
}

void PopUpGDPR::SetOkPressable(bool pressable) {
  if (Engine::Button* ok = m_okButton.Get()) ok->SetInteractable(pressable);
  if (Engine::Text* okText = m_okButtonText.Get()) okText->SetColor(pressable ? WHITE : m_okTextColour);
}

void PopUpGDPR::OnAgreePressed(bool agreed) {
  if (!m_data) return;
  // Read once, so that the saved answer and the one given to the server carry the same time.
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  ZQCore::CoreAccess& core = Umbrella::Core();
  // A refusal is stored just like a consent, with false as the answer and its own time.
  core.SetBool(BucketGDPR::AGREED, agreed, m_data->version);
  core.SetLong(BucketGDPR::TIME_AGREED, now, m_data->version);
  core.SaveBucketData();
  if (m_server) m_server->UpdateGDPRAgreed(m_data->version, agreed, now);
  std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> schema = GetSchema();
  // The close type goes into the schema before Close, so that the answer is already there when
  // closing begins.
  if (!agreed) {
    if (schema) schema->SetCloseType(CLOSE_NO_THANKS);
    Close(true);
    return;
  }
  // The copies sit in the text group, which is not hidden below, so they would stay on screen
  // beside the revoke text. A copy that is already gone is skipped.
  for (const auto& added : m_addedTexts) {
    if (Engine::GameObject* object = added.Get()) Engine::Object::Destroy(object);
  }
  m_addedTexts.clear();
  if (Engine::Text* body = m_bodyText.Get()) body->SetText(Localised(m_data->revokeConsentAndroidKey));
  if (Engine::Text* link = m_linkText.Get()) link->gameObject()->SetActive(false);
  SetActive(m_footer, false);
  SetActive(m_acceptGroup, false);
  SetActive(m_noThanksButton, false);
  SetActive(m_revokeGroup, true);
  // The popup is still open here; the schema keeps this close type until the player presses the
  // button in the revoke group.
  if (schema) schema->SetCloseType(CLOSE_AGREE);
}

void PopUpGDPR::OnLinkPressed(const std::string& /*link*/) {
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  Engine::Application::OpenURL(gdpr ? gdpr->privacyPolicyLink : std::string());
}

void PopUpGDPR::RegisterTemplates() {
  namespace Templates = ZQCore::DefaultTemplates;
  Engine::Templates::Register<PopUpGDPR>(DEFAULT_TEMPLATE, [] {
    Templates::PopupFrame frame = Templates::BuildPopupFrame("PopUpGDPR", "", "");
    auto* popup = frame.root->AddComponent<PopUpGDPR>();
    popup->m_titleText = frame.title;
    popup->m_bodyText = frame.body;

    Engine::GameObject* textGroup = Child(frame.panel, "TextGroup");
    textGroup->AddComponent<Engine::RectTransform>();
    popup->m_textGroup = textGroup;
    Engine::GameObject* link = Child(frame.panel, "Link");
    auto* linkText = link->AddComponent<Engine::Text>();
    linkText->SetFontSize(36);
    linkText->SetColor({0.1f, 0.3f, 0.8f, 1});
    link->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -70});
    link->AddComponent<Engine::Button>();
    popup->m_linkText = linkText;

    Engine::GameObject* accept = Child(frame.panel, "AcceptGroup");
    accept->AddComponent<Engine::RectTransform>();
    popup->m_acceptGroup = accept;
    Engine::GameObject* tickBox = Child(accept, "Tick");
    tickBox->AddComponent<Engine::Image>();
    tickBox->AddComponent<Engine::RectTransform>()->SetSizeDelta({80, 80});
    tickBox->AddComponent<Engine::Button>()->onClick.AddListener({popup, &PopUpGDPR::OnTickPressed});
    Engine::GameObject* tickMark = Child(tickBox, "TickMark");
    tickMark->AddComponent<Engine::Image>()->SetColor({0.2f, 0.6f, 0.3f, 1});
    tickMark->AddComponent<Engine::RectTransform>()->SetSizeDelta({60, 60});
    // Hidden means unticked, the state from which Awake and OnTickPressed work out whether OK can
    // be pressed.
    tickMark->SetActive(false);
    popup->m_tickMark = tickMark;

    // The accept group takes the place of the frame, without title or body, so that OK belongs to
    // the group and disappears with it after agreeing.
    Templates::PopupFrame acceptFrame{accept, accept, nullptr, nullptr};
    Engine::Button* ok = Templates::AddButton(acceptFrame, "OKButton", Localised("GDPR.OK"));
    ok->onClick.AddListener({popup, &PopUpGDPR::OnOkPressed});
    popup->m_okButton = ok;
    // Greyed until the tick makes OK pressable.
    for (Engine::GameObject* child : ok->gameObject()->children()) {
      // The label is looked up among the button's children because AddButton hands back only the
      // button. Its grey is the colour SetOkPressable returns to when the tick is removed.
      if (auto* text = child->GetComponent<Engine::Text>()) {
        text->SetColor({0.6f, 0.6f, 0.6f, 1});
        popup->m_okButtonText = text;
      }
    }
    // Built on the panel and not in the accept group, which is why OnAgreePressed has to hide it
    // separately.
    Engine::Button* noThanks = Templates::AddButton(frame, "NoThanksButton", Localised("GDPR.NoThanks"));
    noThanks->onClick.AddListener({popup, &PopUpGDPR::OnNoThanksPressed});
    popup->m_noThanksButton = noThanks->gameObject();

    Engine::GameObject* footer = Child(frame.panel, "Footer");
    footer->AddComponent<Engine::Text>()->SetText(Localised("GDPR.Footer"));
    footer->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -290});
    popup->m_footer = footer;

    Engine::GameObject* revoke = Child(frame.panel, "RevokeGroup");
    revoke->AddComponent<Engine::RectTransform>();
    Templates::PopupFrame revokeFrame{revoke, revoke, nullptr, nullptr};
    // The handler belongs to the base class, so the popup is cast to that class to match the
    // member pointer.
    Templates::AddButton(revokeFrame, "CloseButton", Localised("GDPR.OK"))
        ->onClick.AddListener({static_cast<ZQCore::PopUpBase*>(popup), &ZQCore::PopUpBase::OnClosedPopUpPressed});
    // Stays hidden until OnAgreePressed shows it in exchange for the accept group.
    revoke->SetActive(false);
    popup->m_revokeGroup = revoke;
    return frame.root;
  });
}

}  // namespace ZQGDPR
