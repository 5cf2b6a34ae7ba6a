// `swervix --online --fall-at 10`: the fall comes before the share a last chance needs, so the
// game-over screen offers the slow-down; the autopilot takes its video, the next attempt's car is
// held to the shipped 80 % of the level's speed, and the level won with it drives at full speed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameRunTest.h"
#include "app/Options.h"

namespace {

// Reduces a run's output to the lines the tests compare by position, so other output between them
// cannot shift the indexes.
class SlowDownRunTest : public SwervixTest::GameRunTest {
 protected:
  // The result, offer, slow-down and race-start lines, in order.
  static std::vector<std::string> Lines(const std::string& text) {
    static const char* const kinds[] = {"game over: ", "no last chance", "one last chance", "slow-down active",
                                        "slowed down: ", "level "};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      // rfind with position 0 matches only at the start of the line. The prefix is 9 characters
      // long, so "swervix: level 1: car on the start line" is kept as "level 1: car on the start
      // line".
      if (line.rfind("swervix: ", 0) != 0) continue;
      line = line.substr(9);
      bool kept = false;
      for (const char* kind : kinds) kept = kept || line.rfind(kind, 0) == 0;
      if (kept) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(SlowDownRunTest, TheFallBringsTheOfferItsVideoSlowsTheNextRaceAndTheWinEndsIt) {
  SkipTheTutorial();
  options.online = true;
  options.fallAt = 10;
  options.levels = 3;  // the fall, the win, and the next level's fall
  options.frames = 30000;
  std::ostringstream out, err;
  Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  const std::vector<std::string> lines = Lines(out.str());
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";

  // Index of the first line equal to `line` at or after `from`, or lines.size() when there is
  // none. The clamp keeps the start iterator inside the vector when `from` lies past the end.
  const auto at = [&lines](const std::string& line, size_t from = 0) {
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), line);
    return static_cast<size_t>(it - lines.begin());
  };
  // Searched by prefix, since the number after it is the share reached and is checked on its own
  // below.
  size_t lost = 0;
  while (lost < lines.size() && lines[lost].rfind("game over: lost at ", 0) != 0) ++lost;
  // The next four lines are read by index, so the test has to stop here if the run ended early.
  ASSERT_LT(lost + 4, lines.size()) << shown;
  // The prefix is 19 characters long; stoi reads the digits that follow and ignores the rest, so a
  // tail of "10 %" would give 10.
  EXPECT_LT(std::stoi(lines[lost].substr(19)), 25) << "before the share a last chance needs:\n" << shown;
  EXPECT_EQ(lines[lost + 1], "no last chance") << shown;
  EXPECT_EQ(lines[lost + 2], "slow-down active") << shown;
  EXPECT_EQ(lines[lost + 3], "level 1: car on the start line") << "the same level again:\n" << shown;
  EXPECT_EQ(lines[lost + 4], "slowed down: top speed 80 %") << shown;
  // Searched from the first line, so an attempt slowed down before the video would be found
  // earlier and fail this.
  EXPECT_EQ(at("slowed down: top speed 80 %"), lost + 4) << "only the attempt after the video:\n" << shown;
  const size_t won = at("game over: won", lost);
  ASSERT_LT(won + 1, lines.size()) << shown;
  EXPECT_EQ(lines[won + 1], "level 2: car on the start line") << shown;
  // The accepted offer stands at lost + 2, so a search from lost + 3 that ends at lines.size()
  // shows that no second one was taken in the rest of the run.
  EXPECT_EQ(at("slow-down active", lost + 3), lines.size()) << "one offer taken:\n" << shown;
}

TEST_F(SlowDownRunTest, ASlowDownBoughtBeforeAQuitHoldsInTheNextRun) {
  SkipTheTutorial();
  options.online = true;
  options.fallAt = 10;
  options.levels = 1;  // the fall ends the run
  options.frames = 30000;
  std::ostringstream out, err;
  Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  const std::vector<std::string> first = Lines(out.str());
  // Without a slow-down taken in the first run, the second run would have nothing to carry over.
  ASSERT_NE(std::find(first.begin(), first.end(), "slow-down active"), first.end()) << out.str();

  PrepareRun();
  // With no fall set the next run can win its level; the test leaves the other options as they
  // were.
  options.fallAt.reset();
  // New streams, so that the second run's lines start at index 0 instead of after the first run's.
  std::ostringstream again, againErr;
  Swervix::App::RunContext next{"Boot", nullptr, &again, &againErr};
  ASSERT_EQ(Swervix::App::RunGame(options, next), 0) << again.str() << againErr.str();
  const std::vector<std::string> lines = Lines(again.str());
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  ASSERT_GE(lines.size(), 3u) << shown;
  // The first run ended on a loss, so level 1 comes again, and the slow-down has to apply without
  // a new video.
  EXPECT_EQ(lines[0], "level 1: car on the start line") << shown;
  EXPECT_EQ(lines[1], "slowed down: top speed 80 %") << shown;
  EXPECT_EQ(lines[2], "game over: won") << shown;
}

}  // namespace
