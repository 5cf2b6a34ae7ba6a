// `swervix --analytics-log`: the boot run's analytics events, one per line, only with the option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Services.h"
#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/Statics.h"

namespace {

class AnalyticsLogTest : public SwervixTest::ScratchFolderTest {
 protected:
  // One run of the boot scene on the test's data folder; the lines it printed.
  // With `levels`, the run plays that many levels with the autopilot instead of stopping at frame 3.
  std::vector<std::string> Run(bool analyticsLog, std::optional<int64_t> levels = std::nullopt) {
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    Engine::Application::SetTemporaryCachePath((folder() / "cache").string());
    Swervix::App::Options options;
    options.dataDir = (folder() / "data").string();
    options.fixedClock = true;
    options.frames = 3;
    if (levels) {
      options.autoplay = true;
      options.levels = levels;
      options.frames = 20000;  // a bound only
    }
    options.analyticsLog = analyticsLog;
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    Engine::Statics::ResetAll();  // what the next process starts from
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // The play time is the session's on the device clock, which the executable reads from the machine.
  static std::vector<std::string> Analytics(const std::vector<std::string>& lines) {
    static const std::regex playTime(R"("app_play_time":\d+)");
    std::vector<std::string> events;
    for (const std::string& line : lines) {
      if (line.starts_with("swervix: analytics: ")) {
        events.push_back(std::regex_replace(line.substr(20), playTime, R"("app_play_time":T)"));
      }
    }
    return events;
  }

  static size_t IndexOf(const std::vector<std::string>& lines, const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(start) != std::string::npos) return i;
    }
    return lines.size();
  }
};

TEST_F(AnalyticsLogTest, PrintsTheRunsEventsWithTheInstallOnlyOnANewDataFolder) {
  const auto first = Run(true);
  EXPECT_EQ(Analytics(first), (std::vector<std::string>{
                                  R"(player_install {"game_device_platform":"android"})",
                                  R"(app_session {"app_action_context":"STARTED", "app_action_value":0})",
                                  R"(app_session {"app_action_context":"ENDED", "app_play_time":T, "app_ad_time":0})",
                              }));
  const size_t started = IndexOf(first, R"(app_session {"app_action_context":"STARTED")");
  EXPECT_GT(started, IndexOf(first, "start-up complete"));
  EXPECT_LT(started, IndexOf(first, "focus gained: resume sequence run")) << "the first focus gain starts it";

  const auto second = Run(true);
  EXPECT_EQ(IndexOf(second, "player_install"), second.size()) << "not again on that data folder";
  EXPECT_EQ(Analytics(second).size(), 2u);

  EXPECT_EQ(Analytics(Run(false)), std::vector<std::string>{}) << "nothing without the option";
}

TEST_F(AnalyticsLogTest, APlayedLevelPrintsTheSessionAroundItAndTheInstallOnlyOnce) {
  // A fresh folder: the autopilot plays the tutorial, then the level.
  const auto first = Run(true, 1);
  ASSERT_NE(IndexOf(first, "quitting after 1 level"), first.size()) << "the level was played to its end";
  const auto events = Analytics(first);
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::string& event) { return event.starts_with("player_install "); }),
            1);
  const size_t started = IndexOf(first, R"(app_session {"app_action_context":"STARTED")");
  ASSERT_LT(started, first.size());
  EXPECT_LT(started, IndexOf(first, "focus gained: resume sequence run")) << "the first focus gain starts it";
  EXPECT_LT(started, IndexOf(first, "game over: won"));

  const auto second = Run(true, 1);
  EXPECT_EQ(IndexOf(second, "player_install"), second.size()) << "not again on that data folder";
  EXPECT_NE(IndexOf(second, "app_session"), second.size());

  EXPECT_EQ(Analytics(Run(false, 1)), std::vector<std::string>{}) << "nothing without the option";
}

}  // namespace
