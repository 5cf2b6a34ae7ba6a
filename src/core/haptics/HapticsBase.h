#pragma once
// The device layer under the haptics manager, and its Android implementation over the engine's
// Android bridge. Main thread.
#include "engine/AndroidBridge.h"

namespace ZQHaptics::Haptics {

class HapticsBase {
 public:
  virtual ~HapticsBase() = default;
  virtual bool IsSupported() = 0;
  virtual void Trigger(int type) = 0;
};

class HapticsAndroid final : public HapticsBase {
 public:
  static constexpr int MIN_SUPPORTED_MEMORY_MB = 1024;

  // Reads the feedback constant and the player view once.
  HapticsAndroid();

  // Devices with more than 1023 MB of system memory.
  bool IsSupported() override;
  // The same long-press feedback whatever the type; the platform's answer is ignored.
  void Trigger(int type) override;

  int HapticFeedbackConstantsKey() const { return m_hapticFeedbackConstantsKey; }

 private:
  int m_hapticFeedbackConstantsKey = 0;
  Engine::AndroidObject m_playerView;
};

}  // namespace ZQHaptics::Haptics
