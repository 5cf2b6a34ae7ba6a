// `swervix --levels N` plays N levels in a row, offline, going round through the start screen, and
// quits at the end of the frame in which the N-th has ended; a second run goes on from the saved
// level counter. On a fresh folder the tutorial comes first and is no level; a fall keeps the number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTest.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "gameplay/GameManager.h"

namespace {

using Lines = std::vector<std::string>;

class LevelsRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.seed = 5;
    options.frames = 20000;  // a bound only: the level count ends the run
  }
  std::string Run() {
    PrepareRun();
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    return out.str();
  }
  // What the start screen shows each time it opens: its level, the balance, and the cars.
  static Lines StartScreens(const std::string& out) {
    Lines kept;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("swervix: start screen: ", 0) == 0 || line.rfind("swervix: cars: ", 0) == 0) {
        kept.push_back(line.substr(9));
      }
    }
    return kept;
  }
  // The lines starting with `prefix`.
  static Lines Only(const Lines& lines, const std::string& prefix) {
    Lines kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return kept;
  }
};

TEST_F(LevelsRunTest, LevelsFollowEachOtherThroughTheStartScreenAndASecondRunGoesOn) {
  SkipTheTutorial();
  options.levels = 2;
  const std::string out = Run();
  const Lines lines = GameLines(out);
  EXPECT_EQ(Only(lines, "banner: "), (Lines{"banner: Level 1", "banner: Level 2"}));
  EXPECT_EQ(Only(lines, "game over: "), (Lines{"game over: won", "game over: won"}));
  EXPECT_EQ(Only(lines, "screen: "), (Lines{"screen: start", "screen: race", "screen: game over", "screen: start",
                                            "screen: race", "screen: game over", "screen: start"}));
  // Each level: its banner and the countdown, the car landing on the line during it, then the car drives.
  const auto banner = std::find(lines.begin(), lines.end(), "banner: Level 2");
  ASSERT_GE(std::distance(banner, lines.end()), 7);
  EXPECT_EQ(Lines(banner, banner + 7),
            (Lines{"banner: Level 2", "3", "level 2: car on the start line", "2", "1", "go", "car driving"}));
  const size_t quitting = out.find("swervix: quitting after 2 levels");
  ASSERT_NE(quitting, std::string::npos);
  EXPECT_LT(out.rfind("screen: start"), quitting) << "the level ends when its game-over screen goes";
  EXPECT_NE(out.find("quit sequence run", quitting), std::string::npos) << "the run ends through the quit sequence";

  const std::string cars =
      "cars: 09_Muscle_Red (equipped) [selected] 03_Compact_Yellow (locked) 05_Pickup_Green (locked) "
      "next-car (locked)";
  // The run ends before the third start screen has shown its level; each win pays its bonus, and the
  // first win's ad break its video's 20 once the video ends, after the start screen has shown.
  EXPECT_EQ(StartScreens(out), (Lines{"start screen: Level 1, coins: 0", cars, "start screen: Level 2, coins: 10", cars}));

  options.levels = 1;
  const std::string again = Run();
  EXPECT_EQ(Only(GameLines(again), "banner: "), Lines{"banner: Level 3"}) << "a second run goes on from the saved counter";
  const Lines shown = StartScreens(again);
  EXPECT_EQ(Lines(shown.begin(), shown.begin() + std::min<size_t>(2, shown.size())),
            (Lines{"start screen: Level 3, coins: 40", cars}))
      << "the cars it owned, the equipped one selected, and the balance it ended with";
}

TEST_F(LevelsRunTest, AFreshFolderPlaysTheTutorialThenThreeLevelsAndASecondRunGoesOn) {
  options.levels = 3;
  const std::string out = Run();
  const Lines lines = GameLines(out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("track: tutorial, ", 0), 0u) << lines.front();
  EXPECT_EQ(Only(lines, "banner: "), (Lines{"banner: Level 1", "banner: Level 2", "banner: Level 3"}));
  EXPECT_EQ(Only(lines, "game over: "), (Lines{"game over: won", "game over: won", "game over: won"}));
  EXPECT_EQ(Only(lines, "tutorial: ").size(), 1u);
  const size_t quitting = out.find("swervix: quitting after 3 levels");
  ASSERT_NE(quitting, std::string::npos);
  EXPECT_NE(out.find("quit sequence run", quitting), std::string::npos);

  options.levels = 1;
  const Lines again = GameLines(Run());
  EXPECT_EQ(Only(again, "tutorial: "), Lines{}) << "the tutorial was finished";
  EXPECT_EQ(Only(again, "banner: "), Lines{"banner: Level 4"});
}

// Scripted taps steer in place of the autopilot: one tap before the race leaves the car going straight
// on, so each level ends in a fall and the next try is the same level.
TEST_F(LevelsRunTest, AnEarlyTapLeavesTheCarUnsteeredAndTwoFallsKeepTheLevel) {
  SkipTheTutorial();
  options.levels = 2;
  options.taps = {{0, 0.1}};
  const std::string out = Run();
  const Lines lines = GameLines(out);
  EXPECT_EQ(Only(lines, "banner: "), (Lines{"banner: Level 1", "banner: Level 1"})) << out;
  EXPECT_EQ(Only(lines, "fell off"), (Lines{"fell off", "fell off"}));
  EXPECT_EQ(Only(lines, "steer "), Lines{}) << "nobody steers after the tap";
  const Lines results = Only(lines, "game over: ");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].rfind("game over: lost", 0), 0u) << results[0];
  EXPECT_EQ(results[1], results[0]) << "the same level, lost at the same place";
  EXPECT_NE(out.find("swervix: quitting after 2 levels"), std::string::npos);
}

}  // namespace
