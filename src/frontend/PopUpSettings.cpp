/*
 * Shows the settings popup and turns its presses into calls on the Umbrella services. Start fills
 * in the parts that are set once, and OnEnable refreshes the haptic switch whenever the popup is
 * enabled. The switch handlers flip the stored setting, play a sound, then read the setting back
 * to choose the animation, so the services hold the state and the popup keeps no copy. Mail and
 * page buttons check the connection first and show the no-connection popup when there is none. The
 * template at the end builds the objects that these methods reach through Refs.
 */
#include "frontend/PopUpSettings.h"

#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpSettings.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/AudioChannels.h"

using ZQCore::Umbrella;

namespace {

using ClipRef = ZQAudio::AudioSoundList::ClipRef;

// Takes a pointer to a member so that callers can name a clip without holding the list; it is
// applied to the list after the null check.
void PlayOneShot(ClipRef ZQAudio::AudioSoundList::*clip) {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->*clip, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
}

bool Offline() {
  return Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable;
}

void ShowNoConnection() { ZQCore::PopUpBase::ShowPopup<ZQCore::PopUpBase>(PopUpSettings::NO_CONNECTION_PATH, nullptr); }

void Play(ZQCore::UIAnimator* toggle, const char* state) {
  if (toggle) toggle->PlayAnimation(state);
}

}  // namespace

void PopUpSettings::Start() {
  GenerateCrossPromotion();
  ConfigureSound();
  ConfigurePrivacyPolicy();
}

// The group is switched before ConfigureHaptic, which skips a toggle that is not active in the
// hierarchy. Without haptic support the group goes off and no animation is asked for.
void PopUpSettings::OnEnable() {
  if (Engine::GameObject* group = m_hapticToggleGroup.Get()) group->SetActive(Umbrella::Haptics().GetSupported());
  ConfigureHaptic();
}

// The optional model and the service's promotion go under the same container; without a container
// neither is tried.
void PopUpSettings::GenerateCrossPromotion() {
  Engine::GameObject* container = m_crossPromoAmbientContainer.Get();
  if (!container) return;
  if (!m_crossPromoAmbientModel.empty()) Engine::Templates::Instantiate(m_crossPromoAmbientModel, container->transform());
  Umbrella::CrossPromotion().TryShowCrossPromotionAmbient(container->transform());
}

// Opening the popup plays the state for the current value; the transition states are kept for
// presses.
void PopUpSettings::ConfigureSound() { Play(m_soundToggle.Get(), Umbrella::Audio().SFXEnabled() ? ANIM_AUDIOON : ANIM_AUDIOOFF); }

// The caption built into the template stands until the GDPR service's text replaces it here.
void PopUpSettings::ConfigurePrivacyPolicy() {
  Engine::GameObject* button = m_privacyPolicyButton.Get();
  if (!button) return;
  if (auto* caption = button->GetComponentInChildren<Engine::Text>()) caption->SetText(Umbrella::GDPR().GetPrivacyButtonText());
}

void PopUpSettings::ConfigureHaptic() {
  ZQCore::UIAnimator* toggle = m_hapticToggle.Get();
  if (toggle && toggle->gameObject()->activeInHierarchy()) Play(toggle, Umbrella::Haptics().GetEnabled() ? ANIM_ON : ANIM_OFF);
}

void PopUpSettings::OnSoundTogglePressed() {
  // Effects only: music keeps its own switch.
  Umbrella::Audio().SetSFXEnabled(!Umbrella::Audio().SFXEnabled());
  // Asked for after the flip, so the request falls under the new setting. Starting from on, the
  // flip stores off, the read below gives false and the on-to-off animation plays.
  PlayOneShot(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM);
  Play(m_soundToggle.Get(), Umbrella::Audio().SFXEnabled() ? ANIM_AUDIOOFF2ON : ANIM_AUDIOON2OFF);
}

void PopUpSettings::OnHapticTogglePressed() {
  Umbrella::Haptics().SetEnabled(!Umbrella::Haptics().GetEnabled());
  PlayOneShot(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM);
  Play(m_hapticToggle.Get(), Umbrella::Haptics().GetEnabled() ? ANIM_OFFTOON : ANIM_ONTOOFF);
}

void PopUpSettings::OnClosePressed() {
  PlayOneShot(&ZQAudio::AudioSoundList::AUDIO_SFX_NOT_NOW);
  Close(true);
}

void PopUpSettings::OnEmailPressed() {
  PlayOneShot(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM);
  if (Offline()) {
    ShowNoConnection();
    return;
  }
  CreateEmail();
}

void PopUpSettings::OnTwitterPressed() { OpenPage(m_twitterURL); }
void PopUpSettings::OnFacebookPressed() { OpenPage(m_facebookURL); }

// The offline check comes before the test for an empty address, so an unset page still brings up
// the no-connection popup when offline, and does nothing beyond the sound when online.
void PopUpSettings::OpenPage(const std::string& url) {
  PlayOneShot(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM);
  if (Offline()) {
    ShowNoConnection();
    return;
  }
  if (!url.empty()) Engine::Application::OpenURL(url);
}

