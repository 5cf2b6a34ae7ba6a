/*
 * Freezes scaled time while the popup lives: Awake sets the scale to 0, and both Close and
 * OnDestroy set it to 1. That 1 is fixed, so the scale in force before the pause is not brought
 * back.
 */
#include "frontend/PopUpPause.h"

#include "core/audio/AudioSoundList.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "gameplay/AudioChannels.h"

void PopUpPause::RegisterTemplate() {
  Engine::Templates::Register<PopUpPause>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("PopUpPause", "Paused", "");
    auto* popup = frame.root->AddComponent<PopUpPause>();
    ZQCore::DefaultTemplates::AddButton(frame, "CloseButton", "Continue")->onClick.AddListener({popup, &PopUpPause::OnClosePressed});
    return frame.root;
  });
}

void PopUpPause::Awake() {
  PopUpBase::Awake();
  Engine::Time::SetTimeScale(0);
}

void PopUpPause::OnClosePressed() { Close(); }

void PopUpPause::Close() {
  ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->AUDIO_SFX_NOT_NOW, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
  // Set before the base closes, so anything on scaled time moves again during the outro.
  Engine::Time::SetTimeScale(1);
  PopUpBase::Close(true);
}

void PopUpPause::OnDestroy() {
  // Destroyed with what it lay on, without Close: the game must not stay frozen.
  Engine::Time::SetTimeScale(1);
  PopUpBase::OnDestroy();
}
