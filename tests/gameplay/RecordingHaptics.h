#pragma once
// A haptics service that notes each pulse with the scaled time it was asked for.
#include <vector>

#include "core/haptics/HapticsManager.h"
#include "engine/Time.h"

namespace GameTest {

class PulseRecorder : public ZQHaptics::Haptics::HapticsManager {
 public:
  struct Pulse {
    HapticType type;
    double at;
  };
  void Trigger(HapticType type) override { pulses.push_back({type, Engine::Time::time()}); }
  std::vector<Pulse> pulses;
};

}  // namespace GameTest
