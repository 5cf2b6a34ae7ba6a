/*
 * Runs the fall as one coroutine whose path depends on whether a last chance is available, asked
 * once at the start so that both halves agree. The first half either counts the failure and waits
 * briefly, or ramps time, physics step and engine pitch down together. The second half halts the
 * camera and hands over to GameController. The car and the controller are looked up again after
 * the waits, as either may be gone by then.
 */
#include "gameplay/FallingSequence.h"

#include "core/audio/AudioChannel.h"
#include "core/haptics/HapticsManager.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Audio.h"
#include "engine/Time.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/FTUEManager.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameOverUI.h"

using ZQCore::Umbrella;
using FTUEGroupType = FTUEAB::FTUEGroupType;

namespace {

void SetEnginePitch(float pitch) {
  ZQAudio::AudioChannel* channel = Umbrella::Audio().GetChannel(FallingSequence::CAR_ENGINE_CHANNEL);
  if (Engine::AudioSource* source = channel ? channel->GetAudioSource() : nullptr) source->SetPitch(pitch);
}

}  // namespace

Engine::Routine FallingSequence::Run(Engine::Ref<Car> carRef) {
  if (Car* car = carRef.Get()) car->SetCarState(Car::CarState::FALLING);
  Umbrella::Haptics().Trigger(ZQCore::HapticsAccess::HapticType::LIGHT);
  GameEvents::SendPlayerFellOff();
  const bool lastChance = GameOverUI::IsOneLastChanceAvailable();

  if (!lastChance) {
    const int fails = Umbrella::Core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0);
    // GameController::FinishRoutine sets this count back to 0 when a normal race is finished.
    Umbrella::Core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, fails + 1);
    co_await Engine::WaitSeconds(DELAY_BEFORE_FALLING_EFFECTS);
  } else {
    const GameController* start = GameController::m_instance.Get();
    // The controller's stored step is preferred because the live one may already be scaled.
    const double defaultStep = start ? start->DefaultFixedDeltaTime() : Engine::Time::fixedDeltaTime();
    double elapsed = 0;
    while (elapsed < ONELASTCHANCE_SLOWDOWN_TIME) {
      // A stopped clock (the game hidden) holds the ramp for a frame; the step is applied after it.
      if (Engine::Time::timeScale() == 0) co_await Engine::NextFrame();
      // k falls from 1 towards 0: at 0.6 s it is 0.5, which makes the time scale 0.165.
      const double k = 1 - elapsed / ONELASTCHANCE_SLOWDOWN_TIME;
      Engine::Time::SetTimeScale(ONELASTCHANCE_SLOWDOWN_SCALE * k);
      // Shrinking the step with the time scale keeps the number of physics steps per real second
      // unchanged.
      Engine::Time::SetFixedDeltaTime(ONELASTCHANCE_SLOWDOWN_SCALE * k * defaultStep);
      SetEnginePitch(CAR_ENGINE_PITCH * static_cast<float>(k));
      co_await Engine::NextFrame();
      // Scaled time would slow along with the ramp and stretch it.
      elapsed += Engine::Time::unscaledDeltaTime();
    }
  }

  if (!lastChance) {
    if (Car* car = carRef.Get()) car->StartFallingEffects();
  }
  if (CameraController* camera = CameraController::Instance()) camera->StartSlowToHalt();

  GameController* game = GameController::m_instance.Get();
  Car* car = carRef.Get();
  if (!game) co_return;
  if (!game->IsFTUE()) {
    // After a last chance the clock is still slowed on this path;
    // GameController::RestoreDefaultTime is the call that undoes it.
    game->CarFellOffTrack();
    co_return;
  }
  Engine::Time::SetTimeScale(1);
  Engine::Time::SetFixedDeltaTime(game->DefaultFixedDeltaTime());
  if (!car) co_return;
  car->ResetToStartLine();
  game->PrepareCar(car);
  const FTUEGroupType group = FTUEManager::GetFTUEType();
  // In the video groups the car isn't set driving here.
  if (group != FTUEGroupType::PRE_RACE_VIDEO && group != FTUEGroupType::PRE_RACE_VIDEO_AND_SIMPLE_LEVEL) {
    car->SetCarState(Car::CarState::DRIVING);
  }
}
