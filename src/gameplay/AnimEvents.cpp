/*
 * Binds animation event names to methods and answers the countdown's events with sounds and the
 * car's start. The sound list is looked up on each event, and a missing list just leaves the event
 * silent.
 */
#include "gameplay/AnimEvents.h"

#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/NamedOperations.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/GameController.h"

void AnimEvents::Register() {
  // These strings are what an event is looked up by, so renaming one here cuts off the animations
  // that use it.
  Engine::NamedOperations::Register<AnimEvents>("CountDown", &AnimEvents::CountDown);
  Engine::NamedOperations::Register<AnimEvents>("StartCarDriving", &AnimEvents::StartCarDriving);
  Engine::NamedOperations::Register<AnimEvents>("AddToXP", &AnimEvents::AddToXP);
  Engine::NamedOperations::Register<AnimAudio>("AnimEventPlaySound", &AnimAudio::AnimEventPlaySound);
  Engine::NamedOperations::Register<AnimAudio>("PlaySomething", &AnimAudio::PlaySomething);
}

void AnimEvents::CountDown() {
  ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->LIGHT_0, VOLUME, AudioChannels::CHANNEL_SFX, PITCH);
  }
}

void AnimEvents::StartCarDriving() {
  // Comes before the audio lookup, so the car starts even without a sound list.
  if (GameController* game = GameController::m_instance.Get()) game->StartCarDriving();
  ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->LIGHT_1, VOLUME, AudioChannels::CHANNEL_SFX, PITCH);
  }
}
