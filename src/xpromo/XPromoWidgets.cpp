/*
 * Builds the stage buttons in code and runs their countdowns and toggles. A template factory
 * creates the objects and fills the component's slots; Start then calls SetUp, which looks up the
 * parts and hooks the clicks. StartTimer arms a countdown, Update drives it and finally swaps the
 * seconds for the button, and a click leaves as a display driver event. SetTotalTime belongs
 * before StartTimer, which copies the full time.
 */
#include "xpromo/XPromoWidgets.h"

#include <cmath>
#include <string>

#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "xpromo/XPromoDisplayDriverEvents.h"

namespace ZQXPromo::UI {

using Events::XPromoDisplayDriverEvents;

// ---- countdowns ----

void BaseTimerCount::StartTimer() {
  m_startTime = true;
  // A later SetTotalTime does not change the time left in a running count, only the share that the
  // ring shows.
  m_timeRemaining = m_fullTime;
}

// Checks the whole hierarchy, so a button under a hidden parent does not count as pressable even
// after the countdown.
bool BaseTimerCount::pressable() const {
  const Engine::GameObject* button = m_button.Get();
  return button && button->activeInHierarchy();
}

Engine::Button* BaseTimerCount::button() const { return m_buttonComponent.Get(); }

// Each slot may be empty; its reference then stays empty and Update skips that part.
void BaseTimerCount::SetUp() {
  if (Engine::GameObject* text = m_timerText.Get()) m_textComponent = text->GetComponent<Engine::Text>();
  if (Engine::GameObject* sprite = m_timerSprite.Get()) m_imageComponent = sprite->GetComponent<Engine::Image>();
  if (Engine::GameObject* button = m_button.Get()) m_buttonComponent = button->GetComponent<Engine::Button>();
}

void BaseTimerCount::Update() {
  if (!m_startTime) return;
  if (m_timeRemaining > 0) {
    // Subtracted before drawing, so the time can dip below zero here: 0.25 s left and a 0.5 s
    // frame give -0.25, shown as floor(0.75) = 0. The swap to the button follows on the next
    // Update.
    m_timeRemaining -= Engine::Time::unscaledDeltaTime();
    // Whole seconds still to go, counting the one under way: 75 s shows "75", not "15".
    if (Engine::Text* text = m_textComponent.Get())
      text->SetText(std::to_string(static_cast<long long>(std::floor(m_timeRemaining + 1))));
    // The full time can be 0 while time remains, if SetTotalTime(0) is called during a count; the
    // check avoids that division.
    if (Engine::Image* image = m_imageComponent.Get())
      image->SetFillAmount(m_fullTime > 0 ? m_timeRemaining / m_fullTime : 0);
    return;
  }
  // Clearing the flag makes the swap happen once per run. With a full time of 0 the first Update
  // after StartTimer comes straight here and no seconds are drawn.
  m_timeRemaining = 0;
  m_startTime = false;
  Engine::GameObject* text = m_timerText.Get();
  Engine::GameObject* button = m_button.Get();
  // Both objects are required, so the seconds do not vanish when there is no button to take their
  // place.
  if (text && button) {
    text->SetActive(false);
    button->SetActive(true);
  }
}

void SkipCounterController::SetUp() {
  // The base goes first because button() returns what it looks up; in the other order no listener
  // would be added.
  BaseTimerCount::SetUp();
  if (Engine::Button* b = button()) b->onClick.AddListener({this, &SkipCounterController::OnClickExit});
}

void SkipCounterController::OnClickExit() { XPromoDisplayDriverEvents::SendOnSkipButtonPressedEvent(); }

void CloseCounterController::SetUp() {
  // Same order as in the skip counter, for the same reason; only the event raised on a click
  // differs.
  BaseTimerCount::SetUp();
  if (Engine::Button* b = button()) b->onClick.AddListener({this, &CloseCounterController::OnClickExit});
}

void CloseCounterController::OnClickExit() { XPromoDisplayDriverEvents::SendOnExitButtonPressedEvent(); }

// ---- audio and info ----

void AdAudioController::ToggleAudio() {
  // Flipped before anything else, so both icons and the event carry the new state.
  // XPromoVideoState::OnAudioOnOff takes that value as sound on.
  m_isAudioEnabled = !m_isAudioEnabled;
  if (Engine::GameObject* on = m_AudioOnGB.Get()) on->SetActive(m_isAudioEnabled);
  if (Engine::GameObject* off = m_AudioOffGB.Get()) off->SetActive(!m_isAudioEnabled);
  XPromoDisplayDriverEvents::SendOnAudioButtonClickedEvent(m_isAudioEnabled);
}

void InfoButtonController::OpenPolicy() {
  m_policyIsEnabled = !m_policyIsEnabled;
  if (Engine::GameObject* panel = m_policyObject.Get()) panel->SetActive(m_policyIsEnabled);
}

// ---- templates ----

namespace {

// Anchored to a share of its parent, so the stage's zero offsets lay it out there.
Engine::GameObject* Area(const std::string& name, Engine::GameObject* parent, Engine::Vector2 min, Engine::Vector2 max) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  // Template roots pass no parent and are left unattached.
  if (parent) object->transform()->SetParent(parent->transform(), false);
  Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(min, max);
  // With no extra size the area equals its anchor rectangle: {0.15, 0.04} to {0.85, 0.12} covers
  // 70% of the parent's width and 8% of its height.
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
  return object;
}

Engine::Text* Label(Engine::GameObject* parent, const std::string& text, int size) {
  Engine::GameObject* object = Area("Label", parent, {0, 0}, {1, 1});
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetColor(Engine::Color::white());
  // Labels lie over buttons; taking no raycasts lets the press reach the button below.
  label->SetRaycastTarget(false);
  return label;
}

Engine::Button* ButtonOn(Engine::GameObject* object, Engine::Color color) {
  object->AddComponent<Engine::Image>()->SetColor(color);
  return object->AddComponent<Engine::Button>();
}

// A countdown: the filling ring and its seconds, and the button that replaces the seconds when they
// run out.
template <class Counter>
Engine::GameObject* Countdown(const std::string& name, const std::string& buttonText) {
  Engine::GameObject* root = Area(name, nullptr, {0.82f, 0.92f}, {0.97f, 0.98f});
  // Counter must offer the three public slots filled at the end, as the classes derived from
  // BaseTimerCount do.
  auto* counter = root->AddComponent<Counter>();
  Engine::GameObject* sprite = Area("TimerSprite", root, {0, 0}, {1, 1});
  auto* ring = sprite->AddComponent<Engine::Image>();
  ring->SetType(Engine::Image::Type::Filled);
  ring->SetColor({1, 1, 1, 0.5f});
  ring->SetRaycastTarget(false);
  Engine::GameObject* text = Area("TimerText", root, {0, 0}, {1, 1});
  auto* seconds = text->AddComponent<Engine::Text>();
  seconds->SetFontSize(40);
  seconds->SetAlignment(Engine::TextAnchor::MiddleCenter);
  seconds->SetColor(Engine::Color::white());
  seconds->SetRaycastTarget(false);
  Engine::GameObject* button = Area("Button", root, {0, 0}, {1, 1});
  ButtonOn(button, {0, 0, 0, 0.6f});
  Label(button, buttonText, 40);
  // Hidden from the start, which also keeps pressable() false until Update shows it.
  button->SetActive(false);
  // The slots have to be filled before SetUp runs, since it finds the text, image and button
  // through them.
  counter->m_timerSprite = sprite;
  counter->m_timerText = text;
  counter->m_button = button;
  return root;
}

}  // namespace

