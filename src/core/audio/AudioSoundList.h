#pragma once
// The editor-authored list of named clip references used across the game and the SDK. The SDK's
// popups play ButtonPositive and ButtonNegative. SWERVIX_AUDIO_SOUNDS(X) calls X(name) for each.
#include <memory>

#include "core/audio/AudioClipReference.h"

#define SWERVIX_AUDIO_SOUNDS(X) \
  X(AUDIO_SFX_PRESSED_STAR) \
  X(AUDIO_SFX_NOT_NOW) \
  X(AUDIO_SFX_CONFIRM) \
  X(AUDIO_SFX_LEAVE_FEEDBACK) \
  X(AUDIO_XP_CUSTOMIZE_ITEM_EQUIPPED) \
  X(AUDIO_XP_AUDIO_BACK) \
  X(AUDIO_XP_REROLL) \
  X(AUDIO_XP_EQUIP_PRESSED) \
  X(TICKING_LOOP) \
  X(TICKING_FINISHED) \
  X(BUTTON_POSITIVE) \
  X(GIFT_BOX_FALLS) \
  X(GIFT_BOX_SQUEEZE) \
  X(GIFT_BOX_OPEN) \
  X(BOX_FALLS_TO_GROUND) \
  X(MONEY_GIVEN) \
  X(COLLECT_COIN) \
  X(BLIP) \
  X(POP) \
  X(LEVEL_UP) \
  X(LIGHT_0) \
  X(LIGHT_1) \
  X(WIN_FANFARE) \
  X(CAR_STARTER_LOOP) \
  X(CAR_START) \
  X(CAR_LOOP) \
  X(CAR_CRASH) \
  X(BUMP) \
  X(CAR_GROUND) \
  X(MUSIC_MAIN) \
  X(SKID_1) \
  X(SKID_2) \
  X(SKID_3) \
  X(SKID_4) \
  X(SKID_5) \
  X(PRESSED_PURCHASE_BUTTON) \
  X(PURCHASED_CAR) \
  X(MENU_SELECT) \
  X(COIN_SPENT) \
  X(DOORS_OPEN) \
  X(CAR_JUMPS_DOWN_TO_TRACK) \
  X(ButtonPositive) \
  X(ButtonNegative) \
  X(AutoButton) \
  X(MusicMain) \
  X(MusicMenu)

namespace ZQAudio {

class AudioSoundList {
 public:
  using ClipRef = std::shared_ptr<AudioClipReference>;

#define SWERVIX_AUDIO_SOUND_FIELD(name) ClipRef name;
  SWERVIX_AUDIO_SOUNDS(SWERVIX_AUDIO_SOUND_FIELD)
#undef SWERVIX_AUDIO_SOUND_FIELD
};

}  // namespace ZQAudio
