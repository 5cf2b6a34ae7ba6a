/*
 * Turns haptic requests into timed pulses on a device layer. Single, continuous and burst pulses
 * all pass through Pulse, which checks the layer, its support and the player's switch each time,
 * so switching off silences running routines without ending them. One handle tracks the continuous
 * pulsing and another the latest burst. A burst whose pulses have a length plays them through
 * TriggerForDuration and so shares the continuous handle. Initialise must run before any pulse can
 * reach a device.
 */
#include "core/haptics/HapticsManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "analytics/PlayerInteractionSchema.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"

namespace ZQHaptics::Haptics {

using ZQAnalytics::Analytics::PlayerInteractionSchema;
using ZQCore::SaveData::BucketHaptic;

namespace {

Engine::Wait Pause(double seconds, bool useRealTime) {
  return useRealTime ? Engine::WaitSecondsRealtime(seconds) : Engine::WaitSeconds(seconds);
}

}  // namespace

void HapticsManager::Initialise() { Initialise(std::make_unique<HapticsAndroid>()); }

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> haptics) {
  m_haptics = std::move(haptics);
  // The null test comes first, so a missing layer just leaves support off. The answer is kept and
  // not asked for again.
  m_supported = m_haptics && m_haptics->IsSupported();
  m_hapticsEnabled = ZQCore::Umbrella::Core().GetBool(BucketHaptic::HAPTIC_ENABLED, true);
}

void HapticsManager::Trigger(HapticType type) { Pulse(type); }

void HapticsManager::Pulse(HapticType type) {
  if (m_haptics && m_supported && m_hapticsEnabled) m_haptics->Trigger(static_cast<int>(type));
}

void HapticsManager::TriggerForDuration(HapticType type, float totalDuration, float burstDuration, float delay,
                                        bool useRealTime, Callback callback) {
  if (m_continousHapticsRoutine.running()) return;
  m_continousHapticsRoutine = StartRoutine(StartContinuousHapticsRoutine(type, burstDuration, delay, useRealTime));
  // With a totalDuration of 0 or less no stopper is started: the pulsing goes on until something
  // stops it, and the callback is not called.
  if (totalDuration > 0 && m_continousHapticsRoutine) {
    StartRoutine(StopContinuousAfter(totalDuration, m_continousHapticsRoutine, std::move(callback)));
  }
}

Engine::Routine HapticsManager::StartContinuousHapticsRoutine(HapticType type, float duration, float delay,
                                                              bool useRealTime) {
  float elapsed = 0;
  while (true) {
    Pulse(type);
    co_await Pause(HAPTICS_INTERVAL, useRealTime);
    // Counts nominal intervals, not measured time. With a duration of 0.1, pulses come at 0 and
    // 0.06, then the sum reaches 0.12 and the delay starts. A duration of 0 gives one pulse per
    // round.
    elapsed += HAPTICS_INTERVAL;
    if (elapsed >= duration) {
      elapsed = 0;
      co_await Pause(delay, useRealTime);
    }
  }
}

Engine::Routine HapticsManager::StopContinuousAfter(float totalDuration, Engine::RoutineHandle pulsing,
                                                    Callback callback) {
  co_await Engine::WaitSeconds(totalDuration);
  // Only the pulsing it was started with: a later one is not its to stop.
  if (m_continousHapticsRoutine == pulsing) StopContinuousHaptics();
  callback();
}

void HapticsManager::TriggerBurst(int count, float timeBetween, HapticType type, bool useRealTime,
                                  Callback onComplete) {
  TriggerBurst(count, timeBetween, type, HapticIntensityDir::Flat, useRealTime, std::move(onComplete));
}

void HapticsManager::TriggerBurst(int count, float timeBetween, HapticType type, HapticIntensityDir intensityDir,
                                  bool useRealTime, Callback onComplete) {
  TriggerBurst(count, 0, timeBetween, type, intensityDir, useRealTime, std::move(onComplete));
}

