/*
 * Builds a mission card from a template, fills it from a quest and reports its stages through
 * events. CreateMissionWidget instantiates the registered prefab and passes the quest to
 * Initialise, which picks the animation and, unless the card is hidden at once, calls
 * ShowProgress. The end of the completion animation, or a disable or destroy while it plays, leads
 * to CompleteFinished, where two flags hold it to one event. Animation and ad callbacks keep a Ref
 * instead of a raw pointer, because the card may be gone when they run.
 */
#include "frontend/MissionWidget.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/VideoResult.h"
#include "core/audio/AudioSoundList.h"
#include "core/events/OldUIEvents.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/MissionEvents.h"
#include "gameplay/AudioChannels.h"

// The created event goes out last, after the card is filled. It is also sent for a card that
// Initialise has hidden or left blank for want of a quest, so a listener must not assume a visible
// one.
MissionWidget* MissionWidget::CreateMissionWidget(std::shared_ptr<Quests::Quest> quest, Engine::Transform* parent,
                                                  bool onlyShowCompleted) {
  Engine::GameObject* instance = Engine::Templates::Instantiate(MISSION_WIDGET_PREFAB, parent);
  MissionWidget* widget = instance ? instance->GetComponent<MissionWidget>() : nullptr;
  if (!widget) return nullptr;
  widget->Initialise(std::move(quest), onlyShowCompleted);
  OldCore::UIEvents::SendMissionWidgetCreatedEvent();
  return widget;
}

// The branches exclude each other: a completed quest plays Complete even if it is still new, an
// unfinished one is hidden when onlyShowCompleted is set, and otherwise a new one gets the intro.
// The rewarded event carries the amount of the first reward, or 0 when there are none.
void MissionWidget::Initialise(std::shared_ptr<Quests::Quest> quest, bool onlyShowCompleted) {
  m_quest = std::move(quest);
  if (!m_quest) return;
  if (Engine::Text* desc = m_descText.Get()) desc->SetText(m_quest->Name());
  const std::vector<Quests::Reward> rewards = m_quest->Rewards();
  const int reward = rewards.empty() ? 0 : rewards.front().m_ammount;

  ZQCore::UIAnimator* animator = m_uiAnimator.Get();
  if (m_quest->IsCompleted()) {
    m_completeFinished = false;
    Engine::Ref<MissionWidget> self = this;
    m_playingComplete = animator && animator->PlayAnimation(ANIM_COMPLETE, [self] {
                          if (MissionWidget* widget = self.Get()) widget->CompleteFinished();
                        });
    MissionEvents::SendMissionRewardedEventEvent(reward);
  } else if (onlyShowCompleted) {
    // Returning here leaves IsNew set, so the quest can still get its intro on a card that shows
    // it.
    gameObject()->SetActive(false);
    return;
  } else if (m_quest->IsNew && animator) {
    animator->PlayAnimation(ANIM_INTRO);
  }
  m_quest->IsNew = false;

  ShowProgress();
  if (Engine::Text* text = m_rewardText.Get()) text->SetText(rewards.empty() ? std::string() : std::to_string(reward));
}

void MissionWidget::ShowProgress() {
  const Quests::SubQuest* sub = m_quest->GetSubQuest(0);
  const auto* objective = sub ? sub->GetFirstObjectiveOfType<Quests::ObjectiveTargetValue>() : nullptr;
  Engine::Text* progress = m_progressText.Get();
  Engine::Image* fill = m_fill.Get();
  if (!objective || !objective->m_accumulates) {
    if (progress) {
      progress->SetText("");
      progress->gameObject()->SetActive(false);
    }
    if (fill) fill->gameObject()->SetActive(false);
    return;
  }
  const int accumulated = objective->m_accumulatedValue;
  const int target = objective->m_targetValue;
  if (progress) {
    // The upper bound is raised to at least 0 because std::clamp needs its bounds in order. With a
    // target of 5, an accumulated 7 shows as 5/5 when clamped and 7/5 when not; a target of -1
    // gives the bounds 0 and 0.
    const int shown = m_clampValues ? std::clamp(accumulated, 0, std::max(target, 0)) : accumulated;
    progress->SetText(std::to_string(shown) + "/" + std::to_string(target));
  } else if (Engine::Text* desc = m_descText.Get()) {
    // Without a progress label the count is appended to the description, unclamped. This counts on
    // Initialise having just set the text, since another call on its own would append a second
    // count.
    desc->SetText(desc->text() + " (" + std::to_string(accumulated) + "/" + std::to_string(target) + ")");
  }
  if (fill) {
    fill->gameObject()->SetActive(true);
    // No target has nothing to fill.
    fill->SetFillAmount(target == 0 ? 0.0f : static_cast<float>(accumulated) / static_cast<float>(target));
  }
}

// The flags change before the event is sent, so a listener that disables or destroys the card does
// not lead back here to send it twice.
void MissionWidget::CompleteFinished() {
  if (m_completeFinished) return;
  m_completeFinished = true;
  m_playingComplete = false;
  MissionEvents::SendMissionCompleteAnimationDoneEvent();
}

void MissionWidget::OnDisable() {
  // Cut short, the completion still leads to its one swap.
  if (m_playingComplete) CompleteFinished();
}

