#pragma once
// The engine's seedable random generator: xorshift128 (Marsaglia 2003: shifts 11, 8, 19) whose four
// 32-bit words are filled by splitmix64 from the seed (two outputs, low word first). A seed gives
// the same sequence on every run and machine. Main thread only.
//
// `Random` is the one shared generator (resets to DEFAULT_SEED); `RandomGenerator` is an instance
// with the same algorithm and draws, for code that wants a stream of its own.
#include <cstdint>

namespace Engine {

class RandomGenerator {
 public:
  // Seeded from the world's seed source, so a run started with the same seed repeats.
  RandomGenerator();
  explicit RandomGenerator(int seed);

  void InitState(int seed);

  // Uniform in [0, 1], both ends included: the top 23 bits of one draw over 2^23 - 1.
  float value();
  // Uniform in [0, 1): one draw over 2^32.
  double NextDouble();
  // Uniform in [minInclusive, maxExclusive), without modulo bias; one or more draws. An empty range
  // answers minInclusive without drawing; a reversed one draws from (maxExclusive, minInclusive].
  int Range(int minInclusive, int maxExclusive);
  // minInclusive + (maxInclusive - minInclusive) * value(), kept within the bounds (either order).
  float Range(float minInclusive, float maxInclusive);
  // The next raw 32-bit output.
  uint32_t NextUInt();

  // The seed source of generators made without a seed: each takes the next seed from it. The test
  // world sets it from its seed, the app from --seed or the clock. Resets to 0.
  static void SetSeedSource(uint64_t seed);

 private:
  uint32_t x_, y_, z_, w_;
};

class Random {
 public:
  static constexpr int DEFAULT_SEED = 0;

  static void InitState(int seed);
  static float value();
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static uint32_t NextUInt();
};

}  // namespace Engine
