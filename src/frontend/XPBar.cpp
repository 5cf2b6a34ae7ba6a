/*
 * Runs an experience bar that climbs frame by frame towards a target and halts for a level-up.
 * HandleXPUpdated sets target and step, Update moves the bar and asks the manager about a
 * level-up, and LevelUpEvent halts the climb and schedules the reward screen. ResetBar then
 * carries any surplus into the next level, and the reward screen's return lets the climb go on.
 * m_barValue is the clamped value shown, m_floatTempBarValue the running one behind it and
 * m_barMax the level's requirement. SwervixXPBar builds such a bar in code and shows value and
 * requirement as separate texts.
 */
#include "frontend/XPBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/events/OldUIEvents.h"
#include "core/events/XPSystemEvents.h"
#include "core/localisation/TextFormat.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Time.h"
#include "frontend/ScreenManager.h"
#include "frontend/XPManager.h"
#include "frontend/XPRewardScreen.h"
#include "settings/SwervixSettingsRecords.h"

namespace OldCore::XP {

using Core::Events::XPSystemEvents;

namespace {

XPManager* Manager() { return XPManager::Instance(); }

int Points() {
  XPManager* manager = Manager();
  return manager ? manager->GetXP() : 0;
}

// 0 without a manager; the code that divides by the requirement tests for 0 first.
int Needed() {
  XPManager* manager = Manager();
  return manager ? manager->GetNextLevelXPForLevel() : 0;
}

// The pointer carries no ownership, so callers read it within their own call and do not store it.
const SwervixServerObject::XPSystemSettings* Settings() {
  XPManager* manager = Manager();
  return manager ? manager->GetXPSettings().get() : nullptr;
}

// In effect a test for exactly 0: the relative term stays below the difference itself, so 0.001 is
// compared with 0.000000001 and fails. Beyond 0, just a few of the tiniest floats pass.
bool NearlyZero(float d) {
  return std::fabs(d) < std::max(1e-6f * std::fabs(d), 8 * std::numeric_limits<float>::denorm_min());
}

void Show(const Engine::Ref<Engine::Text>& text, const std::string& value) {
  if (Engine::Text* shown = text.Get()) shown->SetText(value);
}

Engine::GameObject* Child(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor, Engine::Vector2 size) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  auto* rect = child->AddComponent<Engine::RectTransform>();
  // Both anchors are the same point, so the size delta is the child's whole size and does not
  // stretch with the parent.
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  return child;
}

Engine::Text* TextChild(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor) {
  auto* text = Child(parent, name, anchor, {300, 90})->AddComponent<Engine::Text>();
  text->SetFontSize(60);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  return text;
}

constexpr float FILL_SECONDS = 1;
constexpr float GLOW_SECONDS = 0.5f;
constexpr float TOOLTIP_SECONDS = 0.25f;

}  // namespace

void XPBar::Awake() { SetValues(); }

void XPBar::Start() {
  // The handlers are added before the manager looks for a level-up since returning, so an event it
  // sends during that check reaches this bar.
  XPSystemEvents::XPUpdated.Add(this, &XPBar::HandleXPUpdated);
  XPSystemEvents::LevelUp.Add(this, &XPBar::LevelUpEvent);
  XPSystemEvents::DoubleXPLevelUp.Add(this, &XPBar::SetBarFlash);
  OldCore::UIEvents::XPRewardClosed.Add(this, &XPBar::XPRewardScreenClosed);
  if (XPManager* manager = Manager()) manager->CheckLevelUpSinceReturning();
}

void XPBar::OnEnable() {
  // Catches up on a level-up that came while the object was inactive, when LevelUpEvent could do
  // no more than note it.
  if (m_rewardScreenOwed) StartRewardScreenDelay();
}

void XPBar::OnDestroy() {
  Screen::OnDestroy();
  XPSystemEvents::XPUpdated.Remove(this, &XPBar::HandleXPUpdated);
  XPSystemEvents::LevelUp.Remove(this, &XPBar::LevelUpEvent);
  XPSystemEvents::DoubleXPLevelUp.Remove(this, &XPBar::SetBarFlash);
  OldCore::UIEvents::XPRewardClosed.Remove(this, &XPBar::XPRewardScreenClosed);
}

