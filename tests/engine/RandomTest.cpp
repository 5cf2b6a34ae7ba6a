/*
 * Pins down the engine's random numbers: the shared generator behind the static Random calls,
 * separate RandomGenerator objects, and draws answered by a script. The shared generator is global
 * state, so a test seeds it before relying on exact values, or starts from the default state that
 * the fixture restores after each test. Draw reads raw 32-bit values from it, which lets sequences
 * be compared across seeds, resets and instances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <vector>

#include "common/ScriptedRandom.h"
#include "common/TestWorld.h"
#include "engine/Random.h"
#include "engine/Statics.h"

namespace {

using Engine::Random;

class RandomTest : public testing::Test {
 protected:
  // Runs even when an assertion cut the test short, so a seed or position left by one test can't
  // leak into the next.
  void TearDown() override { Engine::Statics::ResetAll(); }
};

// Moves the shared generator on by count steps, so a second call continues the sequence; reseed
// before comparing two calls.
std::vector<uint32_t> Draw(int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(Random::NextUInt());
  return out;
}

// Reference outputs from an independent implementation of the documented algorithm: a change here
// changes every track generated for a seed.
TEST_F(RandomTest, SeedsGiveTheDocumentedSequence) {
  const std::pair<int, std::vector<uint32_t>> cases[] = {
      {42, {0x5c04bf7d, 0x5846f0d9, 0xdd2dfc3b, 0x8a8c6ad6}},
      {0, {0xfb9d56bf, 0x1c1b4895, 0x76e71827, 0xdcc6535f}},
      {-1, {0x42fc3160, 0xb86a7eb6, 0xada2c77c, 0xcef981a6}},
  };
  for (const auto& [seed, expected] : cases) {
    Random::InitState(seed);
    EXPECT_EQ(Draw(4), expected) << seed;
  }
}

TEST_F(RandomTest, ResetRestoresTheDefaultSeed) {
  // Taken without InitState on purpose: this relies on the generator starting from its default
  // seed.
  const auto first = Draw(8);
  Engine::Statics::ResetAll();
  EXPECT_EQ(Draw(8), first);
  Random::InitState(Random::DEFAULT_SEED);
  EXPECT_EQ(Draw(8), first);
  Random::InitState(7);
  EXPECT_NE(Draw(8), first);
}

TEST_F(RandomTest, IntegerRangesStayInBoundsAndCoverEveryValue) {
  struct Case {
    int min, max, low, high;  // expected results lie in [low, high]
  };
  // The upper bound is excluded, so 0..1 can only give 0, while equal bounds give that bound. The
  // last case spans more values than an int can count.
  const Case cases[] = {
      {0, 1, 0, 0},         {5, 5, 5, 5},      {-3, 3, -3, 2},
      {3, -3, -2, 3},  // reversed: (max, min]
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
  };
  Random::InitState(1);
  for (const auto& c : cases) {
    std::vector<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.low) << c.min << ".." << c.max;
      ASSERT_LE(r, c.high) << c.min << ".." << c.max;
      // Widened because INT_MAX - 1 minus INT_MIN is 4294967294, which overflows int. Coverage is
      // checked only for narrow ranges; 2000 draws over at most six values leave practically no
      // chance of missing one.
      if (c.high - static_cast<int64_t>(c.low) < 16) seen.push_back(r);
    }
    if (!seen.empty()) {
      for (int v = c.low; v <= c.high; ++v) EXPECT_NE(std::count(seen.begin(), seen.end(), v), 0) << v;
    }
  }
}

TEST_F(RandomTest, IntegerDrawsAreUniform) {
  Random::InitState(123);
  int buckets[10] = {};
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) ++buckets[Random::Range(0, 10)];
  // Each bucket expects 10000 and may be off by 1000. The standard deviation is about 95, so only
  // a real bias would trip this, and the fixed seed makes the outcome repeatable.
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

TEST_F(RandomTest, FloatDrawsStayWithinInclusiveBounds) {
  Random::InitState(9);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    const float r = Random::Range(-2.5f, 7.25f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 7.25f);
    const float reversed = Random::Range(1.0f, 0.0f);
    ASSERT_GE(reversed, 0.0f);
    ASSERT_LE(reversed, 1.0f);
  }
  // The standard error of this mean is about 0.002, so the tolerance is near five of them.
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

// ---- generator instances ----

TEST_F(RandomTest, InstancesDrawTheSharedSequenceAndLeaveTheSharedGeneratorAlone) {
  Random::InitState(42);
  const auto shared = Draw(4);
  Random::InitState(5);
  const uint32_t sharedNext = Random::NextUInt();
  // Seeded with 5 again so that the last check notices if any draw from a or b moved the shared
  // generator.
  Random::InitState(5);

  Engine::RandomGenerator a(42), b(42);
  std::vector<uint32_t> fromA, fromB;
  for (int i = 0; i < 4; ++i) fromA.push_back(a.NextUInt());
  // Read after a has finished its four draws: if the two objects shared state, b would return
  // draws five to eight.
  for (int i = 0; i < 4; ++i) fromB.push_back(b.NextUInt());
  EXPECT_EQ(fromA, shared);
  EXPECT_EQ(fromB, shared);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    const double u = a.NextDouble();
    ASSERT_EQ(u, b.NextDouble());
    ASSERT_GE(u, 0.0);
    // NextDouble excludes 1, unlike Random::value(), whose test accepts it.
    ASSERT_LT(u, 1.0);
  }
  EXPECT_EQ(Random::NextUInt(), sharedNext);
}

TEST_F(RandomTest, UnseededInstancesDifferAndRepeatInTheNextWorldWithTheSameSeed) {
  auto run = [](int seed) {
    // The world ends with the lambda, so each run gives its unseeded generators a fresh world, and
    // their values depend only on the seed and the order of creation.
    Engine::Testing::World world({.seed = seed});
    Engine::RandomGenerator first, second;
    return std::pair{first.NextUInt(), second.NextUInt()};
  };
  const auto once = run(1);
  EXPECT_NE(once.first, once.second);
  EXPECT_EQ(run(1), once);
  EXPECT_NE(run(2), once);
}

// ---- scripted draws ----

TEST_F(RandomTest, ScriptedDrawsAnswerInOrderRecordEachAndThenTheSeededStreamResumes) {
  using Engine::Testing::RandomDraw;
  Random::InitState(11);
  const auto seeded = Draw(3);
  Random::InitState(11);
  // Uses up seeded[0], so the stream must continue at seeded[1] after the script; scripted answers
  // must not advance it.
  Random::NextUInt();
  {
    // Four answers serve five calls, because the empty range takes none. The script stops
    // answering at the end of this block.
    Engine::Testing::ScriptedRandom script({3, 0.25, 0.5, 7});
    EXPECT_EQ(Random::Range(0, 10), 3);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range draws nothing";
    EXPECT_EQ(Random::Range(1.0f, 2.0f), 0.25f) << "answered as scripted, bounds or not";
    EXPECT_EQ(Random::value(), 0.5f);
    EXPECT_EQ(Random::NextUInt(), 7u);
    const std::vector<std::tuple<RandomDraw::Kind, double, double, double>> expected{
        {RandomDraw::Kind::Integer, 0, 10, 3},
        {RandomDraw::Kind::Float, 1, 2, 0.25},
        {RandomDraw::Kind::Value, 0, 1, 0.5},
        {RandomDraw::Kind::Raw, 0, 4294967296.0, 7},
    };
    // Fatal on a mismatch, as the loop below indexes draws() by the expected size.
    ASSERT_EQ(script.draws().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const RandomDraw& d = script.draws()[i];
      EXPECT_EQ(std::tuple(d.kind, d.min, d.max, d.answer), expected[i]) << i;
    }
  }
  EXPECT_EQ(Random::NextUInt(), seeded[1]);
  EXPECT_EQ(Random::NextUInt(), seeded[2]);
}

TEST_F(RandomTest, AnExhaustedScriptIsLoggedAndFallsBackToTheSeededStream) {
  Engine::Testing::World world;
  Random::InitState(4);
  const uint32_t seeded = Random::NextUInt();
  Random::InitState(4);
  Engine::Testing::ScriptedRandom script(std::vector<double>{});
  // Running out is reported as an error, yet the caller still gets the first value of the seeded
  // stream.
  EXPECT_EQ(Random::NextUInt(), seeded);
  world.ExpectLog(Engine::Log::Level::Error, "script ran out");
}

}  // namespace
