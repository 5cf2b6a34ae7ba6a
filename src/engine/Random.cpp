/*
 * Produces repeatable random numbers from a seed, through separate generators or one shared
 * stream. Seeds pass through SplitMix64 into four state words, and every generator draw then comes
 * from NextUInt. The static Random functions ask the answerer first when one is set;
 * RandomGenerator objects never do. The shared stream, seed source and answerer each register a
 * reset with Statics.
 */
#include "engine/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/Statics.h"
#include "engine/detail/RandomSeam.h"

namespace Engine {
namespace {

// Advances the caller's state, so successive calls on one variable give successive outputs.
constexpr uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

RandomGenerator g_shared(Random::DEFAULT_SEED);
detail::RandomAnswerer g_answerer;
uint64_t g_seedSource = 0;

RandomGenerator& Shared() {
  Statics::RegisterReset(&g_shared, [] { g_shared.InitState(Random::DEFAULT_SEED); });
  return g_shared;
}

}  // namespace

RandomGenerator::RandomGenerator() {
  Statics::RegisterReset(&g_seedSource, [] { g_seedSource = 0; });
  // Each construction moves the seed source on, so the order in which generators are created
  // decides their seeds.
  InitState(static_cast<int>(static_cast<uint32_t>(SplitMix64(g_seedSource))));
}

RandomGenerator::RandomGenerator(int seed) { InitState(seed); }

void RandomGenerator::SetSeedSource(uint64_t seed) {
  Statics::RegisterReset(&g_seedSource, [] { g_seedSource = 0; });
  g_seedSource = seed;
}

void RandomGenerator::InitState(int seed) {
  // The cast to unsigned stops sign extension: seed -1 starts from 4294967295, not from 64 set
  // bits.
  uint64_t sm = static_cast<uint32_t>(seed);
  const uint64_t a = SplitMix64(sm);
  const uint64_t b = SplitMix64(sm);
  x_ = static_cast<uint32_t>(a);
  y_ = static_cast<uint32_t>(a >> 32);
  z_ = static_cast<uint32_t>(b);
  w_ = static_cast<uint32_t>(b >> 32);
  if ((x_ | y_ | z_ | w_) == 0) x_ = 1;  // xorshift never leaves the all-zero state
}

uint32_t RandomGenerator::NextUInt() {
  const uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ (t ^ (t >> 8));
  return w_;
}

// The shift leaves 0 to 8388607, which a float holds exactly, so the largest draw gives exactly 1.
float RandomGenerator::value() { return static_cast<float>(NextUInt() >> 9) / 8388607.0f; }

double RandomGenerator::NextDouble() { return NextUInt() / 4294967296.0; }

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  const bool reversed = maxExclusive < minInclusive;
  // 64-bit bounds keep the subtraction from overflowing; the full int range has a span of
  // 4294967295. Reversed bounds count down from the top: Range(5, 2) has span 3 and offsets 0 to
  // 2, giving 5, 4 or 3.
  const int64_t low = reversed ? maxExclusive : minInclusive;
  const int64_t high = reversed ? minInclusive : maxExclusive;
  const auto span = static_cast<uint32_t>(high - low);
  // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  if (static_cast<uint32_t>(product) < span) {
    // This is 2^32 mod span. For span 3 it is 1, so only a draw of 0 is rejected, and the
    // 4294967295 draws left split evenly in three. The threshold is below span, so the outer test
    // avoids the division in most cases when span is small.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (static_cast<uint32_t>(product) < threshold) product = static_cast<uint64_t>(NextUInt()) * span;
  }
  const auto offset = static_cast<int64_t>(product >> 32);
  return static_cast<int>(reversed ? high - offset : low + offset);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  const float result = minInclusive + (maxInclusive - minInclusive) * value();
  // Rounding can carry the sum just past a bound, hence the clamp; std::clamp needs its limits in
  // order, and the arguments may be reversed.
  return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

// ---- the shared generator ----

void Random::InitState(int seed) { Shared().InitState(seed); }

uint32_t Random::NextUInt() {
  if (g_answerer) return static_cast<uint32_t>(g_answerer(detail::RandomDrawKind::Raw, 0, 4294967296.0));
  return Shared().NextUInt();
}

float Random::value() {
  if (g_answerer) return static_cast<float>(g_answerer(detail::RandomDrawKind::Value, 0, 1));
  return Shared().value();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;  // no draw, scripted or not
  // The answerer receives the bounds as given, possibly reversed, and its answer is cast without a
  // range check.
  if (g_answerer) return static_cast<int>(g_answerer(detail::RandomDrawKind::Integer, minInclusive, maxExclusive));
  return Shared().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (g_answerer) return static_cast<float>(g_answerer(detail::RandomDrawKind::Float, minInclusive, maxInclusive));
  return Shared().Range(minInclusive, maxInclusive);
}

// Draws from the shared generator directly, bypassing the answerer, so an answerer can call it
// without recursing. Value and Raw ignore min and max.
double detail::SeededDraw(RandomDrawKind kind, double min, double max) {
  switch (kind) {
    case RandomDrawKind::Integer:
      return Shared().Range(static_cast<int>(min), static_cast<int>(max));
    case RandomDrawKind::Float:
      return Shared().Range(static_cast<float>(min), static_cast<float>(max));
    case RandomDrawKind::Value:
      return Shared().value();
    case RandomDrawKind::Raw:
      return Shared().NextUInt();
  }
  return 0;
}

// Passing an empty answerer returns Random to its seeded stream, which stood still while answers
// were scripted unless SeededDraw was used.
void detail::SetRandomAnswerer(RandomAnswerer answerer) {
  Statics::RegisterReset(&g_answerer, [] { g_answerer = nullptr; });
  g_answerer = std::move(answerer);
}

}  // namespace Engine