void XPBar::SetValues() {
  // Speed 0 keeps the fill animation from running by itself; PoseBar places it by hand.
  if (Engine::Animator* bar = m_barAnim.Get()) bar->SetSpeed(0);
  const int points = Points();
  if (Engine::Animator* bar = m_barAnim.Get()) bar->gameObject()->SetActive(points != 0);
  SetText(static_cast<float>(points));
  SetInitBar();
  m_barMax = Needed();
  // Points that already meet the requirement start the bar at 0: with 200 needed, 120 points give
  // 120, but 200 points give 0.
  m_barValue = m_floatTempBarValue = points < m_barMax ? static_cast<float>(points) : 0;
  // The source's own volume is kept, because Update overwrites it with 0 to mute and needs it
  // again to unmute.
  if (Engine::AudioSource* audio = m_audioSource.Get()) m_xpBarSFXVolume = audio->volume();
  if (Engine::ParticleSystem* balls = m_rewardBalls.Get()) balls->Stop();
}

void XPBar::SetInitBar() {
  XPManager* manager = Manager();
  Show(m_levelText, std::to_string(manager ? manager->GetLevel() : 0));
  const int needed = Needed();
  // No level table: the bar poses empty.
  PoseBar(needed != 0 ? static_cast<float>(Points()) / static_cast<float>(needed) : 0);
}

// Uses the fill animation as a scale, not as a movement: at speed 0, starting it at normalised
// time 0.25 leaves the bar a quarter full. A value that is not finite poses it empty.
void XPBar::PoseBar(float normalizedTime) {
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  if (Engine::Animator* bar = m_barAnim.Get()) bar->Play(ANIM_FILL, 0, normalizedTime);
}

void XPBar::SetText(float textValue) {
  Show(m_XPText, std::to_string(static_cast<int>(textValue)) + "/" + std::to_string(Needed()));
}

void XPBar::HandleXPUpdated(int xp) {
  if (Engine::Animator* bar = m_barAnim.Get()) bar->gameObject()->SetActive(true);
  m_target = static_cast<float>(xp);
  const float d = m_target - m_barValue;
  // With nothing to fill, Update takes its stopping branch and sends no finish, so it is sent from
  // here, without a level-up.
  if (NearlyZero(d)) XPSystemEvents::SendXPBarFinishedFilling(false);
  const SwervixServerObject::XPSystemSettings* settings = Settings();
  const float perFrame = settings ? settings->xpBarValueToGivePerFrame : 0;
  const float maxTime = settings ? settings->xpBarMaxWaitTime : 0;
  m_numPerFrame = perFrame;
  m_maxTime = maxTime;
  const float t = d * perFrame * Engine::Time::fixedDeltaTime();
  if (perFrame <= 0 || maxTime <= 0) {
    // Settings that would never finish (or divide by 0) fill in one frame.
    m_numPerFrame = std::max(d, 0.0f);
  } else if (t > m_maxTime) {
    // Raises the step for long fills. With a difference of 500, 1 per frame and a fixed step of
    // 0.02, t is 10; a maximum of 2 then gives 10 / 2 = 5 per frame, so the bar takes 100 updates
    // instead of 500.
    m_numPerFrame = t / m_maxTime;
  }
  m_floatTempBarValue = m_barValue;
  Engine::ParticleSystem* balls = m_rewardBalls.Get();
  // Particles that are already playing are left alone, so more experience during a fill restarts
  // neither the effect nor the sound tied to it.
  if (balls && !balls->isPlaying()) {
    balls->SetDuration(std::max(t, 0.0f));
    balls->Play();
    balls->gameObject()->SetActive(true);
    StartLoopingXPSound();
  }
}

void XPBar::Update() {
  if (m_target <= m_barValue) {
    StopLoopingXPSound();
  } else if (m_isAllowedToLerp && !m_hasLeveledUp) {
    m_floatTempBarValue += m_numPerFrame;
    // Clamped to the requirement: from 90 of 100, a step of 30 takes the running value to 120 but
    // shows 100. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    m_barValue = std::clamp(m_floatTempBarValue, 0.0f, static_cast<float>(std::max(m_barMax, 0)));
    PoseBar(m_barMax != 0 ? m_barValue / static_cast<float>(m_barMax) : 0);
    SetText(m_barValue);
    XPManager* manager = Manager();
    const bool levelledUp = manager && manager->CheckLevelUp(static_cast<int>(m_barValue));
    // Sent when the shown value reaches the target. With a target of 130 and a requirement of 100
    // the bar stops at 100 without it; ResetBar lowers the target to 30, and the finish follows
    // when the next level's bar gets there.
    if (m_target - m_barValue <= 0) XPSystemEvents::SendXPBarFinishedFilling(levelledUp);
  }
  if (Engine::AudioSource* audio = m_audioSource.Get()) {
    bool soundOn = false;
    if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) {
      ZQCore::AudioAccess& access = ZQCore::Umbrella::Audio();
      // Switching off either music or effects mutes the fill sound.
      soundOn = access.MusicEnabled() && access.SFXEnabled();
    }
    // Muting by volume keeps the loop running through a pause, so it is heard again as soon as
    // time moves on.
    audio->SetVolume(soundOn && Engine::Time::timeScale() != 0 ? m_xpBarSFXVolume : 0);
  }
}

