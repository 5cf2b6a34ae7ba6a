// `swervix` with the autopilot past the tutorial: the start screen's free prize collected once it is
// ready, the level-2 theme's popup leading to the customise screen, which scrolls to the theme and
// equips it before the autopilot goes back, and online a coin video on that screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameRunTest.h"
#include "app/Options.h"

namespace {

// Plays four levels on a folder that is already past the tutorial and checks the order of a few
// kinds of printed lines. Each test calls Lines() once, which runs the whole game and keeps the
// matching lines, then locates an entry with Find and looks at its neighbours. An option a test
// changes has to be set before that call. The kept lines also gather in the shown field, which the
// failure messages print.
class CustomiseRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    SkipTheTutorial();
    // An upper bound, so that a run which never gets through its levels still ends.
    options.frames = 40000;
    options.levels = 4;
  }
  // The screen, free-prize, new-theme, customise and coin lines, in order.
  std::vector<std::string> Lines() {
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    static const char* const kinds[] = {"screen: ", "free prize: ", "new theme: ", "customise: ", "coins: "};
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("swervix: ", 0) != 0) continue;
      // The prefix is 9 characters long, so "swervix: screen: start" becomes "screen: start" and
      // can be matched against the kinds.
      line = line.substr(9);
      for (const char* kind : kinds) {
        if (line.rfind(kind, 0) == 0) {
          lines.push_back(line);
          break;
        }
      }
    }
    for (const std::string& line : lines) shown += line + "\n";
    return lines;
  }
  static size_t Find(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    // Clamping keeps the iterator valid when a caller passes an index past the end. A line that
    // isn't found gives lines.size(), which is what the tests compare with.
    const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size()));
    return static_cast<size_t>(std::find(begin, lines.end(), line) - lines.begin());
  }
  // Credits from elsewhere (an ad break's video) may land between the screens.
  static std::vector<std::string> WithoutCoins(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& line) { return line.rfind("coins: ", 0) == 0; });
    return lines;
  }

  std::string shown;
};

TEST_F(CustomiseRunTest, TheReadyPrizeIsCollectedOnceFromTheStartScreen) {
  const std::vector<std::string> lines = Lines();
  const size_t prize = Find(lines, "free prize: +400");
  ASSERT_LT(prize, lines.size()) << shown;
  EXPECT_EQ(Find(lines, "free prize: +400", prize + 1), lines.size()) << "once:\n" << shown;
  ASSERT_GT(prize, 1u);
  // This needs the list with its coin lines, since the credit is the entry directly before the
  // prize.
  EXPECT_TRUE(lines[prize - 1].ends_with("(+400)")) << "the credit comes first:\n" << shown;
  const std::vector<std::string> screens = WithoutCoins(lines);
  // Dropping the coin lines shifts the indices, so the prize is looked up again in the shorter
  // list.
  const size_t at = Find(screens, "free prize: +400");
  ASSERT_LT(at + 1, screens.size());
  ASSERT_GT(at, 0u);
  EXPECT_EQ(screens[at - 1], "screen: start") << shown;
  EXPECT_EQ(screens[at + 1], "screen: race") << shown;
}

TEST_F(CustomiseRunTest, TheNewThemesPopupLeadsToTheCustomiseScreenWhichEquipsItAndGoesBack) {
  const std::vector<std::string> lines = WithoutCoins(Lines());
  const size_t popup = Find(lines, "new theme: Theme_Sunset_Orange");
  ASSERT_LT(popup, lines.size()) << shown;
  ASSERT_GT(popup, 0u);
  EXPECT_EQ(lines[popup - 1], "screen: start") << "after the first level:\n" << shown;
  ASSERT_LT(popup + 3, lines.size()) << shown;
  EXPECT_EQ(lines[popup + 1], "screen: customise");
  EXPECT_EQ(lines[popup + 2], "customise: Theme_Sunset_Orange equipped");
  EXPECT_EQ(lines[popup + 3], "screen: start");
  // The visit checked above sits at popup + 1, so the search starts behind it and must reach the
  // end.
  EXPECT_EQ(Find(lines, "screen: customise", popup + 2), lines.size()) << "one visit:\n" << shown;
}

TEST_F(CustomiseRunTest, OnlineTheCustomiseScreenGivesOneCoinVideo) {
  options.online = true;
  const std::vector<std::string> lines = Lines();
  const size_t customise = Find(lines, "screen: customise");
  ASSERT_LT(customise + 3, lines.size()) << shown;
  const size_t back = Find(lines, "screen: start", customise);
  ASSERT_LT(back, lines.size()) << shown;
  int videos = 0;
  // Adds 1 for a coin line that credits exactly 50, and 0 for other lines or amounts, up to the
  // return to the start screen.
  for (size_t i = customise; i < back; ++i) videos += lines[i].rfind("coins: ", 0) == 0 && lines[i].ends_with("(+50)");
  EXPECT_EQ(videos, 1) << shown;
  EXPECT_LT(Find(lines, "customise: Theme_Sunset_Orange equipped", customise), back) << shown;
}

}  // namespace
