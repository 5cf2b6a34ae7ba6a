// `swervix` shows the experience level and points on the start screen; with the debug overlay the
// autopilot gives points once per start-screen visit, takes the level-up's reward, and a second run
// on the same data folder starts where the first ended.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameRunTest.h"

namespace {

class XPRunTest : public SwervixTest::GameRunTest {
 protected:
  // A run's end resets the creators and scenes with every static: the next run registers them again.
  std::string Run() {
    if (m_runs++ > 0) {
      Swervix::App::RegisterServiceCreators();
      Swervix::App::RegisterScenes();
    }
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    return out.str();
  }
  int m_runs = 0;

  // The experience lines, in order.
  static std::vector<std::string> XPLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      for (const char* kind : {"swervix: xp: ", "swervix: level up: ", "swervix: reward: ", "swervix: reward equipped"}) {
        if (line.rfind(kind, 0) == 0) lines.push_back(line.substr(9));
      }
    }
    return lines;
  }
};

TEST_F(XPRunTest, TheStartScreenShowsLevelAndPointsAndNoOverlayGivesAny) {
  options.levels = 2;
  options.frames = 60 * 600;
  const std::string out = Run();
  // Each visit of the start screen (after each level) shows them.
  EXPECT_EQ(XPLines(out), (std::vector<std::string>{"xp: level 1, 0/200", "xp: level 1, 0/200"})) << out;
}

TEST_F(XPRunTest, TheOverlaysPointsLevelUpTakeTheRewardAndSurviveARestart) {
  options.debugOverlay = true;
  options.levels = 3;
  options.frames = 60 * 600;
  const std::string first = Run();
  const std::vector<std::string> lines = XPLines(first);
  ASSERT_EQ(lines.size(), 7u) << first;
  EXPECT_EQ(lines[0], "xp: level 1, 0/200");
  EXPECT_EQ(lines[1], "xp: level 1, 100/200");
  EXPECT_EQ(lines[2], "xp: level 1, 100/200");
  EXPECT_EQ(lines[3], "level up: 2");
  EXPECT_EQ(lines[4].rfind("reward: ", 0), 0u) << lines[4];
  EXPECT_NE(lines[4], "reward: none");
  EXPECT_EQ(lines[5], "reward equipped");
  EXPECT_EQ(lines[6], "xp: level 2, 0/300");
  const std::string reward = lines[4].substr(8);

  // The next run drives the reward and starts at the level and points the first ended with.
  options.debugOverlay = false;
  options.levels = 1;
  const std::string second = Run();
  const std::vector<std::string> again = XPLines(second);
  ASSERT_FALSE(again.empty()) << second;
  for (const std::string& line : again) EXPECT_EQ(line, "xp: level 2, 0/300") << second;
  const size_t equipped = second.find(" equipped\n");
  ASSERT_NE(equipped, std::string::npos) << second;
  const size_t line = second.rfind("swervix: car ", equipped);
  EXPECT_NE(second.substr(line, equipped - line).find(reward), std::string::npos) << second;
}

}  // namespace
