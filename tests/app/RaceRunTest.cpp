// `swervix` plays the race on a fresh data folder: the tutorial first, the first level once the
// tutorial was finished; the autopilot presses the buttons and scripted taps steer.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "app/GameRunTest.h"
#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "gameplay/GameManager.h"

namespace {

class RaceRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.frames = 900;
  }

  std::string Run() {
    PrepareRun();
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    return out.str();
  }

};

// The first level's line names its track; its corners are steered right, then left, in turn.
TEST_F(RaceRunTest, TheAutopilotFinishesTheTutorialAndThenTheFirstLevel) {
  options.frames = 7200;
  const std::string out = Run();
  EXPECT_LT(out.find("scene Boot loaded"), out.find("screen: race"));
  std::vector<std::string> lines = GameLines(out);
  const std::vector<std::string> tutorial{"track: tutorial, 5 sections", "screen: race",
                                          "tutorial: car on the start line", "start button ready",
                                          "start pressed", "car driving", "steer right", "steer left", "finished"};
  ASSERT_GT(lines.size(), tutorial.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + tutorial.size()), tutorial);
  EXPECT_EQ(lines[tutorial.size()].rfind("track: level 1, ", 0), 0u) << lines[tutorial.size()];
  std::vector<std::string> level;
  bool right = true;
  size_t i = tutorial.size() + 1;
  for (; i < lines.size() && (level.empty() || level.back().rfind("game over: ", 0) != 0); ++i) {
    if (lines[i].rfind("steer ", 0) == 0) {
      EXPECT_EQ(lines[i], right ? "steer right" : "steer left");
      right = !right;
    } else {
      level.push_back(lines[i]);
    }
  }
  // Straight after the tutorial the car is on the line at once; the countdown's "go" starts it.
  EXPECT_EQ(level, (std::vector<std::string>{"level 1: car on the start line", "banner: Level 1", "3", "2", "1", "go",
                                             "car driving", "finished", "screen: game over", "game over: won"}));
  ASSERT_LT(i, lines.size());
  EXPECT_EQ(lines[i].rfind("track: level 2, ", 0), 0u) << "the autopilot leaves the result for the next level";
}

TEST_F(RaceRunTest, ScriptedTapsSteerRightThenBack) {
  options.autoplay = false;
  options.taps = {{10, 10.5}};
  EXPECT_EQ(GameLines(Run()),
            (std::vector<std::string>{"track: tutorial, 5 sections", "screen: race", "tutorial: car on the start line",
                                      "start button ready", "start pressed", "car driving", "steer right",
                                      "steer left"}));
}

TEST_F(RaceRunTest, AfterTheTutorialAStartOpensTheStartScreenAndPlaysLevelOne) {
  ASSERT_NO_FATAL_FAILURE(SkipTheTutorial());
  // The built-in first level; the car's leap lands during the countdown.
  EXPECT_EQ(GameLines(Run()),
            (std::vector<std::string>{"screen: start", "track: level 1, 7 sections, 1 with coins", "play pressed",
                                      "screen: race", "banner: Level 1", "3", "level 1: car on the start line", "2",
                                      "1", "go", "car driving", "steer right", "steer left"}));
}

TEST_F(RaceRunTest, OnTheFirstStartScreenTheAutopilotSwitchesSoundOffAndOnInTheSettingsBeforePlaying) {
  ASSERT_NO_FATAL_FAILURE(SkipTheTutorial());
  const std::string out = Run();
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.find("PopUpSettings") != std::string::npos || line.rfind("swervix: settings: ", 0) == 0 ||
        line.rfind("swervix: remove-ads", 0) == 0 || line.rfind("swervix: mission", 0) == 0 ||
        line.rfind("swervix: cross-promotion", 0) == 0 ||
        line == "swervix: play pressed") {
      lines.push_back(line.substr(9));
    }
  }
  // No mission card: nothing starts the quest engine in this game. Offline no cross-promotion ad.
  EXPECT_EQ(lines, (std::vector<std::string>{"remove-ads button: shown", "popup opened: PopUpSettings",
                                             "settings: sound effects off", "settings: sound effects on",
                                             "popup closed: PopUpSettings", "play pressed"}));
}

}  // namespace