void HapticsManager::TriggerBurst(int count, float length, float timeBetween, HapticType type,
                                  HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
  m_burstHapticsRoutine =
      StartRoutine(PlayBurstSequence(count, length, timeBetween, type, intensityDir, useRealTime, std::move(onComplete)));
}

// Steps evenly from the given type to HEAVY or LIGHT, which relies on the graded types being the
// consecutive values 1, 2 and 3. Five ascending pulses from LIGHT give 1, 1.5, 2, 2.5, 3, rounded
// to 1, 2, 2, 2, 3.
HapticsManager::HapticType HapticsManager::BurstPulseType(int index, int count, HapticType type,
                                                          HapticIntensityDir intensityDir) {
  const bool graded = type == HapticType::LIGHT || type == HapticType::MEDIUM || type == HapticType::HEAVY;
  // The count test also keeps the division by count - 1 below from dividing by zero.
  if (intensityDir == HapticIntensityDir::Flat || !graded || count <= 1) return type;
  const float start = static_cast<float>(type);
  const float end = static_cast<float>(intensityDir == HapticIntensityDir::Ascending ? HapticType::HEAVY
                                                                                      : HapticType::LIGHT);
  const float progress = std::clamp(static_cast<float>(index) / static_cast<float>(count - 1), 0.0f, 1.0f);
  // Halves go to the even neighbour (the default rounding mode).
  return static_cast<HapticType>(static_cast<int>(std::nearbyint(start + progress * (end - start))));
}

Engine::Routine HapticsManager::PlayBurstSequence(int count, float length, float timeBetween, HapticType type,
                                                  HapticIntensityDir intensityDir, bool useRealTime,
                                                  Callback onComplete) {
  // The pulse's own length is added so that timeBetween is the gap after it: 0.2 between pulses of
  // 0.1 starts them 0.3 apart.
  const float spacing = timeBetween + (length > 0 ? length : 0);
  for (int i = 0; i < count; ++i) {
    const HapticType pulse = BurstPulseType(i, count, type, intensityDir);
    if (length <= 0) {
      Pulse(pulse);
    } else {
      // Ignored while continuous pulsing already runs, so that pulse of the burst is then skipped.
      TriggerForDuration(pulse, length, 0, 0, false, {});
    }
    co_await Pause(spacing, useRealTime);
  }
  // The pause follows the last pulse too, so completion comes one spacing after it. A count of 0
  // or less completes at once without a pulse.
  onComplete();
}

void HapticsManager::StopContinuousHaptics() {
  // The handle is emptied before the stop, so a repeated call finds nothing to do.
  if (Engine::RoutineHandle routine = std::exchange(m_continousHapticsRoutine, {})) StopRoutine(routine);
}

void HapticsManager::StopBurstHaptics() {
  if (Engine::RoutineHandle routine = std::exchange(m_burstHapticsRoutine, {})) StopRoutine(routine);
}

void HapticsManager::StopAllContinousHaptics() {
  StopContinuousHaptics();
  StopBurstHaptics();
}

void HapticsManager::SetHapticsEnable(bool enable) {
  m_hapticsEnabled = enable;
  ZQCore::Umbrella::Core().SetBool(BucketHaptic::HAPTIC_ENABLED, enable);
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<PlayerInteractionSchema>(
      "Haptics", PlayerInteractionSchema::InteractionAction::TOGGLED, enable ? 1 : 0));
}

void HapticsManager::Update() {
  if (!m_hapticsEnabled || !m_autoTriggerOnUIClicks) return;
  Engine::EventSystem* events = Engine::EventSystem::current();
  if (!events || !Engine::Input::GetPointerDown(0)) return;
  Engine::GameObject* selected = events->currentSelectedGameObject();
  // The tap counts only if the selected object is a Selectable, and the tag lets a single control
  // opt out.
  if (!selected || !selected->GetComponent<Engine::Selectable>() || selected->CompareTag(DONT_TRIGGER_TAG)) return;
  ZQCore::Umbrella::Haptics().Trigger(HapticType::SELECTION);
}

}  // namespace ZQHaptics::Haptics
