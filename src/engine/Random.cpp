#include "engine/Random.h"

#include <algorithm>

#include "engine/Statics.h"

namespace Engine {
namespace {

struct State {
  uint32_t x, y, z, w;
};

constexpr uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr State Seeded(int seed) {
  uint64_t sm = static_cast<uint32_t>(seed);
  const uint64_t a = SplitMix64(sm);
  const uint64_t b = SplitMix64(sm);
  State s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
          static_cast<uint32_t>(b >> 32)};
  if ((s.x | s.y | s.z | s.w) == 0) s.x = 1;  // xorshift never leaves the all-zero state
  return s;
}

State g_state = Seeded(Random::DEFAULT_SEED);

State& Changed() {
  Statics::RegisterReset(&g_state, [] { g_state = Seeded(Random::DEFAULT_SEED); });
  return g_state;
}

}  // namespace

void Random::InitState(int seed) { Changed() = Seeded(seed); }

uint32_t Random::NextUInt() {
  State& s = Changed();
  const uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ (t ^ (t >> 8));
  return s.w;
}

float Random::value() { return static_cast<float>(NextUInt() >> 9) / 8388607.0f; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  const bool reversed = maxExclusive < minInclusive;
  const int64_t low = reversed ? maxExclusive : minInclusive;
  const int64_t high = reversed ? minInclusive : maxExclusive;
  const auto span = static_cast<uint32_t>(high - low);
  // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  if (static_cast<uint32_t>(product) < span) {
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (static_cast<uint32_t>(product) < threshold) product = static_cast<uint64_t>(NextUInt()) * span;
  }
  const auto offset = static_cast<int64_t>(product >> 32);
  return static_cast<int>(reversed ? high - offset : low + offset);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float result = minInclusive + (maxInclusive - minInclusive) * value();
  return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace Engine
