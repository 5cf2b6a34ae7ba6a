/*
 * Drives one audio source and the routines that follow it in time. Play stores the end callback
 * and starts a wait as long as the clip, while Stop cancels the waits and clears the callback.
 * Timed pauses and unpauses share one fade routine, and the base volume both scales a played clip
 * and is the level an unpause fade returns to.
 */
#include "core/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Math.h"
#include "engine/Time.h"

namespace ZQAudio {

void AudioChannel::Init(std::shared_ptr<Engine::AudioMixerGroup> mixerGroup) {
  m_audioMixerGroup = std::move(mixerGroup);
  Engine::AudioSource* source = m_audioSource.Get();
  // A repeated Init finds the existing source and only reroutes it, so no second source is added.
  if (!source) {
    source = gameObject()->AddComponent<Engine::AudioSource>();
    m_audioSource = source;
  }
  source->SetOutputAudioMixerGroup(m_audioMixerGroup);
}

void AudioChannel::Play(ClipRef clipRef, uint64_t delay, bool force, bool looping, Callback callback, float pitch) {
  Engine::AudioSource* source = m_audioSource.Get();
  if (!clipRef || !clipRef->audioClip || !source) return;
  // Refusal comes before anything is changed, so the sounding clip keeps its volume, loop setting
  // and callback.
  if (source->isPlaying() && !force) return;
  source->SetClip(clipRef->audioClip);
  source->SetPitch(pitch);
  // A clip volume of 0.5 on a base volume of 0.8 plays at 0.4.
  source->SetVolume(clipRef->volume * m_baseVolume);
  source->SetLoop(looping);
  m_callback = std::move(callback);
  // Finished waits go first, so the list holds only those Stop may have to cancel and does not
  // grow with every play.
  std::erase_if(m_endWaits, [](Engine::RoutineHandle wait) { return !wait.running(); });
  m_endWaits.push_back(StartRoutine(WaitForEnd(clipRef->audioClip->length())));
  source->Play(delay);
}

// Calls what the channel holds when the wait ends, so a forced play's callback also ends the wait of
// the play it replaced.
Engine::Routine AudioChannel::WaitForEnd(float seconds) {
  co_await Engine::WaitSeconds(seconds);
  // Works on a copy because the callback may itself call Play or Stop, which replace m_callback
  // while it runs.
  const Callback callback = m_callback;
  callback();
}

void AudioChannel::PlayOneShot(ClipRef clipRef, float volume, float pitch) {
  Engine::AudioSource* source = m_audioSource.Get();
  if (!clipRef || !clipRef->audioClip || !source) return;
  source->PlayOneShot(clipRef->audioClip, clipRef->volume * volume);
  source->SetPitch(pitch);
}

void AudioChannel::Pause(float time) {
  m_channelPaused = true;
  Engine::AudioSource* source = m_audioSource.Get();
  if (!source) return;
  if (Engine::Approximately(time, 0)) {
    source->Pause();
  } else {
    StartPauseFade(0, time);
  }
}

void AudioChannel::Unpause(float time) {
  m_channelPaused = false;
  Engine::AudioSource* source = m_audioSource.Get();
  if (!source) return;
  if (Engine::Approximately(time, 0)) {
    source->UnPause();
  } else {
    StartPauseFade(m_baseVolume, time);
  }
}

void AudioChannel::StartPauseFade(float target, float time) {
  // The newest fade replaces the running one; two together would pull the volume towards different
  // targets each frame.
  if (m_pauseFn) StopRoutine(m_pauseFn);
  // A source's volume never leaves [0, 1], so a target outside would never be reached.
  m_pauseFn = StartRoutine(PauseFade(std::clamp(target, 0.0f, 1.0f), time));
}

Engine::Routine AudioChannel::PauseFade(float target, float time) {
  const float start = m_audioSource.Get()->volume();
  // A fade to silence ends by pausing the source, so it must run again before its volume rises.
  if (start <= 0 && target > 0) m_audioSource.Get()->UnPause();
  // Speed in volume per second: 0.8 to 0 in 2 seconds gives 0.4, so a frame of 0.05 seconds moves
  // 0.02.
  const float step = std::fabs(target - start) / time;
  while (true) {
    // Fetched anew each frame, since the source may be destroyed while the routine waits.
    Engine::AudioSource* source = m_audioSource.Get();
    if (!source) co_return;
    const float volume = source->volume();
    const float delta = step * Engine::Time::deltaTime();
    const float moved = volume < target ? std::min(volume + delta, target) : std::max(volume - delta, target);
    source->SetVolume(moved);
    if (Engine::Approximately(moved, target)) {
      source->SetVolume(target);
      if (target <= 0) source->Pause();
      co_return;
    }
    co_await Engine::NextFrame();
  }
}

void AudioChannel::Stop() {
  // Ending the waits first means none is left to call back for a sound that was stopped.
  for (Engine::RoutineHandle wait : m_endWaits) StopRoutine(wait);
  m_endWaits.clear();
  m_callback = {};
  if (Engine::AudioSource* source = m_audioSource.Get()) source->Stop();
}

void AudioChannel::SetLooping(bool looping) {
  if (Engine::AudioSource* source = m_audioSource.Get()) source->SetLoop(looping);
}

}  // namespace ZQAudio
