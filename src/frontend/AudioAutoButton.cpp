/*
 * Plays the shared click when the primary pointer goes down while the event system's selected
 * object has a Selectable. Missing audio, disabled effects or an unset sound end the update early,
 * before any input is read.
 */
#include "frontend/AudioAutoButton.h"

#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"

namespace UI {

namespace {
constexpr int PRIMARY_POINTER = 0;
}  // namespace

void AudioAutoButton::LateUpdate() {
  using ZQCore::Umbrella;
  if (!Umbrella::IsRegistered(Umbrella::Entry::Audio)) return;
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (!audio.SFXEnabled()) return;
  ZQAudio::AudioSoundList* sounds = audio.AudioSoundList();
  if (!sounds || !sounds->AutoButton) return;
  if (!Engine::Input::GetPointerDown(PRIMARY_POINTER)) return;

  Engine::EventSystem* events = Engine::EventSystem::current();
  // A missing event system counts as nothing selected. The press itself carries no target, so the
  // selection stands in for the pressed object.
  Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (!selected || !selected->GetComponent<Engine::Selectable>()) return;
  if (selected->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
  audio.PlayOneShotSFX(sounds->AutoButton, 1.0f, ZQAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

}  // namespace UI