void XPBar::StartLoopingXPSound() {
  if (Engine::AudioSource* audio = m_audioSource.Get()) {
    audio->SetLoop(true);
    audio->Play();
  }
}

void XPBar::StopLoopingXPSound() {
  if (Engine::AudioSource* audio = m_audioSource.Get(); audio && audio->isPlaying()) audio->Stop();
}

void XPBar::LevelUpEvent() {
  // Set before the delay starts, so Update adds nothing more while the reward screen is awaited.
  m_hasLeveledUp = true;
  if (gameObject()->activeInHierarchy()) {
    StartRewardScreenDelay();
  } else {
    m_rewardScreenOwed = true;
  }
}

void XPBar::StartRewardScreenDelay() {
  m_rewardScreenOwed = false;
  StartRoutine(ShowRewardScreenAfterDelay());
}

Engine::Routine XPBar::ShowRewardScreenAfterDelay() {
  co_await Engine::WaitSeconds(REWARD_SCREEN_DELAY);
  ShowLevelUpDisplay();
  // The reset happens once the reward screen has been pushed; ReturnToScreen later judges by the
  // reset values whether there is more to fill.
  ResetBar();
}

void XPBar::ShowLevelUpDisplay() {
  UI::ScreenManager* screens = UI::ScreenManager::Instance();
  UI::Screen* screen = screens ? screens->PushScreen(m_rewardScreen, false) : nullptr;
  auto* reward = screen ? screen->gameObject()->GetComponent<XPRewardScreen>() : nullptr;
  if (!reward) return;
  reward->SetBoxColour(XPRewardScreen::BoxColours::YELLOW);
  reward->Config(Engine::Callback<>(this, &XPBar::ReturnToScreen), nullptr, false, true);
}

void XPBar::ResetBar() {
  m_isAllowedToLerp = false;
  m_floatTempBarValue = 0;
  // Takes off the finished level's requirement, so a target of 130 with 100 needed leaves 30 for
  // the next level. This has to come before m_barMax is read anew below.
  m_target -= static_cast<float>(m_barMax);
  if (m_target < 0) {
    m_target = 0;
  } else {
    const SwervixServerObject::XPSystemSettings* settings = Settings();
    // Missing settings count as keeping the surplus.
    if (!settings || settings->giveRemainingXpAfterLevelUp) {
      if (XPManager* manager = Manager()) manager->LeftOverXP(static_cast<int>(m_target));
    } else {
      // The surplus is dropped, so nothing is left to fill and the climb can be allowed again at
      // once.
      m_target = 0;
      m_isAllowedToLerp = true;
    }
  }
  m_barMax = Needed();
  SetText(m_barValue);
  SetInitBar();
  m_barValue = 0;
}

void XPBar::ReturnToScreen() {
  m_hasLeveledUp = false;
  XPManager* manager = Manager();
  if (manager && manager->HasUserHitLevelCap()) {
    // The manager's points are capped first and then read back, so text and pose show the capped
    // value.
    manager->SetXPToLevelCap();
    SetText(static_cast<float>(manager->GetXP()));
    SetInitBar();
  }
  // A surplus left by ResetBar resumes the climb with its sound; otherwise the particles are put
  // away.
  if (m_target > m_barValue) {
    m_isAllowedToLerp = true;
    StartLoopingXPSound();
  } else if (Engine::ParticleSystem* balls = m_rewardBalls.Get()) {
    balls->Stop();
    balls->gameObject()->SetActive(false);
  }
  if (m_popBackAfterDismiss || !m_barInterruptCallback) {
    if (UI::ScreenManager* screens = UI::ScreenManager::Instance()) screens->PopScreen();
  }
  if (m_barInterruptCallback) {
    // Copied and cleared before the call, because InterruptBar refuses while a callback is stored;
    // this way the callback may interrupt the bar again.
    const Engine::Callback<> callback = m_barInterruptCallback;
    m_barInterruptCallback = {};
    callback();
  }
}

