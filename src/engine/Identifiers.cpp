/*
 * Feeds guids, integers and the session id from one shared generator state, so each draw, a first
 * read of the session id included, shifts what later draws return. Public calls that draw or seed
 * go through Changed(), which registers the reset to the default seed before the state moves.
 */
#include "engine/Identifiers.h"

#include <optional>
#include <random>

#include "engine/Statics.h"

namespace Engine {
namespace {

// splitmix64: every seed gives a full-period sequence of well-mixed 64-bit outputs.
struct Generator {
  uint64_t state = Identifiers::DEFAULT_SEED;

  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

Generator g_generator;
std::optional<int64_t> g_sessionId;

Generator& Changed() {
  Statics::RegisterReset(&g_generator, [] { g_generator = Generator{}; });
  return g_generator;
}

}  // namespace

void Identifiers::Seed(uint64_t seed) { Changed().state = seed; }

void Identifiers::SeedFromSystem() {
  std::random_device device;
  Seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

std::string Identifiers::NewGuid() {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Braced initialisers run left to right, so the reset is registered before the second draw uses
  // the generator directly.
  const uint64_t halves[2] = {Changed().Next(), g_generator.Next()};
  std::string text;
  text.reserve(36);
  for (int nibble = 0; nibble < 32; ++nibble) {
    if (nibble == 8 || nibble == 12 || nibble == 16 || nibble == 20) text += '-';
    const uint64_t half = halves[nibble / 16];
    // Nibble 0 shifts by 60 and nibble 15 by 0, so each half prints its highest digit first.
    text += kDigits[(half >> (60 - 4 * (nibble % 16))) & 0xF];
  }
  return text;
}

// Dropping 33 bits leaves 31, so the cast cannot give a negative number.
int32_t Identifiers::NextInt32() { return static_cast<int32_t>(Changed().Next() >> 33); }

int64_t Identifiers::NextInt64() { return static_cast<int64_t>(Changed().Next() >> 1); }

int64_t AnalyticsSessionInfo::sessionId() {
  if (!g_sessionId) SetSessionId(Identifiers::NextInt64());
  return *g_sessionId;
}

void AnalyticsSessionInfo::SetSessionId(int64_t id) {
  Statics::RegisterReset(&g_sessionId, [] { g_sessionId.reset(); });
  g_sessionId = id;
}

}  // namespace Engine
