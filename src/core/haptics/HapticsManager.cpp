#include "core/haptics/HapticsManager.h"

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQHaptics::Haptics {

using ZQCore::SaveData::BucketHaptic;

void HapticsManager::Initialise() {
  m_hapticsEnabled = ZQCore::Umbrella::Core().GetBool(BucketHaptic::HAPTIC_ENABLED, true);
}

void HapticsManager::Trigger(HapticType) {}

void HapticsManager::TriggerForDuration(HapticType, float, float, float, bool, std::function<void()>) {}

void HapticsManager::TriggerBurst(int count, float timeBetween, HapticType type, bool useRealTime,
                                  std::function<void()> onComplete) {
  TriggerBurst(count, timeBetween, type, HapticIntensityDir::Flat, useRealTime, std::move(onComplete));
}

void HapticsManager::TriggerBurst(int count, float timeBetween, HapticType type,
                                  HapticIntensityDir intensityDir, bool useRealTime,
                                  std::function<void()> onComplete) {
  TriggerBurst(count, 0, timeBetween, type, intensityDir, useRealTime, std::move(onComplete));
}

void HapticsManager::TriggerBurst(int, float, float, HapticType, HapticIntensityDir, bool,
                                  std::function<void()>) {}

void HapticsManager::StopAllContinousHaptics() {
  StopContinuousHaptics();
  StopBurstHaptics();
}

void HapticsManager::SetHapticsEnable(bool enable) {
  m_hapticsEnabled = enable;
  ZQCore::Umbrella::Core().SetBool(BucketHaptic::HAPTIC_ENABLED, enable);
}

}  // namespace ZQHaptics::Haptics
