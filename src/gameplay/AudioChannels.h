#pragma once
// The channel numbers of the audio service, one per mixer group in mixer order; -1 plays outside them.
#include "core/audio/AudioManager.h"

class AudioChannels {
 public:
  static constexpr int CHANNEL_ONESHOT = ZQAudio::AudioManager::CHANNEL_ONESHOT;
  static constexpr int CHANNEL_MASTER = ZQAudio::AudioManager::CHANNEL_MASTER;
  static constexpr int CHANNEL_MUSIC = ZQAudio::AudioManager::CHANNEL_MUSIC;
  static constexpr int CHANNEL_SFX = ZQAudio::AudioManager::CHANNEL_SFX;
  static constexpr int CHANNEL_CARENGINE = 3;
  static constexpr int CHANNEL_CARCRASH = 4;
  static constexpr int CHANNEL_TICKING = 5;
  static constexpr int CHANNEL_CARSKID = 6;
  static constexpr int CHANNEL_CARPREENGINE = 7;
};
