/*
 * Enabling the button starts a count-down that ends in one of two ways: the animation's completion
 * calls the timer callback, or a press leads to the reward callback, through a video if one is
 * required. Both ways restore the default time first. StartAnimation needs the timer callback, so
 * SetAnimCallback has to be called before the enable that should start the count-down.
 */
#include "frontend/WatchVideoTimeSensitive.h"

#include <utility>

#include "ads/VideoResultPopups.h"
#include "core/audio/AudioSoundList.h"
#include "core/events/AdEvents.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "frontend/PopUpNoConnection.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/GameController.h"

namespace {

constexpr uint64_t TICKING_DELAY = 5;

void StopTicking() {
  if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) {
    ZQCore::Umbrella::Audio().Stop(AudioChannels::CHANNEL_TICKING);
  }
}

// The icons are optional: an empty reference is skipped.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void WatchVideoTimeSensitive::SetAdCallback(std::function<void()> finishedCallback, std::string adLocation) {
  m_finishedCallback = std::move(finishedCallback);
  m_adLocation = std::move(adLocation);
}

void WatchVideoTimeSensitive::SetAnimCallback(std::function<void()> timerButtonFinishedCallback) {
  m_timerButtonFinishedCallback = std::move(timerButtonFinishedCallback);
}

void WatchVideoTimeSensitive::Awake() {
  // The subscription lasts until OnDestroy, not just while the object is enabled.
  OldCore::Events::AdEvents::AdsAvailability.Add(this, &WatchVideoTimeSensitive::HandleAdAvaliable);
}

void WatchVideoTimeSensitive::OnDestroy() {
  BaseBehaviour::OnDestroy();
  OldCore::Events::AdEvents::AdsAvailability.Remove(this, &WatchVideoTimeSensitive::HandleAdAvaliable);
}

void WatchVideoTimeSensitive::OnEnable() {
  // Cleared before the icons are set, because the play icon's state is derived from it.
  m_requiresAdView = false;
  SetActive(m_videoIcon, false);
  SetActive(m_playIcon, !m_requiresAdView);
  StartAnimation();
}

void WatchVideoTimeSensitive::OnDisable() { StopTicking(); }

void WatchVideoTimeSensitive::HandleAdAvaliable(bool) {
  if (Engine::Button* button = m_button.Get()) button->SetInteractable(true);
}

void WatchVideoTimeSensitive::StartAnimation() {
  // Checked before anything starts, so neither animation nor sound runs when nobody waits for the
  // time to run out.
  if (!m_timerButtonFinishedCallback) return;
  ZQCore::UIAnimator* anim = m_anim.Get();
  if (anim) {
    // The closure holds a reference instead of a bare this, so an animation that ends after the
    // button is destroyed calls nothing.
    const Engine::Ref<WatchVideoTimeSensitive> self(this);
    anim->PlayAnimation(ANIM_TIMER, [self] {
      if (WatchVideoTimeSensitive* button = self.Get()) button->CountdownFinished();
    });
  }
  if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) {
    ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
    if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
      audio.PlaySFX(sounds->TICKING_LOOP, TICKING_DELAY, true, false, nullptr, AudioChannels::CHANNEL_SFX, 1.0f);
    }
  }
  if (anim) anim->SetAnimatorSpeed(1);
}

void WatchVideoTimeSensitive::CountdownFinished() {
  ResetTimeScale();
  StopTicking();
  RewardVideoRequest::PlayOneShot(&ZQAudio::AudioSoundList::TICKING_FINISHED);
  if (m_timerButtonFinishedCallback) m_timerButtonFinishedCallback();
}

void WatchVideoTimeSensitive::ResetTimeScale() { GameController::RestoreDefaultTime(); }

void WatchVideoTimeSensitive::OnAddRewardPressed() {
  ResetTimeScale();
  StopTicking();
  RewardVideoRequest::PlayOneShot(&ZQAudio::AudioSoundList::BUTTON_POSITIVE);
  if (ZQCore::UIAnimator* anim = m_anim.Get()) anim->StopAnimator();
  // Without a reward callback the press ends here, and the count-down is not started again.
  if (!m_finishedCallback) return;
  if (!m_requiresAdView) {
    m_finishedCallback();
  } else if (!RewardVideoRequest::Offline()) {
    // This starts the request; the reward itself waits for the result in OnVideoEnded.
    m_video.Show(*this, m_adLocation, &WatchVideoTimeSensitive::OnVideoEnded);
  } else {
    if (Engine::Button* button = m_button.Get()) button->SetInteractable(true);
    ZQCore::PopUpBase::ShowPopup<PopUpNoConnection>(PopUpNoConnection::TEMPLATE_PATH, nullptr);
  }
  StartAnimation();
}

void WatchVideoTimeSensitive::OnVideoEnded(ZQAds::Ads::VideoResult result) {
  ZQCore::UIAnimator* anim = m_anim.Get();
  // The animator is enabled again whatever the result, while the reward needs a result for which
  // Show answers true.
  if (Engine::Animator* animator = anim ? anim->GetAnimator() : nullptr) animator->SetEnabled(true);
  if (ZQAds::Ads::VideoResultPopups::Show(result) && m_finishedCallback) m_finishedCallback();
}
