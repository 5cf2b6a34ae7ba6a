#pragma once
// The audio scene interface: hands the editor-authored sound list to the audio manager.
#include "core/audio/AudioManager.h"
#include "engine/GameObject.h"

namespace ZQAudio {

class AudioInterface : public Engine::Component, public AudioManager::IDelegate {
 public:
  ::ZQAudio::AudioSoundList* m_audioSoundList = nullptr;

  ::ZQAudio::AudioSoundList* GetAudioSoundList() override { return m_audioSoundList; }
};

}  // namespace ZQAudio
