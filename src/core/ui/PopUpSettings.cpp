/*
 * Runs the settings popup and builds its template. Start reads the audio, haptics and privacy
 * services and sets each switch to match or hides it; a switch's press handler flips the service's
 * setting, slides the knob to the new side and plays a sound. RegisterTemplate creates the object
 * tree, links the switches into the popup's fields and connects the buttons to the handlers. Start
 * and the display helpers check those fields for null, so a template may leave a switch out.
 * SettingsButton opens whatever popup is registered under TEMPLATE_PATH.
 */
#include "core/ui/PopUpSettings.h"

#include <memory>
#include <optional>

#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "engine/Http.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQUserInterface {

using ZQCore::Umbrella;

void PopUpSettings::Start() {
  auto settings = Umbrella::GameSettings().GetGameSettings();
  // Without settings this stays null, and both the sound and the music switch are hidden.
  const ZQGameSettings::GameSettings::AudioSettings* audio = settings ? settings->audioSettings.get() : nullptr;
  if (ZQCore::UIAnimator* toggle = m_soundToggle.Get()) {
    const bool shown = audio && audio->enableSFX;
    toggle->gameObject()->SetActive(shown);
    // Plays a resting state, not a slide, so the knob does not move across as the popup opens.
    if (shown) ShowSwitch(toggle, Umbrella::Audio().SFXEnabled());
  }
  if (ZQCore::UIAnimator* toggle = m_musicToggle.Get()) {
    const bool shown = audio && audio->enableMusic;
    toggle->gameObject()->SetActive(shown);
    if (shown) ShowSwitch(toggle, Umbrella::Audio().MusicEnabled());
  }
  if (Engine::GameObject* group = m_hapticToggleGroup.Get()) {
    group->SetActive(Umbrella::Haptics().GetSupported());
    ZQCore::UIAnimator* toggle = m_hapticToggle.Get();
    // The group was switched just above, so on a device without haptics a toggle inside it is
    // inactive in the hierarchy and is left alone.
    if (toggle && toggle->gameObject()->activeInHierarchy()) ShowSwitch(toggle, Umbrella::Haptics().GetEnabled());
  }
  if (Engine::Button* privacy = m_privacyPolicyButton.Get()) {
    // Replaces the caption set when the template was built with the text the GDPR service
    // supplies.
    if (auto* caption = privacy->gameObject()->GetComponentInChildren<Engine::Text>()) {
      caption->SetText(Umbrella::GDPR().GetPrivacyButtonText());
    }
  }
  PlaySound(true);
}

void PopUpSettings::OnSoundTogglePressed() {
  // The new value is worked out once and used for the setting, the slide and the sound, so they
  // agree. With sound enabled, this gives false: the setting is turned off, the knob slides to off
  // and the negative sound is asked for.
  const bool on = !Umbrella::Audio().SFXEnabled();
  Umbrella::Audio().SetSFXEnabled(on);
  ShowSlide(m_soundToggle.Get(), on);
  PlaySound(on);
}

void PopUpSettings::OnMusicTogglePressed() {
  const bool on = !Umbrella::Audio().MusicEnabled();
  Umbrella::Audio().SetMusicEnabled(on);
  ShowSlide(m_musicToggle.Get(), on);
  PlaySound(on);
}

void PopUpSettings::OnHapticTogglePressed() {
  const bool on = !Umbrella::Haptics().GetEnabled();
  Umbrella::Haptics().SetEnabled(on);
  ShowSlide(m_hapticToggle.Get(), on);
  PlaySound(on);
}

void PopUpSettings::OnPrivacyPolicyPressed() { Umbrella::GDPR().OnPrivacyButtonClicked(); }

void PopUpSettings::OnEmailPressed() {
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    // nullopt keeps the info popup's own text, and no callback is passed as nothing here waits for
    // it to close.
    Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    PlaySound(false);
    return;
  }
  CreateEmail();
  PlaySound(true);
}

void PopUpSettings::OnClosePressed() {
  Close(true);
  PlaySound(false);
}

void PopUpSettings::CreateEmail() {
  using ZQLocalisation::Localisation::TextFormat;
  auto& text = Umbrella::Localisation();
  const std::string recipient = text.GetLocalisedString("SettingsScreen.EmailRecipient");
  // Formatting comes before escaping so that the inserted name is escaped too: a game called "A&B"
  // goes in as A%26B, where a bare & would end the subject field.
  const std::string subject = MyEscapeURL(
      TextFormat::Format(text.GetLocalisedString("SettingsScreen.EmailSubject"), text.GetLocalisedString("Generic.GameName")));
  const std::string body =
      MyEscapeURL(TextFormat::Format(text.GetLocalisedString("SettingsScreen.EmailBody"), Umbrella::Server().GetPlayerID()));
  // The recipient goes in as it is, so the localised string must already be valid in a mailto
  // link.
  Engine::Application::OpenURL("mailto:" + recipient + "?subject=" + subject + "&body=" + body);
}

