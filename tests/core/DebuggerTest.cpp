// The silent debugger: its colour and tab texts, the table renderer, the thread-safe calls that only
// post to the main thread, and the settings asset's default.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/TestWorld.h"
#include "core/debug/Debugger.h"
#include "core/debug/DebuggerSettings.h"
#include "core/json/Value.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/utils/JSON.h"

namespace CoreTest {
namespace {

using ZQCore::Debugging::Debugger;
using ZQCore::Debugging::DebuggerSettingsScriptable;
using ZQCore::Utils::ActionsDispatcher;

// Checks the debugger's text helpers, then its calls and settings inside a test world. The Sync
// calls only queue an action on ActionsDispatcher, and a world step empties that queue. Settings
// come from the default constructor, from JSON or through Debugger::Init, which ends up with a
// list as long as the default one.
TEST(Debugger, ColoursAndTabs) {
  const std::vector<std::pair<int, const char*>> colours = {
      {0, "C0C0C0FF"}, {1, "FF0000FF"}, {2, "00FFFFFF"}, {3, "00FF00FF"},
      {4, "FFFF00FF"}, {5, "000000FF"}, {9, "C0C0C0FF"}, {-1, "C0C0C0FF"},
  };
  for (const auto& [colour, text] : colours) EXPECT_STREQ(Debugger::GetColour(colour), text) << colour;
  EXPECT_EQ(Debugger::GetTabs(3), "\t\t\t");
  EXPECT_EQ(Debugger::GetTabs(0), "");
  EXPECT_EQ(Debugger::GetTabs(-1), "");
}

// Entries keep the order of the JSON text, an empty table stays on one line, and the opening brace
// is not indented because it follows its key.
TEST(Debugger, ATableRendersOneTabDeeperPerLevel) {
  const ZQCore::Json::Value decoded =
      JSON::JsonDecode(R"({"id":"p1","level":3,"stats":{"coins":10,"cars":["red",{"paint":"blue"}]},"empty":{}})");
  ASSERT_TRUE(decoded.AsTable());
  EXPECT_EQ(Debugger::ServerObjectAsString(*decoded.AsTable(), 0),
            "{\n"
            "\t\"id\": \"p1\",\n"
            "\t\"level\": 3,\n"
            "\t\"stats\": {\n"
            "\t\t\"coins\": 10,\n"
            "\t\t\"cars\": [\n"
            "\t\t\t\"red\",\n"
            "\t\t\t{\n"
            "\t\t\t\t\"paint\": \"blue\"\n"
            "\t\t\t}\n"
            "\t\t]\n"
            "\t},\n"
            "\t\"empty\": {}\n"
            "}");
  // The second argument is the depth of the table itself: at 2 the entry gets three tabs and the
  // closing brace two.
  const ZQCore::Json::Value inner = JSON::JsonDecode(R"({"a":1})");
  EXPECT_EQ(Debugger::ServerObjectAsString(*inner.AsTable(), 2), "{\n\t\t\t\"a\": 1\n\t\t}");
}

TEST(Debugger, AThreadSafeCallFromAWorkerPostsOneActionAndPrintsNothing) {
  Engine::Testing::World world;
  // Lines logged while the world starts up fall before the count taken next, so they cannot be
  // mistaken for debugger output.
  world.Step();
  const size_t lines = world.logLines().size();
  std::thread worker([] { Debugger::LogSync("from a worker"); });
  // After the join the worker's post is complete, so the pending count can be compared exactly.
  worker.join();
  EXPECT_EQ(ActionsDispatcher::PendingCount(), 1u);
  Debugger::WarningSync("w");
  Debugger::ErrorSync("e");
  Debugger::AssertSync(false, "a");
  Debugger::LogHashtableAsJsonSync("t", ZQCore::Json::Table());
  EXPECT_EQ(ActionsDispatcher::PendingCount(), 5u) << "one per call";
  world.Step();
  EXPECT_EQ(ActionsDispatcher::PendingCount(), 0u);
  Debugger::Log("plain");
  Debugger::Error("plain");
  // Covers the five queued actions that the step ran as well as the two direct calls: none of them
  // may add a log line.
  EXPECT_EQ(world.logLines().size(), lines);
}

TEST(Debugger, ANewSettingsAssetIsCompleteDisabledAndSortedByName) {
  const DebuggerSettingsScriptable settings;
  ASSERT_EQ(settings.Settings().size(), std::size(SharedSystems::ALL_SYSTEMS));
  EXPECT_EQ(settings.Settings().front().SystemName(), "ADS");
  for (size_t i = 0; i < settings.Settings().size(); ++i) {
    EXPECT_FALSE(settings.Settings()[i].IsEnabled());
    if (i > 0) {
      // Strictly less, so a system listed twice fails as well as one out of order. Together with
      // the size check above, this ties the list to ALL_SYSTEMS.
      EXPECT_LT(settings.Settings()[i - 1].SystemName(), settings.Settings()[i].SystemName());
    }
  }
  EXPECT_TRUE(settings.DebugConsoleEnabled());

  Engine::Testing::World world;
  Debugger::Init<SharedSystems::Systems>();  // none is shipped: the new asset's default
  EXPECT_EQ(Debugger::Settings().Settings().size(), settings.Settings().size());
  Debugger::IgnoreStackTrace("at Foo()");
  EXPECT_EQ(Debugger::IgnoredStackTraces().count("at Foo()"), 1u);
}

TEST(DebuggerSettings, ReadsItsJsonFormAndRefusesAnythingElse) {
  auto read = DebuggerSettingsScriptable::FromJson(
      R"({"debuggerSettings":[{"system":"HAPTICS","enabled":true}],"debugConsoleEnabled":false})");
  ASSERT_TRUE(read);
  // The list holds just what the JSON names; systems left out are not filled in from the defaults.
  ASSERT_EQ(read->Settings().size(), 1u);
  EXPECT_EQ(read->Settings()[0].DebugSystem(), SharedSystems::Systems::HAPTICS);
  EXPECT_TRUE(read->Settings()[0].IsEnabled());
  EXPECT_FALSE(read->DebugConsoleEnabled());
  read->SetAllEnabled(false);
  EXPECT_FALSE(read->Settings()[0].IsEnabled());
  // Among the refused forms are an array at the top level, an unknown system name, and a number
  // where a boolean is expected. One bad entry refuses the whole text.
  for (const char* bad : {"", "[]", R"({"debuggerSettings":[{"system":"NOPE","enabled":true}]})",
                          R"({"debuggerSettings":[{"system":"ADS","enabled":1}]})"}) {
    EXPECT_FALSE(DebuggerSettingsScriptable::FromJson(bad)) << bad;
  }
}

}  // namespace
}  // namespace CoreTest
