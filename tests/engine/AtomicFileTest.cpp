#include <gtest/gtest.h>

#include "common/ScratchFolder.h"
#include "engine/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile::TakeFailures;
using Engine::AtomicFile::Write;

class AtomicFileTest : public SwervixTest::ScratchFolderTest {};

// A folder where the temporary file should go fails the write, also for root.
TEST_F(AtomicFileTest, FailedWritesAreKeptForTheNextTakeAndOnlyThem) {
  const fs::path blocked = folder() / "blocked";
  fs::create_directories(folder() / "blocked.tmp" / "inside");

  ASSERT_TRUE(Write(folder() / "fine", "x").ok());
  const auto failed = Write(blocked, "x", folder() / "blocked.tmp");
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error.find("blocked.tmp"), std::string::npos) << failed.error;
  EXPECT_EQ(TakeFailures(), std::vector<std::string>{failed.error});
  EXPECT_EQ(TakeFailures(), std::vector<std::string>{});

  for (int i = 0; i < 40; ++i) Write(blocked, "x", folder() / "blocked.tmp");
  const std::vector<std::string> many = TakeFailures();
  ASSERT_EQ(many.size(), 33u);
  EXPECT_EQ(many.back(), "and 8 more failed writes");

  // Left untaken, a failure does not reach the next test.
  Write(blocked, "x", folder() / "blocked.tmp");
  Engine::Statics::ResetAll();
  EXPECT_EQ(TakeFailures(), std::vector<std::string>{});
}

}  // namespace
