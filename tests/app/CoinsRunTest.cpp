// `swervix` offline with the autopilot: every pickup and the won level's bonus in the coin lines, the
// car notice counting down to the catalogue's level-3 car, a fall at half the track without a last
// chance (offline) and the way home, and a second run on the same folder going on from its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameRunTest.h"
#include "app/Options.h"

namespace {

class CoinsRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.frames = 30000;
  }
  std::string Run() {
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    return out.str();
  }
  // The coin, result, offer, notice, start-screen and race-start lines, in order; with `race` also
  // the race screen, the countdown's go, the reward-ad blocker and the videos' results.
  static std::vector<std::string> Lines(const std::string& text, bool race = false) {
    static const char* const kinds[] = {"coins: ", "game over: ", "no last chance", "one last chance",
                                        "next car in ", "car unlocked: ", "screen: start", "level "};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("swervix: ", 0) != 0) continue;
      line = line.substr(9);
      bool kept = race && (line == "screen: race" || line == "go" || line.rfind("reward blocker ", 0) == 0 ||
                           line.rfind("video ", 0) == 0);
      for (const char* kind : kinds) kept = kept || line.rfind(kind, 0) == 0;
      if (kept) lines.push_back(line);
    }
    return lines;
  }
  static size_t Find(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), line);
    return static_cast<size_t>(it - lines.begin());
  }
};

TEST_F(CoinsRunTest, PickupsAndTheBonusAreCreditedAndTheNoticeCountsDownToTheCar) {
  options.levels = 4;
  const std::vector<std::string> lines = Lines(Run());
  const size_t won = Find(lines, "game over: won");
  ASSERT_LT(won, lines.size());
  ASSERT_GT(won, 0u);
  const size_t race = Find(lines, "level 1: car on the start line");
  ASSERT_LT(race, won);
  EXPECT_EQ(lines[race + 1], "coins: 1 (+1)") << "each pickup";
  for (size_t i = race + 1; i < won; ++i) {
    EXPECT_EQ(lines[i].rfind("coins: ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find("(+1)"), std::string::npos) << lines[i];
  }
  const int collected = std::stoi(lines[won - 1].substr(7));
  EXPECT_EQ(lines[won + 1], "coins: " + std::to_string(collected + 10) + " (+10)");
  EXPECT_EQ(lines[won + 2], "next car in 2 levels");
  EXPECT_EQ(lines[won + 3], "screen: start");
  EXPECT_EQ(Find(lines, "no last chance"), lines.size()) << "no fall";
  const size_t second = Find(lines, "next car in 1 level", won);
  const size_t third = Find(lines, "car unlocked: 07_Sports_Black", second);
  EXPECT_LT(second, lines.size());
  EXPECT_LT(third, lines.size());
}

TEST_F(CoinsRunTest, AFallOfflineHasNoLastChanceAndGoesHomeAndASecondRunGoesOnFromTheLevel) {
  options.levels = 2;
  options.fallAt = 50;
  const std::vector<std::string> lines = Lines(Run());
  const size_t lost = Find(lines, "no last chance");
  ASSERT_LT(lost, lines.size());
  EXPECT_EQ(lines[lost - 1].rfind("game over: lost at ", 0), 0u) << lines[lost - 1];
  EXPECT_EQ(lines[lost + 1], "screen: start");
  EXPECT_EQ(lines[lost + 2], "level 1: car on the start line") << "the same level again";
  const size_t won = Find(lines, "game over: won", lost);
  ASSERT_LT(won, lines.size());

  options.levels = 1;
  options.fallAt.reset();
  const std::vector<std::string> again = Lines(Run());
  std::string shown;
  for (const std::string& line : again) shown += line + "\n";
  EXPECT_LT(Find(again, "level 2: car on the start line"), again.size()) << "the level kept:\n" << shown;
}

// Online without a back end: a video offer is accepted, the reward-ad blocker covers the wait for
// the simulated video, and its reward puts the car back in the race; once the balance is above the
// shipped cost of 20, the coins pay and the race goes on from its countdown.
TEST_F(CoinsRunTest, OnlineAVideoPaysTheLastChanceAndCoinsPayOnceTheBalanceIsAboveTheCost) {
  options.online = true;
  options.levels = 5;
  options.fallAt = 50;
  const std::vector<std::string> lines = Lines(Run(), true);
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  const size_t video = Find(lines, "one last chance: video");
  ASSERT_LT(video + 6, lines.size()) << shown;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(video) + 1,
                                     lines.begin() + static_cast<std::ptrdiff_t>(video) + 7),
            (std::vector<std::string>{"reward blocker up", "reward blocker gone", "video one_last_chance: Finished",
                                      "one last chance taken", "screen: race", "go"}))
      << shown;
  EXPECT_EQ(Find(lines, "one last chance declined"), lines.size()) << shown;
  const size_t coins = Find(lines, "one last chance: 20 coins");
  ASSERT_LT(coins, lines.size()) << shown;
  ASSERT_LT(coins + 4, lines.size()) << shown;
  int before = -1;  // the balance the offer saw
  for (size_t i = 0; i < coins; ++i) {
    if (lines[i].rfind("coins: ", 0) == 0) before = std::stoi(lines[i].substr(7));
  }
  EXPECT_GT(before, 20) << shown;
  EXPECT_EQ(lines[coins + 1], "coins: " + std::to_string(before - 20) + " (-20)") << shown;
  EXPECT_EQ(lines[coins + 2], "one last chance taken");
  EXPECT_EQ(lines[coins + 3], "screen: race");
  EXPECT_EQ(Find(lines, "go", coins), coins + 4) << "the countdown again:\n" << shown;
}

}  // namespace
