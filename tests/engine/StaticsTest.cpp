/*
 * Callbacks and a log sink write into lists of strings, and comparing a list shows both which of
 * them ran and in what order. For the statics, callbacks are registered under the address of a
 * variable and ResetAll then runs them. Resets go first and releases after them, each group from
 * the newest to the oldest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Statics.h"

namespace {

TEST(Statics, ResetsRunNewestFirstAndRegisterOncePerKey) {
  static int first = 0;
  static int second = 0;
  // The lambdas capture nothing, so what they write to has to be static. That also keeps the list
  // between repeated runs in one process, hence the clear.
  static std::vector<std::string> order;
  order.clear();
  first = 1;
  second = 2;
  Engine::Statics::RegisterReset(&first, [] { first = 0; order.push_back("first"); });
  Engine::Statics::RegisterReset(&second, [] { second = 0; order.push_back("second"); });
  // A key already registered keeps its first callback and its place in the order; this one is
  // dropped.
  Engine::Statics::RegisterReset(&first, [] { order.push_back("duplicate"); });
  Engine::Statics::ResetAll();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

// What a static points at goes only once every static has let go of it, whatever came first.
TEST(Statics, ReleasesRunAfterEveryResetNewestFirst) {
  static std::vector<std::string> order;
  static int pointer = 0, newer = 0;
  order.clear();
  // The older release is registered before the reset and the newer one after it, so running in
  // plain registration order, forwards or backwards, would give another result.
  Engine::Statics::RegisterRelease(&order, [] { order.push_back("release older"); });
  Engine::Statics::RegisterReset(&pointer, [] { order.push_back("reset"); });
  Engine::Statics::RegisterRelease(&newer, [] { order.push_back("release newer"); });
  Engine::Statics::RegisterReset(&pointer, [] { order.push_back("duplicate"); });
  Engine::Statics::ResetAll();
  EXPECT_EQ(order, (std::vector<std::string>{"reset", "release newer", "release older"}));
}

TEST(Log, SinkReceivesLevelAndLine) {
  std::vector<std::string> lines;
  Engine::Log::SetSink([&](Engine::Log::Level level, std::string_view line) {
    lines.push_back(std::string(Engine::Log::LevelName(level)) + ":" + std::string(line));
  });
  Engine::Log::Warning("disk almost full");
  Engine::Log::Error("disk full");
  // The sink holds a reference to the local list, so it is removed before the list goes out of
  // scope.
  Engine::Log::SetSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"warning:disk almost full", "error:disk full"}));
}

}  // namespace
