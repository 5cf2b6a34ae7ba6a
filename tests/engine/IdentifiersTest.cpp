// The identifier source: its forms, its seeding, and its independence from the engine's generator.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "common/TestWorld.h"
#include "engine/Identifiers.h"
#include "engine/Random.h"

namespace {

using Engine::AnalyticsSessionInfo;
using Engine::Identifiers;

TEST(Identifiers, GuidsAreLowerCaseHexInGroupsAndNumbersAreNonNegative) {
  Engine::Testing::World world;
  // regex_match must consume the whole string, so braces, upper case or a missing hyphen would
  // fail: 32 hex digits and four hyphens, 36 characters.
  const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = Identifiers::NewGuid();
    EXPECT_TRUE(std::regex_match(id, guid)) << id;
    seen.insert(id);
    EXPECT_GE(Identifiers::NextInt32(), 0);
    EXPECT_GE(Identifiers::NextInt64(), 0);
  }
  // The set drops repeats, so it reaches 200 only if no two draws were equal.
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Identifiers, ASeedGivesItsSequenceAndTheEnginesGeneratorDoesNotMove) {
  Engine::Testing::World world;
  Identifiers::Seed(7);
  const std::string first = Identifiers::NewGuid();
  const int64_t number = Identifiers::NextInt64();
  Identifiers::Seed(8);
  EXPECT_NE(Identifiers::NewGuid(), first);

  Engine::Random::InitState(3);
  // The reference value: the engine's first draw after InitState(3), with no identifier drawn in
  // between.
  const uint32_t draw = Engine::Random::NextUInt();
  Engine::Random::InitState(3);
  // The identifier draws now sit between InitState(3) and NextUInt. If they consumed the engine's
  // generator, the draw below would differ from the reference. They also repeat the earlier order,
  // GUID then number, since each draw moves the sequence on.
  Identifiers::Seed(7);
  EXPECT_EQ(Identifiers::NewGuid(), first);
  EXPECT_EQ(Identifiers::NextInt64(), number);
  EXPECT_EQ(Engine::Random::NextUInt(), draw);
}

TEST(Identifiers, TheAnalyticsSessionIdIsOnePerProcessAndSettable) {
  int64_t first = 0;
  {
    Engine::Testing::World world;
    first = AnalyticsSessionInfo::sessionId();
    EXPECT_GE(first, 0);
    EXPECT_EQ(AnalyticsSessionInfo::sessionId(), first);
    // The value 42 must not outlive this world: the next one expects the first id again.
    AnalyticsSessionInfo::SetSessionId(42);
    EXPECT_EQ(AnalyticsSessionInfo::sessionId(), 42);
  }
  Engine::Testing::World world;  // the same seed: the same first draw, as a new process of that seed
  EXPECT_EQ(AnalyticsSessionInfo::sessionId(), first);
}

}  // namespace
