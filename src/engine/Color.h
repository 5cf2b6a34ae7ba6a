/*
 * Holds a plain colour value with exact per-channel equality and linear blending.
 */
#pragma once
// An RGBA colour, each channel 0..1.
namespace Engine {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;

  // t is not clamped: channels 0 and 1 at t = 1.5 give 1.5.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
};

}  // namespace Engine
