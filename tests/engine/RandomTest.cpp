#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/Random.h"
#include "engine/Statics.h"

namespace {

using Engine::Random;

class RandomTest : public testing::Test {
 protected:
  void TearDown() override { Engine::Statics::ResetAll(); }
};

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
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