void PopUpSettings::OnPrivacyPolicyPressed() { Umbrella::GDPR().OnPrivacyButtonClicked(); }

void PopUpSettings::CreateEmail() {
  using ZQLocalisation::Localisation::TextFormat;
  auto& text = Umbrella::Localisation();
  const std::string recipient = text.GetLocalisedString("SettingsScreen.EmailRecipient");
  // Subject and body are escaped because a raw ampersand would end the field in a mailto query.
  // The recipient stands before the query and goes in as it is.
  const std::string subject = MyEscapeURL(text.GetLocalisedString("SettingsScreen.EmailSubject"));
  // The player ID is put in before escaping, so it is escaped as well, and the placeholder is
  // still intact when Format looks for it.
  const std::string body =
      MyEscapeURL(TextFormat::Format(text.GetLocalisedString("SettingsScreen.EmailBody"), Umbrella::Server().GetPlayerID()));
  Engine::Application::OpenURL("mailto:" + recipient + "?subject=" + subject + "&body=" + body);
}

// The SDK's popup escapes mail addresses the same way.
std::string PopUpSettings::MyEscapeURL(std::string_view url) {
  return ZQUserInterface::PopUpSettings::MyEscapeURL(url);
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


ZQCore::UIAnimator* Toggle(Engine::GameObject* parent, const std::string& name, const std::string& label, float y,
                           PopUpSettings* popup, void (PopUpSettings::*press)()) {
  ZQCore::UIAnimator* toggle = ZQCore::DefaultTemplates::BuildSwitch(
      parent, name, label, y,
      {PopUpSettings::ANIM_ON, PopUpSettings::ANIM_OFF, PopUpSettings::ANIM_OFFTOON, PopUpSettings::ANIM_ONTOOFF});
  // Counts on BuildSwitch putting the Button on the same object as the animator.
  toggle->GetComponent<Engine::Button>()->onClick.AddListener({popup, press});
  return toggle;
}

Engine::GameObject* TextButton(Engine::GameObject* parent, const std::string& name, const std::string& label,
                               Engine::Vector2 position, PopUpSettings* popup, void (PopUpSettings::*press)()) {
  Engine::GameObject* object = Child(parent, name, position, {400, 100});
  object->AddComponent<Engine::Image>()->SetColor({0.2f, 0.6f, 0.3f, 1});
  object->AddComponent<Engine::Button>()->onClick.AddListener({popup, press});
  auto* caption = Child(object, "Text", {0, 0}, {380, 80})->AddComponent<Engine::Text>();
  caption->SetText(label);
  caption->SetFontSize(40);
  caption->SetAlignment(Engine::TextAnchor::MiddleCenter);
  // The caption covers most of the button, so it must not take the press itself.
  caption->SetRaycastTarget(false);
  return object;
}

}  // namespace

void PopUpSettings::RegisterTemplate() {
  Engine::Templates::Register<PopUpSettings>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("PopUpSettings", "Settings", "");
    auto* popup = frame.root->AddComponent<PopUpSettings>();
    Engine::GameObject* panel = frame.panel;
    popup->m_soundToggle = Toggle(panel, "SoundToggle", "Sound", 160, popup, &PopUpSettings::OnSoundTogglePressed);
    // The toggle sits at 0 inside a group at 60, which puts it 100 below the sound toggle at 160.
    // Hiding the group hides the whole row.
    Engine::GameObject* group = Child(panel, "HapticToggleGroup", {0, 60}, {900, 100});
    popup->m_hapticToggleGroup = group;
    popup->m_hapticToggle = Toggle(group, "HapticToggle", "Vibration", 0, popup, &PopUpSettings::OnHapticTogglePressed);
    // Columns at -220 and 220 with buttons 400 wide leave a gap of 40; rows at -60 and -170 with a
    // height of 100 leave 10.
    popup->m_privacyPolicyButton =
        TextButton(panel, "PrivacyPolicyButton", "Privacy policy", {-220, -60}, popup, &PopUpSettings::OnPrivacyPolicyPressed);
    TextButton(panel, "EmailButton", "Contact us", {220, -60}, popup, &PopUpSettings::OnEmailPressed);
    TextButton(panel, "TwitterButton", "Microblog", {-220, -170}, popup, &PopUpSettings::OnTwitterPressed);
    TextButton(panel, "FacebookButton", "Social", {220, -170}, popup, &PopUpSettings::OnFacebookPressed);
    TextButton(panel, "CloseButton", "Close", {0, -280}, popup, &PopUpSettings::OnClosePressed);
    Engine::GameObject* ambient = Child(panel, "CrossPromoAmbientContainer", {0, -400}, {600, 120});
    Child(ambient, "AmbientHolder", {0, 0}, {600, 120});
    popup->m_crossPromoAmbientContainer = ambient;
    return frame.root;
  });
}
