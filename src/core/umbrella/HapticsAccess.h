/*
 * Relays haptics requests to the manager component. Each public method wraps one manager call in a
 * lambda and gives it, with an operation name, to the private Forward, which resolves the handle
 * and passes both to Detail::ForwardPresent. No haptics state is kept here, so the enabled and
 * supported answers come from the manager at the time of the call.
 */
#pragma once
// The facade's haptics entry. The haptics manager is a component, held by handle.
#include <utility>

#include "core/haptics/HapticsManager.h"
#include "core/umbrella/MissingManager.h"
#include "engine/Ref.h"

namespace ZQCore {

class HapticsAccess {
 public:
  using HapticsManager = ZQHaptics::Haptics::HapticsManager;
  using HapticType = HapticsManager::HapticType;
  using HapticIntensityDir = HapticsManager::HapticIntensityDir;
  using Callback = HapticsManager::Callback;

 private:
  // Keep this above the methods that use it, because its return type is deduced from its body. One
  // template serves both void and bool calls: it returns whatever ForwardPresent gives for that
  // lambda. Get() is asked anew on each call, so no raw pointer outlives the call in this class.
  template <class Call>
  auto Forward(const char* operation, Call&& call) {
    return Detail::ForwardPresent(m_hapticsManager.Get(), operation, std::forward<Call>(call));
  }

 public:
  void Trigger(HapticType hapticType) {
    Forward("HapticsAccess.Trigger", [&](HapticsManager& haptics) { haptics.Trigger(hapticType); });
  }
  // The callback is taken by value and moved inside the lambda, so the lambda may run only once.
  // If it does not run, the callback is destroyed on return without having been called here.
  void TriggerForDuration(HapticType hapticType, float totalDuration, float burstDuration, float delay,
                          bool useRealTime, Callback callback) {
    Forward("HapticsAccess.TriggerForDuration", [&](HapticsManager& haptics) {
      haptics.TriggerForDuration(hapticType, totalDuration, burstDuration, delay, useRealTime,
                                 std::move(callback));
    });
  }
  void StopContinousHaptics() {
    Forward("HapticsAccess.StopContinousHaptics",
            [](HapticsManager& haptics) { haptics.StopContinuousHaptics(); });
  }
  void StopBurstHaptics() {
    Forward("HapticsAccess.StopBurstHaptics", [](HapticsManager& haptics) { haptics.StopBurstHaptics(); });
  }
  // The manager's method has a different name from this one, so a search for StopAllHaptics alone
  // misses it.
  void StopAllHaptics() {
    Forward("HapticsAccess.StopAllHaptics",
            [](HapticsManager& haptics) { haptics.StopAllContinousHaptics(); });
  }
  // A flat burst.
  void TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                    bool useRealTime, Callback onComplete) {
    // For example, TriggerBurst(3, 0.1f, type, true, done) reaches the manager as (3, 0.1f, type,
    // Flat, true, done).
    Forward("HapticsAccess.TriggerBurst", [&](HapticsManager& haptics) {
      haptics.TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, HapticIntensityDir::Flat,
                           useRealTime, std::move(onComplete));
    });
  }
  void TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                    HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
    Forward("HapticsAccess.TriggerBurst", [&](HapticsManager& haptics) {
      haptics.TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, intensityDir, useRealTime,
                           std::move(onComplete));
    });
  }
  // Here length comes before the time between bursts. Both are floats, so swapping them still
  // compiles.
  void TriggerBurst(int hapticBurstAmount, float length, float timeBetweenHapticsBurst, HapticType hapticType,
                    HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete) {
    Forward("HapticsAccess.TriggerBurst", [&](HapticsManager& haptics) {
      haptics.TriggerBurst(hapticBurstAmount, length, timeBetweenHapticsBurst, hapticType, intensityDir,
                           useRealTime, std::move(onComplete));
    });
  }
  bool GetSupported() {
    return Forward("HapticsAccess.GetSupported", [](HapticsManager& haptics) { return haptics.Supported(); });
  }
  bool GetEnabled() {
    return Forward("HapticsAccess.GetEnabled",
                   [](HapticsManager& haptics) { return haptics.Enabled(); });
  }
  void SetEnabled(bool enabled) {
    Forward("HapticsAccess.SetEnabled",
            [enabled](HapticsManager& haptics) { haptics.SetHapticsEnable(enabled); });
  }
  void SetAutoTriggerOnUIClick(bool enabled) {
    Forward("HapticsAccess.SetAutoTriggerOnUIClick",
            [enabled](HapticsManager& haptics) { haptics.SetAutoTriggerOnUIClicks(enabled); });
  }

 private:
  friend class Umbrella;

  // There is no public setter; Umbrella, as a friend, can fill this handle.
  Engine::Ref<HapticsManager> m_hapticsManager;
};

}  // namespace ZQCore
