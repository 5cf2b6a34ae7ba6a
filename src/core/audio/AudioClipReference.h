#pragma once
// A clip as the sound list names it, with the volume it plays at.
#include <memory>

#include "engine/Audio.h"

namespace ZQAudio {

class AudioClipReference {
 public:
  std::shared_ptr<Engine::AudioClip> audioClip;  // may be missing
  float volume = 1.0f;
};

}  // namespace ZQAudio