void XPBar::XPRewardScreenClosed() {
  SetBarFlash(false);
  m_barValue = 0;
  SetText(0);
  // Opens the climb again together with m_hasLeveledUp below, since Update checks both. The target
  // is not touched, so a remainder of 30 still fills from 0.
  m_isAllowedToLerp = true;
  SetInitBar();
  m_hasLeveledUp = false;
}

void XPBar::SetBarFlash(bool flash) {
  if (Engine::Animator* glow = m_flashingBarAnim.Get()) glow->Play(flash ? ANIM_GLOW : ANIM_NOT_GLOW);
}

// Jumps to the target instead of climbing there. If the target earns a level, callBack is kept
// until ReturnToScreen; if not, it is called at once. A call made while another callback is stored
// or a level-up is being shown changes nothing, and its callBack is not called.
void XPBar::InterruptBar(Engine::Callback<> callBack, bool popBackAfterDismiss) {
  if (m_barInterruptCallback || m_hasLeveledUp) return;
  SetBarFlash(false);
  m_isAllowedToLerp = false;
  m_popBackAfterDismiss = popBackAfterDismiss;
  XPManager* manager = Manager();
  if (manager && manager->CheckLevelUp(static_cast<int>(m_target))) {
    m_barInterruptCallback = callBack;
  } else if (callBack) {
    callBack();
  }
  m_floatTempBarValue = std::clamp(m_target, 0.0f, static_cast<float>(std::max(m_barMax, 0)));
  PoseBar(m_barMax != 0 ? m_target / static_cast<float>(m_barMax) : 0);
  SetText(m_target);
  m_isAllowedToLerp = true;
}

void XPBar::UpdateToolTip() {
  // The experience still missing: 100 needed and 30.6 shown gives 70, as the shown value loses its
  // fraction first.
  const std::string remaining = std::to_string(m_barMax - static_cast<int>(m_barValue));
  std::string text = TOOLTIP_TEXT;
  if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Localisation))
    text = ZQCore::Umbrella::Localisation().GetLocalisedString(TOOLTIP_TEXT);
  Show(m_xpBarText, ZQLocalisation::Localisation::TextFormat::Format(text, remaining));
}

void XPBar::ShowToolTip(float duration) {
  UpdateToolTip();
  if (ZQCore::UIAnimator* tip = m_toolTipAnim.Get()) tip->PlayAnimation(ANIM_TOOLTIP_REVEAL);
  StartRoutine(HideToolTipAfter(duration));
}

// Schedules no hiding, unlike the overload with a duration.
void XPBar::ShowToolTip() {
  UpdateToolTip();
  if (ZQCore::UIAnimator* tip = m_toolTipAnim.Get()) tip->PlayAnimation(ANIM_TOOLTIP_REVEAL);
}

Engine::Routine XPBar::HideToolTipAfter(float duration) {
  co_await Engine::WaitSeconds(duration);
  if (ZQCore::UIAnimator* tip = m_toolTipAnim.Get()) tip->PlayAnimation(ANIM_TOOLTIP_HIDE);
}

