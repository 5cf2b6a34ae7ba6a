// `swervix --autoplay --levels N` offline and the carousel: the level-3 car comes with its popup, the
// carousel turns to it once the popup is closed and the next race uses it; once the balance covers
// the cheapest coin car the autopilot buys it and races with it; a second run on the same data folder
// starts with the cars owned, the one last equipped selected, and the balance the first ended with.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameRunTest.h"

namespace {

using Lines = std::vector<std::string>;

class CarsRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.seed = 5;
    options.frames = 60000;  // a bound only: the level count ends the run
  }
  Lines Run() {
    PrepareRun();
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    // The start screen, its cars, the popups, the balance and the race's car, in order.
    static const char* const kinds[] = {"start screen: ", "cars: ", "popup opened: PopUpNewCarUnlocked",
                                        "popup closed: PopUpNewCarUnlocked", "coins: ", "car unlocked: ",
                                        "play pressed", "race car: "};
    Lines lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("swervix: ", 0) != 0) continue;
      line = line.substr(9);
      // Each pickup on the track is left out; the bonus and purchases stay.
      if (line.rfind("coins: ", 0) == 0 && line.find("(+1)") != std::string::npos) continue;
      for (const char* kind : kinds) {
        if (line.rfind(kind, 0) == 0) {
          lines.push_back(line);
          break;
        }
      }
    }
    return lines;
  }
  // The index of the first line at or after `from` that starts with `prefix`, or lines.size().
  static size_t Find(const Lines& lines, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].rfind(prefix, 0) == 0) return i;
    }
    return lines.size();
  }
  static size_t FindBack(const Lines& lines, const std::string& prefix, size_t before) {
    for (size_t i = std::min(before, lines.size()); i-- > 0;) {
      if (lines[i].rfind(prefix, 0) == 0) return i;
    }
    return lines.size();
  }
  static int Balance(const std::string& coinsLine) { return std::stoi(coinsLine.substr(7)); }
  static std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

TEST_F(CarsRunTest, TheWonCarIsTurnedToAndRacedThenTheCheapestCoinCarIsBoughtAndASecondRunKeepsBoth) {
  options.levels = 10;
  const Lines lines = Run();
  const std::string shown = Joined(lines);

  // The level-3 car: its popup, closed before anything else happens on the start screen, then the
  // carousel at rest on it, and the race with it.
  const size_t unlocked = Find(lines, "car unlocked: 07_Sports_Black");
  ASSERT_LT(unlocked, lines.size()) << shown;
  const size_t opened = Find(lines, "popup opened: PopUpNewCarUnlocked", unlocked);
  const size_t closed = Find(lines, "popup closed: PopUpNewCarUnlocked", opened);
  const size_t played = Find(lines, "play pressed", unlocked);
  ASSERT_LT(closed, played) << shown;
  const size_t turned = Find(lines, "cars: ", closed);
  ASSERT_LT(turned, played) << shown;
  EXPECT_NE(lines[turned].find("07_Sports_Black (owned) [selected]"), std::string::npos) << lines[turned];
  EXPECT_EQ(lines[played + 1], "race car: 07_Sports_Black");

  // One purchase, once the balance covered the 100-coin car: dragged to, bought, raced.
  size_t debit = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("coins: ", 0) == 0 && lines[i].find("(-") != std::string::npos) {
      EXPECT_EQ(debit, lines.size()) << "a second purchase: " << lines[i];
      debit = std::min(debit, i);
    }
  }
  ASSERT_LT(debit, lines.size()) << shown;
  const size_t before = FindBack(lines, "coins: ", debit);
  ASSERT_LT(before, lines.size());
  EXPECT_GE(Balance(lines[before]), 100);
  EXPECT_EQ(lines[debit], "coins: " + std::to_string(Balance(lines[before]) - 100) + " (-100)");
  const size_t dragged = FindBack(lines, "cars: ", debit);
  ASSERT_LT(dragged, lines.size());
  EXPECT_NE(lines[dragged].find("03_Compact_Yellow (locked) [selected]"), std::string::npos) << lines[dragged];
  const size_t owned = Find(lines, "cars: ", debit);
  const size_t next = Find(lines, "play pressed", debit);
  ASSERT_LT(owned, next) << shown;
  EXPECT_NE(lines[owned].find("03_Compact_Yellow (owned) [selected]"), std::string::npos) << lines[owned];
  EXPECT_EQ(lines[next + 1], "race car: 03_Compact_Yellow");
  // Every start screen before that visit showed less than the price.
  const size_t visit = FindBack(lines, "start screen: ", debit);
  // A free prize collected on that visit may have raised the balance shown.
  EXPECT_LE(std::stoi(lines[visit].substr(lines[visit].find("coins: ") + 7)), Balance(lines[before])) << lines[visit];
  for (size_t i = Find(lines, "start screen: "); i < visit; i = Find(lines, "start screen: ", i + 1)) {
    EXPECT_LT(std::stoi(lines[i].substr(lines[i].find("coins: ") + 7)), 100) << lines[i];
  }

  const std::string lastCars = lines[FindBack(lines, "cars: ", lines.size())];
  const std::string lastCoins = lines[FindBack(lines, "coins: ", lines.size())];
  EXPECT_NE(lastCars.find("03_Compact_Yellow (equipped) [selected]"), std::string::npos) << lastCars;

  options.levels = 1;
  const Lines again = Run();
  const size_t start = Find(again, "start screen: ");
  ASSERT_LT(start + 1, again.size()) << Joined(again);
  EXPECT_NE(again[start].find(", coins: " + std::to_string(Balance(lastCoins))), std::string::npos)
      << again[start] << " after " << lastCoins;
  EXPECT_EQ(again[start + 1], lastCars) << "the cars owned, the one last equipped selected";
  EXPECT_EQ(again[Find(again, "race car: ")], "race car: 03_Compact_Yellow");
}

}  // namespace
