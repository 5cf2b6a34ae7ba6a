#pragma once
// The race's level bar. Its progress along the track comes later; the share reads 0 until then.
#include "core/utils/BaseBehaviour.h"

class InGameLevelDisplay : public ZQCore::Utils::BaseBehaviour {
 public:
  // Share of the track behind the car, 0-1.
  static float GetPlayerPercentageAlongTrack() { return 0; }
};
