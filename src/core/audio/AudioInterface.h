#pragma once
// The audio scene interface: the editor-authored mixer, its four snapshots and the sound list.
#include <memory>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"

namespace ZQAudio {

class AudioInterface : public Engine::Component, public AudioManager::IDelegate {
 public:
  std::shared_ptr<Engine::AudioMixer> m_audioMixer;
  std::shared_ptr<Engine::AudioMixerSnapshot> m_allSnapshot;    // every group audible
  std::shared_ptr<Engine::AudioMixerSnapshot> m_noneSnapshot;   // none
  std::shared_ptr<Engine::AudioMixerSnapshot> m_musicSnapshot;  // only music
  std::shared_ptr<Engine::AudioMixerSnapshot> m_sfxSnapshot;    // only effects
  ::ZQAudio::AudioSoundList* m_audioSoundList = nullptr;        // the asset outlives the scene

  std::shared_ptr<Engine::AudioMixer> GetAudioMixer() override { return m_audioMixer; }
  std::shared_ptr<Engine::AudioMixerSnapshot> GetAllSnapshot() override { return m_allSnapshot; }
  std::shared_ptr<Engine::AudioMixerSnapshot> GetNoneSnapshot() override { return m_noneSnapshot; }
  std::shared_ptr<Engine::AudioMixerSnapshot> GetMusicSnapshot() override { return m_musicSnapshot; }
  std::shared_ptr<Engine::AudioMixerSnapshot> GetSFXSnapshot() override { return m_sfxSnapshot; }
  ::ZQAudio::AudioSoundList* GetAudioSoundList() override { return m_audioSoundList; }
};

}  // namespace ZQAudio
