#pragma once
// Handling by speed: ascending speed breakpoints and, for each, the drive force and the two grips.
// Between breakpoints a value is interpolated; below the first it is the first, past the last the
// last. The four arrays have equal length.
#include <vector>

class CarHandlingSettings {
 public:
  std::vector<float> topSpeed;
  std::vector<float> force;
  std::vector<float> sidewaysGrip;
  std::vector<float> staticGrip;

  float GetSidewaysGripFromSpeed(float speed) const { return Lookup(speed, sidewaysGrip); }
  float GetStaticGripFromSpeed(float speed) const { return Lookup(speed, staticGrip); }
  float GetAccelerationForceFromSpeed(float speed) const { return Lookup(speed, force); }

  // b0 + clamp01((s - a0) / (a1 - a0)) * (b1 - b0)
  static float Lerp(float s, float a0, float a1, float b0, float b1);

 private:
  float Lookup(float speed, const std::vector<float>& values) const;
};
