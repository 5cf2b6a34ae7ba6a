#include "core/audio/AudioManager.h"

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQAudio {

using ZQCore::SaveData::BucketAudio;

void AudioManager::Initialise(IDelegate* del) {
  m_delegate = del;
  if (!m_delegate) return;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_musicEnabled = core.GetBool(BucketAudio::MUSIC_ENABLED, true);
  m_sfxEnabled = core.GetBool(BucketAudio::SFX_ENABLED, true);
}

void AudioManager::Play(ClipRef, int, uint64_t, bool, bool, std::function<void()>, float) {}
void AudioManager::PlayOneShot(ClipRef, int, float, float) {}
void AudioManager::Stop(int) {}
AudioChannel* AudioManager::GetChannel(int) { return nullptr; }
void AudioManager::SetChannelVolumeInTime(int, float, float) {}

::ZQAudio::AudioSoundList* AudioManager::AudioSoundList() const {
  return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

void AudioManager::SetMusicEnabled(bool enabled) {
  m_musicEnabled = enabled;
  SaveSwitches();
}

void AudioManager::SetSFXEnabled(bool enabled) {
  m_sfxEnabled = enabled;
  SaveSwitches();
}

void AudioManager::SaveSwitches() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetBool(BucketAudio::MUSIC_ENABLED, m_musicEnabled);
  core.SetBool(BucketAudio::SFX_ENABLED, m_sfxEnabled);
}

}  // namespace ZQAudio
