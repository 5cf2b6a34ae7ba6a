#include "core/ui/UIAnimator.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace ZQCore {

namespace {
// Applies the first frame of the default state before anything is drawn.
constexpr float FIRST_FRAME_HACK_SECONDS = 0.02f;
}  // namespace

int32_t UIAnimator::UIAnimState::AnimationNameHash() {
  if (animationNameHash == -1 || m_hashedName != animationName) {
    animationNameHash = Engine::Animator::StringToHash(animationName);
    m_hashedName = animationName;
  }
  return animationNameHash;
}

bool UIAnimator::PlayAnimation(const std::string& animationName, std::function<void()> onFinished, float startTime,
                               bool checkIsPlayingFirst, float crossFade, int layer) {
  Engine::Animator* animator = m_animator.Get();
  if (!animator || !animator->enabled()) return false;
  if (checkIsPlayingFirst && animator->GetCurrentAnimatorStateInfo(layer).IsName(animationName)) return false;
  if (!gameObject()->activeSelf() || !gameObject()->activeInHierarchy()) return false;
  auto listed = std::find_if(m_animStates.begin(), m_animStates.end(),
                             [&](const UIAnimState& state) { return state.animationName == animationName; });
  if (listed == m_animStates.end()) return false;

  m_incomingUIAnimState = static_cast<size_t>(listed - m_animStates.begin());
  m_animFinishedCallback = std::move(onFinished);
  m_startPosition = transform()->localPosition();
  m_isOverrideFirstPosition = listed->overrideFirstPosition;
  m_isRelativePosition = listed->isPositionRelative;
  m_layer = layer;
  if (crossFade > 0) {
    animator->CrossFade(animationName, crossFade, layer);
  } else {
    animator->Play(animationName, layer, startTime);
  }
  m_currentClipTime = 0;
  m_animStarted = false;
  return true;
}

bool UIAnimator::HasAnimationStateWithName(std::string_view stateName) const {
  return std::any_of(m_animStates.begin(), m_animStates.end(),
                     [&](const UIAnimState& state) { return state.animationName == stateName; });
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationName(std::string_view name) {
  for (UIAnimState& state : m_animStates)
    if (state.animationName == name) return &state;
  return nullptr;
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationNameHash(int32_t hash) {
  for (UIAnimState& state : m_animStates)
    if (state.AnimationNameHash() == hash) return &state;
  return nullptr;
}

std::string UIAnimator::GetCurrentAnim() const {
  return m_activeUIAnimState ? m_animStates[*m_activeUIAnimState].animationName : std::string();
}

void UIAnimator::AddState(const std::string& name) {
  if (!HasAnimationStateWithName(name)) m_animStates.emplace_back(name);
}

void UIAnimator::ChangeAnimaState(size_t index, const std::string& animationName) {
  if (index >= m_animStates.size()) {
    Engine::Log::Warning("UIAnimator.ChangeAnimaState: no state at index " + std::to_string(index) + " on '" +
                         name() + "'");
    return;
  }
  m_animStates[index].animationName = animationName;
  m_animStates[index].ResetHash();
}

void UIAnimator::SetAnimatorSpeed(float speed) {
  if (Engine::Animator* animator = m_animator.Get()) animator->SetSpeed(speed);
}

void UIAnimator::StopAnimator() {
  if (Engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

void UIAnimator::AnimationFinished() {
  if (!m_animFinishedCallback) return;
  std::function<void()> callback = std::exchange(m_animFinishedCallback, nullptr);
  callback();
}

void UIAnimator::Awake() {
  if (!m_animator) m_animator = GetComponent<Engine::Animator>();
}

void UIAnimator::Start() {
  if (!m_useFirstFrameHack) return;
  if (Engine::Animator* animator = m_animator.Get()) animator->Update(FIRST_FRAME_HACK_SECONDS);
}

void UIAnimator::OnEnable() {
  Engine::Animator* animator = m_animator.Get();
  if (!animator) return;
  animator->SetEnabled(m_turnOnAnimatorOnEnable);
  if (m_activeUIAnimState && m_continueAnimationOnEnable) {
    // Waited for like a new play, so the controller's entry state, current until the replay takes
    // effect, is not taken for the end of the tracked one.
    m_incomingUIAnimState = m_activeUIAnimState;
    animator->Play(m_animStates[*m_activeUIAnimState].AnimationNameHash(), m_layer, m_currentClipTime);
  }
}

void UIAnimator::OnDisable() {
  if (Engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

std::optional<int32_t> UIAnimator::TrackedHash() {
  if (!m_activeUIAnimState) return std::nullopt;
  return m_animStates[*m_activeUIAnimState].AnimationNameHash();
}

void UIAnimator::Track(size_t index) {
  m_activeUIAnimState = index;
  m_isOverrideFirstPosition = m_animStates[index].overrideFirstPosition;
  m_isRelativePosition = m_animStates[index].isPositionRelative;
  m_activeAnimHasFinished = false;
  m_animStarted = true;
}

void UIAnimator::Update() {
  Engine::Animator* animator = m_animator.Get();
  if (!animator) return;
  const Engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(m_layer);
  m_currentClipTime = current.normalizedTime;

  if (m_incomingUIAnimState) {
    if (current.hash == m_animStates[*m_incomingUIAnimState].AnimationNameHash()) {
      Track(*std::exchange(m_incomingUIAnimState, std::nullopt));
    }
    return;
  }

  if (!m_activeAnimHasFinished) {
    const std::optional<int32_t> tracked = TrackedHash();
    if (current.length == 0 || current.normalizedTime >= 1.0f || !tracked || current.hash != *tracked) {
      m_activeAnimHasFinished = true;
      AnimationFinished();
    }
  }

  const std::optional<int32_t> tracked = TrackedHash();
  if (!tracked || current.hash != *tracked) {
    for (size_t i = 0; i < m_animStates.size(); ++i) {
      if (m_animStates[i].AnimationNameHash() != current.hash) continue;
      Track(i);
      break;
    }
  }
}

void UIAnimator::LateUpdate() {
  // Only over a pose the controller applied this frame; otherwise the offset would add up.
  Engine::Animator* animator = m_animator.Get();
  if (!animator || !animator->isActiveAndEnabled()) return;
  Engine::Transform* own = transform();
  if (m_isRelativePosition) {
    own->SetLocalPosition(own->localPosition() + m_startPosition);
  } else if (m_isOverrideFirstPosition) {
    const float t = m_animStarted ? std::clamp(m_currentClipTime, 0.0f, 1.0f) : 0.0f;
    const Engine::Vector3 animated = own->localPosition();
    own->SetLocalPosition(m_startPosition + (animated - m_startPosition) * t);
  }
}

}  // namespace ZQCore
