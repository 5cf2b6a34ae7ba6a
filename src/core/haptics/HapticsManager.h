#pragma once
// Makes the device vibrate: single pulses, continuous pulsing for a time, and bursts with a rising or
// falling strength; keeps the player's vibration switch in save data and pulses when the player taps
// a selectable UI element. Pulses are dropped while unsupported or switched off. Main thread.
#include <memory>

#include "core/haptics/HapticsBase.h"
#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace ZQHaptics::Haptics {

class HapticsManager : public Engine::Component {
 public:
  enum class HapticType {
    SELECTION = 0,
    LIGHT = 1,
    MEDIUM = 2,
    HEAVY = 3,
    NOTIFICATION = 4,
    SUCCESS = 5,
    WARNING = 6,
    FAIL = 7
  };
  enum class HapticIntensityDir { Flat = 0, Ascending = 1, Descending = -1 };
  // A completion action: an owner's member, so a destroyed owner is skipped.
  using Callback = Engine::Callback<>;

  static constexpr float HAPTICS_INTERVAL = 0.06f;  // seconds between pulses while pulsing
  static constexpr const char* DONT_TRIGGER_TAG = "DontTriggerHaptic";

  // The Android device layer; reads the switch from save data.
  void Initialise();
  // With another device layer (none: no pulses).
  void Initialise(std::unique_ptr<HapticsBase> haptics);

  bool Enabled() const { return m_hapticsEnabled; }
  bool Supported() const { return m_supported; }
  bool AutoTriggerOnUIClicks() const { return m_autoTriggerOnUIClicks; }
  void SetAutoTriggerOnUIClicks(bool value) { m_autoTriggerOnUIClicks = value; }

  virtual void Trigger(HapticType type);
  // Pulses every 0.06 s for burstDuration, then waits delay, over and over; stopped after totalDuration
  // seconds of scaled time when that is above 0, and then calls back. Nothing happens (the callback
  // is dropped) while continuous pulsing already runs.
  virtual void TriggerForDuration(HapticType type, float totalDuration, float burstDuration, float delay,
                                  bool useRealTime, Callback callback);
  virtual void TriggerBurst(int count, float timeBetween, HapticType type, bool useRealTime, Callback onComplete);
  virtual void TriggerBurst(int count, float timeBetween, HapticType type, HapticIntensityDir intensityDir,
                            bool useRealTime, Callback onComplete);
  // A new burst is remembered in place of the last one, which runs on.
  virtual void TriggerBurst(int count, float length, float timeBetween, HapticType type,
                            HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete);
  virtual void StopContinuousHaptics();
  virtual void StopBurstHaptics();
  virtual void StopAllContinousHaptics();
  // Stores the switch in save data and reports the toggle to analytics.
  void SetHapticsEnable(bool enable);

  // The type of pulse `index` of a burst of `count`.
  static HapticType BurstPulseType(int index, int count, HapticType type, HapticIntensityDir intensityDir);

  bool m_hapticsEnabled = true;
  bool m_supported = false;
  bool m_autoTriggerOnUIClicks = true;

 protected:
  void Update() override;

 private:
  void Pulse(HapticType type);
  Engine::Routine StartContinuousHapticsRoutine(HapticType type, float duration, float delay, bool useRealTime);
  Engine::Routine StopContinuousAfter(float totalDuration, Engine::RoutineHandle pulsing, Callback callback);
  Engine::Routine PlayBurstSequence(int count, float length, float timeBetween, HapticType type,
                                    HapticIntensityDir intensityDir, bool useRealTime, Callback onComplete);

  std::unique_ptr<HapticsBase> m_haptics;
  Engine::RoutineHandle m_continousHapticsRoutine;
  Engine::RoutineHandle m_burstHapticsRoutine;
};

}  // namespace ZQHaptics::Haptics
