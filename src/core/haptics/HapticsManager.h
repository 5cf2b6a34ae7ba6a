#pragma once
// Makes the device vibrate and keeps the player's vibration switch. There is no device layer yet, so
// haptics count as unsupported and every pulse, pulsing and burst is dropped.
#include <functional>

#include "engine/GameObject.h"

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

  // Reads the switch from save data.
  void Initialise();

  virtual void Trigger(HapticType type);
  virtual void TriggerForDuration(HapticType type, float totalDuration, float burstDuration, float delay,
                                  bool useRealTime, std::function<void()> callback);
  virtual void TriggerBurst(int count, float timeBetween, HapticType type, bool useRealTime,
                            std::function<void()> onComplete);
  virtual void TriggerBurst(int count, float timeBetween, HapticType type, HapticIntensityDir intensityDir,
                            bool useRealTime, std::function<void()> onComplete);
  virtual void TriggerBurst(int count, float length, float timeBetween, HapticType type,
                            HapticIntensityDir intensityDir, bool useRealTime,
                            std::function<void()> onComplete);
  virtual void StopContinuousHaptics() {}
  virtual void StopBurstHaptics() {}
  virtual void StopAllContinousHaptics();
  // Stores the switch in save data.
  void SetHapticsEnable(bool enable);

  bool m_hapticsEnabled = true;
  bool m_supported = false;
  bool m_autoTriggerOnUIClicks = true;
};

}  // namespace ZQHaptics::Haptics
