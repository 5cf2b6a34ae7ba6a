#pragma once
// One mixer group's player: a source on its own persistent object, the end-of-clip action of the
// last play, and pause and unpause fades. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/audio/AudioClipReference.h"
#include "engine/Audio.h"
#include "engine/Callback.h"
#include "engine/GameObject.h"

namespace ZQAudio {

class AudioChannel : public Engine::Component {
 public:
  using ClipRef = std::shared_ptr<AudioClipReference>;
  using Callback = Engine::Callback<>;

  // Adds the source and routes it to the group.
  void Init(std::shared_ptr<Engine::AudioMixerGroup> mixerGroup);

  // Dropped, callback and all, without a clip or while the source plays unless forced. The callback
  // held when the clip's length has passed in scaled time is called, once, also for a looping clip.
  void Play(ClipRef clipRef, uint64_t delay, bool force, bool looping, Callback callback, float pitch);
  // Layered over the current sound at clip volume × volume; the pitch then stays for later plays.
  void PlayOneShot(ClipRef clipRef, float volume, float pitch);
  // At once for a time of about 0, else a fade to silence (pause) or the base volume (unpause).
  void Pause(float time);
  void Unpause(float time);
  // Stops the sound; no end-of-clip action is called for it.
  void Stop();
  void SetLooping(bool looping);

  // The base volume the next play applies; the source's current volume is not changed.
  void SetVolume(float volume) { m_baseVolume = volume; }
  float GetVolume() const { return m_baseVolume; }
  bool GetChannelPaused() const { return m_channelPaused; }
  Engine::AudioSource* GetAudioSource() const { return m_audioSource.Get(); }
  const std::shared_ptr<Engine::AudioMixerGroup>& GetAudioMixerGroup() const { return m_audioMixerGroup; }

 private:
  Engine::Routine WaitForEnd(float seconds);
  Engine::Routine PauseFade(float target, float time);
  void StartPauseFade(float target, float time);

  float m_baseVolume = 1.0f;
  Engine::Ref<Engine::AudioSource> m_audioSource;
  Callback m_callback;
  std::shared_ptr<Engine::AudioMixerGroup> m_audioMixerGroup;
  bool m_channelPaused = false;
  Engine::RoutineHandle m_pauseFn;
  std::vector<Engine::RoutineHandle> m_endWaits;
};

}  // namespace ZQAudio