void MissionWidget::OnDestroy() {
  if (m_playingComplete) CompleteFinished();
  BaseBehaviour::OnDestroy();
}

void MissionWidget::Outro(std::function<void()> onOutroDone) {
  ZQCore::UIAnimator* animator = m_uiAnimator.Get();
  if (!animator || !animator->gameObject()->activeInHierarchy()) return;
  // Cleared so that destroying the card after the outro is not taken for a completion cut short,
  // which would send the done event from OnDisable or OnDestroy.
  m_playingComplete = false;
  Engine::Ref<MissionWidget> self = this;
  // The callback runs first, even if the card is already gone. The Ref is read after it because
  // the callback may itself have destroyed the card. Both are captured by copy, as the lambda
  // outlives this call.
  auto done = [self, onOutroDone] {
    if (onOutroDone) onOutroDone();
    if (MissionWidget* widget = self.Get()) Engine::Object::Destroy(widget->gameObject());
  };
  // A refused outro would leave the card for good: go at once.
  if (!animator->PlayAnimation(ANIM_OUTRO, done)) done();
}

void MissionWidget::PressedSwapButton() {
  ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->AUDIO_SFX_CONFIRM, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
  Engine::Ref<MissionWidget> self = this;
  // Any result but Finished asks for no swap, and neither does a video that finishes after the
  // card was destroyed.
  ZQCore::Umbrella::Ads().ShowRewardAd(REWARD_FOR_SWAP_MISSION, [self](ZQAds::Ads::VideoResult result) {
    if (result == ZQAds::Ads::VideoResult::Finished && self.Get()) MissionEvents::SendSwapMissionRequestEvent();
  });
}

// ---- template ----

namespace {

constexpr float INTRO_SECONDS = 0.3f;
constexpr float OUTRO_SECONDS = 0.3f;
constexpr float COMPLETE_SECONDS = 1.0f;

Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                          Engine::Vector2 size) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  Engine::RectTransform* rect = child->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return child;
}

Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position, int size) {
  auto* text = Child(parent, name, position, {560, 60})->AddComponent<Engine::Text>();
  text->SetFontSize(size);
  text->SetRaycastTarget(false);
  return text;
}

Engine::GameObject* BuildMissionWidget() {
  using Engine::AnimatedProperty;
  using Engine::AnimationCurve;
  Engine::GameObject* root = Engine::GameObject::Create("MissionWidget");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 200});
  // The curves below find this object by its name, so the two must match. Scaling the child leaves
  // the root's own scale alone.
  Engine::GameObject* card = Child(root, "Card", {0, 0}, {600, 200});
  card->AddComponent<Engine::Image>()->SetColor({0.1f, 0.2f, 0.4f, 0.9f});

  auto* animator = root->AddComponent<Engine::Animator>();
  // Unscaled time keeps the card's animations running while the time scale is 0.
  animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  animator->AddState("Idle", 0.1f)
      .Curve("Card", AnimatedProperty::LocalScaleX, AnimationCurve::Constant(0, 0.1f, 1));
  animator->AddState(MissionWidget::ANIM_INTRO, INTRO_SECONDS)
      .Curve("Card", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 0, INTRO_SECONDS, 1));
  animator->AddState(MissionWidget::ANIM_OUTRO, OUTRO_SECONDS)
      .Curve("Card", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 1, OUTRO_SECONDS, 0));
  animator->AddState(MissionWidget::ANIM_COMPLETE, COMPLETE_SECONDS)
      .Curve("Card", AnimatedProperty::LocalScaleY, AnimationCurve::EaseInOut(0, 1.2f, COMPLETE_SECONDS, 1));
  animator->SetEntryState("Idle");
  auto* uiAnimator = root->AddComponent<ZQCore::UIAnimator>();
  for (const char* state : {MissionWidget::ANIM_INTRO, MissionWidget::ANIM_OUTRO, MissionWidget::ANIM_COMPLETE}) {
    uiAnimator->AddState(state);
  }

  auto* widget = root->AddComponent<MissionWidget>();
  widget->m_uiAnimator = uiAnimator;
  widget->m_descText = Label(card, "Description", {0, 60}, 36);
  widget->m_progressText = Label(card, "Progress", {0, 0}, 30);
  widget->m_rewardText = Label(card, "Reward", {200, -60}, 30);
  Engine::GameObject* bar = Child(card, "Bar", {-60, -60}, {360, 30});
  bar->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
  auto* fill = Child(bar, "Fill", {0, 0}, {360, 30})->AddComponent<Engine::Image>();
  fill->SetColor({0.9f, 0.7f, 0.1f, 1});
  fill->SetType(Engine::Image::Type::Filled);
  widget->m_fill = fill;
  widget->m_clampValues = true;
  Engine::GameObject* swap = Child(card, "SwapButton", {240, 60}, {100, 60});
  swap->AddComponent<Engine::Image>();
  swap->AddComponent<Engine::Button>()->onClick.AddListener({widget, &MissionWidget::PressedSwapButton});
  return root;
}

}  // namespace

void MissionWidget::RegisterTemplate() { Engine::Templates::Register<MissionWidget>(MISSION_WIDGET_PREFAB, &BuildMissionWidget); }