SwervixXPBar* SwervixXPBar::Build(Engine::GameObject* parent) {
  // Under the start screen's level number, clear of it and of the carousel.
  Engine::GameObject* root = Child(parent, "SwervixXPBar", {0.5f, 0.72f}, {900, 120});
  // Wired before it wakes, also when built outside a template.
  root->SetActive(false);
  Engine::GameObject* backing = Child(root, "BarBacking", {0.5f, 0.5f}, {900, 60});
  backing->AddComponent<Engine::Image>()->SetColor({0.15f, 0.15f, 0.2f, 1});
  Engine::GameObject* fill = Child(root, "Fill", {0.5f, 0.5f}, {900, 60});
  fill->AddComponent<Engine::Image>()->SetColor({0.98f, 0.8f, 0.15f, 1});
  auto* fillAnim = fill->AddComponent<Engine::Animator>();
  // The width grows linearly with time, so the normalised time given to PoseBar equals the
  // horizontal scale: 0.25 draws a quarter of the bar.
  fillAnim->AddState(ANIM_FILL, FILL_SECONDS)
      .Curve("", Engine::AnimatedProperty::LocalScaleX, Engine::AnimationCurve::Linear(0, 0, FILL_SECONDS, 1));
  Engine::GameObject* glow = Child(root, "Glow", {0.5f, 0.5f}, {920, 80});
  auto* glowAnim = glow->AddComponent<Engine::Animator>();
  glowAnim->AddState(ANIM_NOT_GLOW, GLOW_SECONDS);
  glowAnim->AddState(ANIM_GLOW, GLOW_SECONDS, true);
  glowAnim->SetEntryState(ANIM_NOT_GLOW);
  Engine::GameObject* balls = Child(root, "RewardBalls", {1, 0.5f}, {100, 100});
  auto* particles = balls->AddComponent<Engine::ParticleSystem>();
  particles->SetPlayOnAwake(false);
  // Stays inactive until HandleXPUpdated plays the particles and switches the object on.
  balls->SetActive(false);
  auto* audio = root->AddComponent<Engine::AudioSource>();
  audio->SetClip(Engine::AudioClip::Create("XPBarFill", 1.0f));
  audio->SetLoop(true);
  Engine::GameObject* tooltip = Child(root, "ToolTip", {0.5f, -0.6f}, {700, 100});
  auto* tooltipAnim = tooltip->AddComponent<Engine::Animator>();
  tooltipAnim->AddState(ANIM_TOOLTIP_REVEAL, TOOLTIP_SECONDS);
  tooltipAnim->AddState(ANIM_TOOLTIP_HIDE, TOOLTIP_SECONDS);
  auto* tooltipUI = tooltip->AddComponent<ZQCore::UIAnimator>();
  // The same state names as on the animator beside it, so a name given to PlayAnimation exists in
  // both.
  tooltipUI->AddState(ANIM_TOOLTIP_REVEAL);
  tooltipUI->AddState(ANIM_TOOLTIP_HIDE);

  auto* bar = root->AddComponent<SwervixXPBar>();
  bar->m_levelText = TextChild(root, "LevelText", {0, 0.5f});
  bar->m_XPText = TextChild(root, "XPText", {0.4f, 0.5f});
  bar->m_maxLevelVal = TextChild(root, "MaxLevelVal", {0.6f, 0.5f});
  bar->m_xpBarText = TextChild(tooltip, "ToolTipText", {0.5f, 0.5f});
  bar->m_barBacking = backing;
  bar->m_barAnim = fillAnim;
  bar->m_flashingBarAnim = glowAnim;
  bar->m_rewardBalls = particles;
  bar->m_audioSource = audio;
  bar->m_toolTipAnim = tooltipUI;
  bar->m_rewardScreen = XPRewardScreen::TEMPLATE_PATH;
  // Activation lets Awake run, and its SetValues uses the animator, texts and audio source
  // assigned above, so further references belong before this line.
  root->SetActive(true);
  return bar;
}

void SwervixXPBar::Awake() {
  // XPBar::Start adds the base class's handler for the same event, so two handlers answer it: that
  // one restarts the bar at 0, this one refreshes the backing.
  OldCore::UIEvents::XPRewardClosed.Add(this, &SwervixXPBar::HandleRewardScreenClosed);
  // Its own values at creation: without them the requirement stays 0 and the fill cannot pose.
  SetValues();
}

void SwervixXPBar::OnDestroy() {
  XPBar::OnDestroy();
  OldCore::UIEvents::XPRewardClosed.Remove(this, &SwervixXPBar::HandleRewardScreenClosed);
}

void SwervixXPBar::SetValues() {
  XPBar::SetValues();
  // The base class hides the fill at 0 points; here it stays active, posed empty, and the backing
  // is hidden instead.
  if (Engine::Animator* bar = m_barAnim.Get()) bar->gameObject()->SetActive(true);
  SetBackingBar();
}

// Splits the base class's "30/100" into 30 and 100. The backing is refreshed as well, because the
// points may have left 0 since the last text.
void SwervixXPBar::SetText(float textValue) {
  Show(m_XPText, std::to_string(static_cast<int>(textValue)));
  Show(m_maxLevelVal, std::to_string(Needed()));
  SetBackingBar();
}

void SwervixXPBar::HandleRewardScreenClosed() { SetBackingBar(); }

void SwervixXPBar::SetBackingBar() {
  if (Engine::GameObject* backing = m_barBacking.Get()) backing->SetActive(Points() != 0);
}

}  // namespace OldCore::XP
