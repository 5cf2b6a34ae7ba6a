/*
 * Static helpers for widgets offering a rewarded video: a sound effect chosen by pointer to
 * member, and a connectivity check that can raise a popup.
 */
#include "frontend/RewardVideoRequest.h"

#include <optional>

#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Application.h"
#include "gameplay/AudioChannels.h"

// The clip is a field of the sound list, read only at call time; without a registered audio entry
// or a list, nothing plays.
void RewardVideoRequest::PlayOneShot(ZQAudio::AudioSoundList::ClipRef ZQAudio::AudioSoundList::*clip) {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) return;
  ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->*clip, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
}

bool RewardVideoRequest::Offline() {
  return Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable;
}

bool RewardVideoRequest::ShowOfflinePopup() {
  if (!Offline()) return false;
  ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
  return true;
}
