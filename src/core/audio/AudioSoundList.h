#pragma once
// The editor-authored list of named clip references used across the game and the SDK.
#include <memory>

#include "core/audio/AudioClipReference.h"

namespace ZQAudio {

class AudioSoundList {
 public:
  using ClipRef = std::shared_ptr<AudioClipReference>;

  ClipRef ButtonPositive;
  ClipRef ButtonNegative;
};

}  // namespace ZQAudio
