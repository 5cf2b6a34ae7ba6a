/*
 * Finds the first breakpoint above the given speed and blends linearly between its value and the
 * one before it.
 */
#include "gameplay/CarHandlingSettings.h"

#include <algorithm>

float CarHandlingSettings::Lerp(float s, float a0, float a1, float b0, float b1) {
  return b0 + std::clamp((s - a0) / (a1 - a0), 0.0f, 1.0f) * (b1 - b0);
}

float CarHandlingSettings::Lookup(float speed, const std::vector<float>& values) const {
  const size_t count = std::min(topSpeed.size(), values.size());
  if (count == 0) return 0;
  for (size_t i = 0; i < count; ++i) {
    // Because the test is strict, a speed of exactly 10 with breakpoints 10 and 20 and values 1
    // and 3 gives 1, and 15 gives 2.
    if (speed < topSpeed[i]) {
      if (i == 0) return values[0];
      return Lerp(speed, topSpeed[i - 1], topSpeed[i], values[i - 1], values[i]);
    }
  }
  return values[count - 1];
}
