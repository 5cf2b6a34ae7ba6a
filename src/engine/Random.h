#pragma once
// The engine's seedable random generator: xorshift128 (Marsaglia 2003: shifts 11, 8, 19) whose four
// 32-bit words are filled by splitmix64 from the seed (two outputs, low word first). A seed gives
// the same sequence on every run and machine. Main thread only. Resets to DEFAULT_SEED.
#include <cstdint>

namespace Engine {

class Random {
 public:
  static constexpr int DEFAULT_SEED = 0;

  static void InitState(int seed);

  // Uniform in [0, 1], both ends included: the top 23 bits of one draw over 2^23 - 1.
  static float value();

  // Uniform in [minInclusive, maxExclusive), without modulo bias; one or more draws. An empty range
  // answers minInclusive without drawing; a reversed one draws from (maxExclusive, minInclusive].
  static int Range(int minInclusive, int maxExclusive);

  // minInclusive + (maxInclusive - minInclusive) * value(), kept within the bounds (either order).
  static float Range(float minInclusive, float maxInclusive);

  // The next raw 32-bit output of the generator.
  static uint32_t NextUInt();
};

}  // namespace Engine
