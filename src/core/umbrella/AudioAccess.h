#pragma once
// The facade's audio entry.
#include <cstdint>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/umbrella/MissingManager.h"

namespace ZQCore {

class AudioAccess {
 public:
  using AudioManager = ZQAudio::AudioManager;
  using ClipRef = AudioManager::ClipRef;
  using Callback = AudioManager::Callback;

  // The manager takes the channel second.
  void PlaySFX(ClipRef clipRef, uint64_t delay, bool force, bool looping, Callback callback,
               int channel, float pitch) {
    Play("AudioAccess.PlaySFX", std::move(clipRef), delay, force, looping, std::move(callback), channel,
         pitch);
  }
  void PlayMusic(ClipRef clipRef, uint64_t delay, bool force, bool looping, Callback callback,
                 int channel, float pitch) {
    Play("AudioAccess.PlayMusic", std::move(clipRef), delay, force, looping, std::move(callback), channel,
         pitch);
  }
  // The manager takes the channel before the volume.
  void PlayOneShotSFX(ClipRef clip, float volume, int channel, float pitch) {
    Detail::ForwardPresent(m_audioManager, "AudioAccess.PlayOneShotSFX", [&](AudioManager& audio) {
      audio.PlayOneShot(std::move(clip), channel, volume, pitch);
    });
  }
  void SetChannelVolume(int channel, float volume) {
    Detail::ForwardPresent(m_audioManager, "AudioAccess.SetChannelVolume",
                           [&](AudioManager& audio) { audio.SetChannelVolumeInTime(channel, volume, 0); });
  }
  void SetChannelVolumeInTime(int channel, float volume, float time) {
    Detail::ForwardPresent(m_audioManager, "AudioAccess.SetChannelVolumeInTime",
                           [&](AudioManager& audio) { audio.SetChannelVolumeInTime(channel, volume, time); });
  }
  void Stop(int channel) {
    Detail::ForwardPresent(m_audioManager, "AudioAccess.Stop",
                           [&](AudioManager& audio) { audio.Stop(channel); });
  }
  ZQAudio::AudioChannel* GetChannel(int channel) {
    return Detail::ForwardPresent(m_audioManager, "AudioAccess.GetChannel",
                                  [&](AudioManager& audio) { return audio.GetChannel(channel); });
  }
  ZQAudio::AudioSoundList* AudioSoundList() {
    return Detail::ForwardPresent(m_audioManager, "AudioAccess.AudioSoundList",
                                  [](AudioManager& audio) { return audio.AudioSoundList(); });
  }
  bool SFXEnabled() {
    return Detail::ForwardPresent(m_audioManager, "AudioAccess.SFXEnabled",
                                  [](AudioManager& audio) { return audio.SFXEnabled(); });
  }
  void SetSFXEnabled(bool enabled) {
    Detail::ForwardPresent(m_audioManager, "AudioAccess.SetSFXEnabled",
                           [enabled](AudioManager& audio) { audio.SetSFXEnabled(enabled); });
  }
  bool MusicEnabled() {
    return Detail::ForwardPresent(m_audioManager, "AudioAccess.MusicEnabled",
                                  [](AudioManager& audio) { return audio.MusicEnabled(); });
  }
  void SetMusicEnabled(bool enabled) {
    Detail::ForwardPresent(m_audioManager, "AudioAccess.SetMusicEnabled",
                           [enabled](AudioManager& audio) { audio.SetMusicEnabled(enabled); });
  }

 private:
  friend class Umbrella;

  void Play(const char* operation, ClipRef clipRef, uint64_t delay, bool force, bool looping,
            Callback callback, int channel, float pitch) {
    Detail::ForwardPresent(m_audioManager, operation, [&](AudioManager& audio) {
      audio.Play(std::move(clipRef), channel, delay, force, looping, std::move(callback), pitch);
    });
  }

  AudioManager* m_audioManager = nullptr;
};

}  // namespace ZQCore
