#pragma once
// Random identifiers (event join ids, session ids, install ids), drawn from a generator of their own
// so that making one never moves Engine::Random, whose order of draws the track and skid results
// depend on. The app seeds it from the system, a test world from its seed. Main thread only.
// Resets to DEFAULT_SEED.
#include <cstdint>
#include <string>

namespace Engine {

class Identifiers {
 public:
  static constexpr uint64_t DEFAULT_SEED = 0;

  static void Seed(uint64_t seed);
  static void SeedFromSystem();

  // 128 random bits as 32 lower-case hexadecimal digits in 8-4-4-4-12 groups.
  static std::string NewGuid();
  // Uniform in [0, 2^31 - 1] and [0, 2^63 - 1].
  static int32_t NextInt32();
  static int64_t NextInt64();
};

// The engine's analytics session id: one random non-negative 64-bit number per process, drawn from
// the identifier source when first read. Tests may set it.
class AnalyticsSessionInfo {
 public:
  static int64_t sessionId();
  static void SetSessionId(int64_t id);
};

}  // namespace Engine
