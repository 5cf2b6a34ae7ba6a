// The application's version and version comparison.
#include <gtest/gtest.h>

#include <string>

#include "common/TestWorld.h"
#include "core/utils/Application.h"
#include "engine/Application.h"

namespace CoreTest {
namespace {

using ZQCore::Utils::Application;

// Pins how a version string is shaped and compared. The first test goes through the engine's
// current version, so it needs a world, while the second passes both strings directly. Both walk a
// table and print the row's values on failure.
TEST(ApplicationVersion, IsTheEnginesVersionCutOrPaddedToADepth) {
  Engine::Testing::World world;
  EXPECT_EQ(Application::GetApplicationVersion(), "1.4.4.1786");
  struct Case {
    int depth;
    const char* expected;
  };
  // Depths below 1 act as 1. With four components, depth 2 drops the last two, depth 4 changes
  // nothing and depth 5 appends one ".0".
  const Case cases[] = {
      {-1, "1"}, {0, "1"}, {1, "1"}, {2, "1.4"}, {4, "1.4.4.1786"}, {5, "1.4.4.1786.0"}, {6, "1.4.4.1786.0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::GetApplicationVersion(c.depth), c.expected) << c.depth;

  Engine::Application::SetVersion("2.1");
  // The new value shows up at once, so the version is read again after a change. Without a depth
  // nothing is padded; depth 3 adds one zero.
  EXPECT_EQ(Application::GetApplicationVersion(), "2.1");
  EXPECT_EQ(Application::GetApplicationVersion(3), "2.1.0");
}

// The comparison is strict: versions that come out equal, such as 1.01 and 1.1, give false.
TEST(ApplicationVersion, PrecedesComparesComponentsAsNumbersAndNeverFails) {
  struct Case {
    const char* version;
    const char* other;
    bool precedes;
  };
  const Case cases[] = {
      {"1.4.4", "1.4.10", true},  // numbers, not text
      {"1.4.10", "1.4.4", false},
      {"1.5", "1.4.9", false},
      {"1.4.9", "1.5", true},
      {"1.4.4.1786", "1.4.4", false},  // equal prefix
      {"1.4.4", "1.4.4", false},
      {"1.4", "1.4.1", true},  // a missing component is 0
      {"1.4", "1.4.0", false},
      {"1.01", "1.1", false},
      {"1.4b", "1.5", true},  // leading digits
      {"1.4b", "1.4", false},
      {"1.x", "1.0", false},  // no digits: 0
      {"1.x", "1.1", true},
      {"1.-2", "1.0", false},
      {"", "0", false},
      {"", "0.1", true},
      {"1.99999999999999999999999", "1.99999999999999999999998", false},  // past any integer width
      {"1.99999999999999999999998", "1.99999999999999999999999", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Application::PrecedesVersion(c.version, c.other), c.precedes) << c.version << " vs " << c.other;
}

}  // namespace
}  // namespace CoreTest