std::string PopUpSettings::MyEscapeURL(std::string_view text) {
  // The engine's escaping never writes a space as "+"; any "+" left would be one.
  std::string escaped = Engine::Http::UrlEscape(text);
  std::string out;
  out.reserve(escaped.size());
  // In a mailto link "+" stands for a plus sign, not a space, so "a+b" here leaves as "a%20b".
  for (char c : escaped) {
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

void PopUpSettings::PlaySound(bool positive) {
  ZQAudio::AudioSoundList* sounds = Umbrella::Audio().AudioSoundList();
  if (!sounds) return;
  Umbrella::Audio().PlaySFX(positive ? sounds->ButtonPositive : sounds->ButtonNegative, 0, true, false, {},
                            ZQAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

void PopUpSettings::ShowSwitch(ZQCore::UIAnimator* toggle, bool on) {
  if (toggle) toggle->PlayAnimation(on ? ANIM_ON : ANIM_OFF);
}

void PopUpSettings::ShowSlide(ZQCore::UIAnimator* toggle, bool on) {
  if (toggle) toggle->PlayAnimation(on ? ANIM_SLIDEON : ANIM_SLIDEOFF);
}

// ---- template ----

namespace {

Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                          Engine::Vector2 size) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  Engine::RectTransform* rect = child->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return child;
}

Engine::Text* Caption(Engine::GameObject* parent, const std::string& text) {
  Engine::GameObject* object = Child(parent, "Text", {0, 0}, {380, 80});
  auto* caption = object->AddComponent<Engine::Text>();
  caption->SetText(text);
  caption->SetFontSize(40);
  caption->SetAlignment(Engine::TextAnchor::MiddleCenter);
  caption->SetRaycastTarget(false);
  return caption;
}

ZQCore::UIAnimator* Toggle(Engine::GameObject* parent, const std::string& name, const std::string& label,
                           float y) {
  // The four names are matched by position to on, off, slideOn and slideOff; all are plain
  // strings, so a swapped pair would still compile.
  return ZQCore::DefaultTemplates::BuildSwitch(
      parent, name, label, y,
      {PopUpSettings::ANIM_ON, PopUpSettings::ANIM_OFF, PopUpSettings::ANIM_SLIDEON, PopUpSettings::ANIM_SLIDEOFF});
}

Engine::Button* TextButton(Engine::GameObject* parent, const std::string& name, const std::string& label,
                           Engine::Vector2 position) {
  Engine::GameObject* object = Child(parent, name, position, {400, 100});
  object->AddComponent<Engine::Image>()->SetColor({0.2f, 0.6f, 0.3f, 1});
  auto* button = object->AddComponent<Engine::Button>();
  Caption(object, label);
  return button;
}

}  // namespace

void PopUpSettings::RegisterTemplate() {
  Engine::Templates::Register<PopUpSettings>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("PopUpSettings", "Settings", "");
    auto* popup = frame.root->AddComponent<PopUpSettings>();
    Engine::GameObject* panel = frame.panel;

    popup->m_soundToggle = Toggle(panel, "SoundToggle", "Sound", 120);
    popup->m_musicToggle = Toggle(panel, "MusicToggle", "Music", 20);
    // The group is centred and as large as the panel, so y inside it means the same as in the
    // panel: the rows at 120, 20 and -80 are 100 apart, and 90-high switches leave gaps of 10.
    Engine::GameObject* group = Child(panel, "HapticToggleGroup", {0, 0}, {900, 640});
    popup->m_hapticToggleGroup = group;
    popup->m_hapticToggle = Toggle(group, "HapticToggle", "Vibration", -80);

    popup->m_soundToggle.Get()->GetComponent<Engine::Button>()->onClick.AddListener({popup, &PopUpSettings::OnSoundTogglePressed});
    popup->m_musicToggle.Get()->GetComponent<Engine::Button>()->onClick.AddListener({popup, &PopUpSettings::OnMusicTogglePressed});
    popup->m_hapticToggle.Get()->GetComponent<Engine::Button>()->onClick.AddListener({popup, &PopUpSettings::OnHapticTogglePressed});

    // Centred at -220 and 220 and 400 wide, this button and the email one cover -420 to -20 and 20
    // to 420, inside the 900-wide panel.
    Engine::Button* privacy = TextButton(panel, "PrivacyPolicyButton", "Privacy policy", {-220, -200});
    privacy->onClick.AddListener({popup, &PopUpSettings::OnPrivacyPolicyPressed});
    popup->m_privacyPolicyButton = privacy;
    TextButton(panel, "EmailButton", "Contact us", {220, -200})->onClick.AddListener({popup, &PopUpSettings::OnEmailPressed});
    TextButton(panel, "CloseButton", "Close", {0, -300})->onClick.AddListener({popup, &PopUpSettings::OnClosePressed});
    return frame.root;
  });
}

void SettingsButton::Awake() {
  // A press before anything is registered under the path logs a warning and opens nothing.
  if (auto* button = GetComponent<Engine::Button>()) button->onClick.AddListener({this, &SettingsButton::OnPress});
}

// Whichever popup the path names: a game may register its own settings popup there.
void SettingsButton::OnPress() { ZQCore::PopUpBase::ShowPopup<ZQCore::PopUpBase>(PopUpSettings::TEMPLATE_PATH, nullptr); }

}  // namespace ZQUserInterface