// Each entry ties a name to a factory that builds a new object tree per call. The component type
// named in Register is one that the factory puts on the root.
void RegisterTemplates() {
  Engine::Templates::Register<Engine::Button>(CTA_TEMPLATE, [] {
    Engine::GameObject* root = Area(CTA_TEMPLATE, nullptr, {0.15f, 0.04f}, {0.85f, 0.12f});
    ButtonOn(root, {0.1f, 0.7f, 0.2f, 1});
    Label(root, "Install", 56);
    return root;
  });
  Engine::Templates::Register<SkipCounterController>(SKIP_BUTTON_TEMPLATE, [] {
    return Countdown<SkipCounterController>(SKIP_BUTTON_TEMPLATE, "Skip");
  });
  Engine::Templates::Register<CloseCounterController>(CLOSE_BUTTON_TEMPLATE, [] {
    return Countdown<CloseCounterController>(CLOSE_BUTTON_TEMPLATE, "X");
  });
  Engine::Templates::Register<AdAudioController>(AUDIO_BUTTON_TEMPLATE, [] {
    Engine::GameObject* root = Area(AUDIO_BUTTON_TEMPLATE, nullptr, {0.03f, 0.92f}, {0.15f, 0.98f});
    auto* audio = root->AddComponent<AdAudioController>();
    ButtonOn(root, {0, 0, 0, 0.6f})->onClick.AddListener({audio, &AdAudioController::ToggleAudio});
    Engine::GameObject* on = Area("AudioOn", root, {0, 0}, {1, 1});
    Label(on, "Sound on", 28);
    Engine::GameObject* off = Area("AudioOff", root, {0, 0}, {1, 1});
    Label(off, "Sound off", 28);
    // Matches the initial m_isAudioEnabled of true; otherwise both labels would show until the
    // first press.
    off->SetActive(false);
    audio->m_AudioOnGB = on;
    audio->m_AudioOffGB = off;
    return root;
  });
  Engine::Templates::Register<InfoButtonController>(INFO_BUTTON_TEMPLATE, [] {
    Engine::GameObject* root = Area(INFO_BUTTON_TEMPLATE, nullptr, {0.03f, 0.13f}, {0.11f, 0.18f});
    auto* info = root->AddComponent<InfoButtonController>();
    ButtonOn(root, {0, 0, 0, 0.6f})->onClick.AddListener({info, &InfoButtonController::OpenPolicy});
    Label(root, "i", 40);
    // The panel opens beside the button, over the stage.
    Engine::GameObject* panel = Area("PolicyPanel", root, {1.2f, 0}, {6.0f, 1});
    // The panel's anchors are shares of the button: it begins 0.2 button widths past the right
    // edge, is 4.8 widths wide and has the button's height.
    panel->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.8f});
    Engine::GameObject* link = Area("PolicyLink", panel, {0, 0}, {1, 1});
    // Zero alpha leaves the link's image invisible, so only the panel and the label are seen.
    auto* linkButton = ButtonOn(link, {0, 0, 0, 0});
    Label(link, "Privacy policy", 32);
    // Agrees with m_policyIsEnabled starting as false, so the first press opens the panel.
    panel->SetActive(false);
    info->m_policyObject = panel;
    // No listener is attached to the link here; GetPolicyClickButton hands the button out for
    // that.
    info->m_policyClickButton = linkButton;
    return root;
  });
}

}  // namespace ZQXPromo::UI
