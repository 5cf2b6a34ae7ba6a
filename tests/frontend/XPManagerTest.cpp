// The experience system: the level table lookups, points and levels with their events and their save,
// the category and weighted draws as functions of r, and the reward pool's exclusions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/ScriptedRandom.h"
#include "core/events/XPSystemEvents.h"
#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/XPFixture.h"
#include "gameplay/DebuggingGUI.h"
#include "gameplay/GameBuckets.h"

namespace {

using namespace XPTest;
using Core::Events::XPSystemEvents;

// The hub's sends while it lives.
struct XPLog {
  // The log's own address is both the subscription key and what the lambdas capture, so a log must
  // stay where it was built: a copy or a move would leave the events writing to the old object.
  XPLog() {
    XPSystemEvents::XPUpdated.Add(this, [this](int32_t xp) { updates.push_back(xp); });
    XPSystemEvents::LevelUp.Add(this, [this] { ++levelUps; });
  }
  // The events are static and outlive any test. Without these removals, a later test's points
  // would call lambdas on a destroyed log.
  ~XPLog() {
    XPSystemEvents::XPUpdated.Remove(this);
    XPSystemEvents::LevelUp.Remove(this);
  }
  std::vector<int> updates;
  int levelUps = 0;
};

// Answers the category draws (integers) and the item draws (floats) each at one place of its range:
// 0 the low end, 1 the high end.
Engine::Testing::ScriptedRandom At(double category, double item) {
  // Both places are captured by value because the returned script outlives this call's parameters.
  return Engine::Testing::ScriptedRandom([category, item](const Engine::Testing::RandomDraw& draw) {
    // Integer ranges exclude their maximum. Over [0, 100), place 0.49 answers 49 and 0.5 answers
    // 50, while place 1 would land on 100 and is pulled back to 99.
    if (draw.kind == Engine::Testing::RandomDraw::Kind::Integer)
      return std::min(draw.max - 1, std::floor(draw.min + category * (draw.max - draw.min)));
    // The float range includes its top: item 1 answers draw.max itself, the full sum of the
    // weights in a weighted pick.
    return draw.min + item * (draw.max - draw.min);
  });
}

class XPManagerTest : public XPFixture {
 protected:
  // The client ids drawn with the draws answered across their ranges.
  std::set<std::string> Drawn(const std::string& notToAward = "", bool reroll = false) {
    // A set, because many draws land on the same item. Tests compare which items can come out, not
    // how often. A draw without an item is recorded as "none".
    std::set<std::string> drawn;
    // 0.49 and 0.5 sit on either side of an even split: with car 50 and theme 50 they give r 49,
    // still a car, and r 50, the first theme.
    for (double category : {0.0, 0.49, 0.5, 0.99}) {
      // If three candidates weigh the same, 0 takes the first, 0.34 and 0.5 the second, 0.67 and 1
      // the third, so each one is reached.
      for (double item : {0.0, 0.34, 0.5, 0.67, 1.0}) {
        // The script is not handed to the manager. It answers while it is in scope, so it has to
        // be created before the draw and live until the draw is done.
        auto random = At(category, item);
        const auto drawnItem = XPManager::Instance()->CalculateItemToUnlock(notToAward, reroll);
        drawn.insert(drawnItem ? drawnItem->clientID : "none");
      }
    }
    return drawn;
  }
};

TEST(XPDrawTest, TheCategoryWalkPicksByRunningPercentages) {
  const std::vector<XPManager::CategoryCandidate> chances{{"car", 70}, {"theme", 30}};
  // The running sums are 70 and 100, and r has to be strictly below one to pick it: 69 is still a
  // car, 70 is the first theme.
  for (int r = 0; r < 100; ++r) EXPECT_EQ(XPManager::PickCategory(chances, r), r < 70 ? "car" : "theme") << r;
  // With a total of zero no running sum exceeds r, so the walk falls through and returns an empty
  // category, as it does for an empty list.
  EXPECT_EQ(XPManager::PickCategory({{"car", 0}, {"theme", 0}}, 0), "");
  EXPECT_EQ(XPManager::PickCategory({}, 0), "");
}

TEST(XPDrawTest, TheWeightedPickTakesTheFirstRunningSumThatReachesR) {
  const std::vector<float> weights{1, 3};
  const struct {
    float r;
    // The running sums are 1 and 4. Unlike the category walk, a sum equal to r is enough, so r 1
    // still takes index 0 and r 4 takes index 1. Past the total, 4.5 picks nothing.
    std::optional<size_t> picked;
  } rows[] = {{0, 0}, {1, 0}, {1.5f, 1}, {4, 1}, {4.5f, std::nullopt}};
  for (const auto& row : rows) EXPECT_EQ(XPManager::PickWeighted(weights, row.r), row.picked) << row.r;
  EXPECT_EQ(XPManager::PickWeighted({}, 0), std::nullopt);
}

TEST_F(XPManagerTest, TheNextLevelLookupUsesTheLastEntryAtOrBelowTheNextLevel) {
  Levels({{1, 100}, {5, 500}, {10, 1000}});
  XPManager& xp = *XPManager::Instance();
  const struct {
    int level;
    // Level 3 looks up level 4, which has no entry, and falls back to entry 1 with 100. Level 4
    // looks up 5 and finds 500. Level 12 looks up 13 and stays on the last entry, 1000.
    int needed;
  } rows[] = {{0, 100}, {3, 100}, {4, 500}, {5, 500}, {9, 1000}, {12, 1000}};
  for (const auto& row : rows) {
    // The manager is a living instance, so the level goes in through the save and Load() has to
    // follow before the lookups see it.
    saveData->SetInt(OldCore::XP::BucketXP::LEVEL, row.level);
    xp.Load();
    EXPECT_EQ(xp.GetNextLevelXPForLevel(), row.needed) << row.level;
    // The check takes a total of points, and exactly the needed amount is enough; one point less
    // is not.
    EXPECT_EQ(xp.LevelCheck(row.needed - 1), false) << row.level;
    EXPECT_EQ(xp.LevelCheck(row.needed), true) << row.level;
  }
  // Below the first entry the current level reads the last one.
  Levels({{3, 300}, {4, 400}});
  // Level 1 and the next level 2 both lie below entry 3, so the result is entry 4 with 400 points,
  // not the nearest entry's 300.
  saveData->SetInt(OldCore::XP::BucketXP::LEVEL, 1);
  xp.Load();
  EXPECT_EQ(xp.GetSettingsForCurrentLevel()->levelNumber, 4);
  EXPECT_EQ(xp.GetNextLevelXPForLevel(), 400);
}

TEST_F(XPManagerTest, WithoutALevelTableNothingLevelsUpAndTheCapChangesNothing) {
  XPManager& xp = *XPManager::Instance();
  // Levels() is deliberately not called here. Points are still added without a table; levelling is
  // what stops.
  xp.GiveXP(150);
  EXPECT_EQ(xp.GetNextLevelXPForLevel(), 0);
  EXPECT_EQ(xp.GetXPRequiredToLevelUp(), 0);
  // The needed points read 0 here, yet 1000 does not pass. A need of 0 must be treated as having
  // no table, or any amount would level up.
  EXPECT_FALSE(xp.LevelCheck(1000));
  EXPECT_FALSE(xp.WillLevelUp(1000));
  EXPECT_FALSE(xp.CheckLevelUp(1000));
  xp.SetXPToLevelCap();
  EXPECT_EQ(xp.GetXP(), 150);
  EXPECT_EQ(xp.GetLevel(), 1);
}

TEST_F(XPManagerTest, PointsLevelUpsAndTheSurplusRaiseTheirEventsAndAreSaved) {
  Levels({{2, 200}, {3, 300}});
  XPLog log;
  XPManager& xp = *XPManager::Instance();
  xp.GiveXP(150);
  // WillLevelUp takes points to add to the current 150: 50 more reaches the 200 of level 2 and 49
  // does not. CheckLevelUp below takes a whole total instead.
  EXPECT_TRUE(xp.WillLevelUp(50));
  EXPECT_FALSE(xp.WillLevelUp(49));
  EXPECT_EQ(xp.GetXPRequiredToLevelUp(), 50);
  EXPECT_FALSE(xp.CheckLevelUp(199));
  // A successful check raises the level and sets the points to 0. The 50 above 200 are not carried
  // over by it; the caller hands them back through LeftOverXP.
  EXPECT_TRUE(xp.CheckLevelUp(250));
  EXPECT_EQ(xp.GetXP(), 0);
  EXPECT_EQ(xp.GetLevel(), 2);
  EXPECT_EQ(saveData->GetInt(OldCore::XP::BucketXP::LEVEL, 0), 2);
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(saveData->GetInt(OldCore::XP::BucketXP::EXPERIENCE, -1), 0);
  xp.LeftOverXP(50);
  EXPECT_EQ(xp.GetXP(), 50);
  EXPECT_EQ(saveData->GetInt(OldCore::XP::BucketXP::EXPERIENCE, -1), 50);
  // Just the 150 given at the start was announced: neither the reset to 0 nor the surplus of 50
  // raises XPUpdated.
  EXPECT_EQ(log.updates, (std::vector<int>{150}));
  EXPECT_EQ(log.levelUps, 1);

  // The session counter returns its running total, 30 and then 50, and is cleared separately from
  // the saved points.
  EXPECT_EQ(xp.GiveXPThisSession(30), 30);
  EXPECT_EQ(xp.GiveXPThisSession(20), 50);
  xp.ClearXPThisSession();
  EXPECT_EQ(xp.GetXPAwardedThisSession(), 0);
  xp.ResetXPAndLevelData();
  // A reset leaves level 0, whereas a fresh save starts at level 1.
  EXPECT_EQ(xp.GetLevel(), 0);
  EXPECT_EQ(saveData->GetInt(OldCore::XP::BucketXP::LEVEL, -1), 0);
}

TEST_F(XPManagerTest, LevelAndPointsSurviveARestartInTheExperienceBucket) {
  Levels({{2, 200}});
  EXPECT_EQ(XPManager::Instance()->GetXP(), 0);
  EXPECT_EQ(XPManager::Instance()->GetLevel(), 1);
  XPManager::Instance()->GiveXP(100);
  SaveAndRestart();
  EXPECT_EQ(XPManager::Instance()->GetXP(), 100);
  EXPECT_EQ(XPManager::Instance()->GetLevel(), 1);
  // The keys and the bucket name are spelled out instead of taken from BucketXP, so a change to
  // the saved names fails here.
  for (const char* key : {"experience", "level"}) {
    // A fatal check, because the next line dereferences the bucket.
    ASSERT_NE(saveData->GetBucketForKey(key), nullptr) << key;
    EXPECT_EQ(saveData->GetBucketForKey(key)->GetBucketKey(), "BUCKET_XP") << key;
  }
  EXPECT_TRUE(Engine::PlayerPrefs::HasKey("BUCKET_XP"));

  // The second round saves a level-up: the 100 points stored earlier must come back as 0, together
  // with level 2.
  EXPECT_TRUE(XPManager::Instance()->CheckLevelUp(200));
  SaveAndRestart();
  EXPECT_EQ(XPManager::Instance()->GetXP(), 0);
  EXPECT_EQ(XPManager::Instance()->GetLevel(), 2);
}

TEST_F(XPManagerTest, WithEveryRewardItemOwnedAndNoGiftForeverPointsStop) {
  Levels({{2, 200}});
  XP().giveXpForever = false;
  XPManager& xp = Catalogue();
  EXPECT_TRUE(xp.CanGiveXP());
  // Three cars and three themes, the same six that OwnEveryRewardItem grants; the default items
  // are not counted.
  EXPECT_EQ(xp.NumberOfItemsLeftToUnlock(), 6);
  OwnEveryRewardItem();
  EXPECT_TRUE(xp.HasUnlockedAllItems());
  EXPECT_EQ(xp.NumberOfItemsLeftToUnlock(), 0);
  XPLog log;
  xp.GiveXP(100);
  EXPECT_EQ(xp.GetXP(), 0);
  EXPECT_TRUE(log.updates.empty());
  EXPECT_TRUE(xp.HasUserHitLevelCap());
  EXPECT_EQ(xp.CalculateItemToUnlock("", false), nullptr);

  // The setting is read on each call, so changing it takes effect on the same manager without a
  // reload.
  XP().giveXpForever = true;
  xp.GiveXP(100);
  // The update carries 100, not 200: the points refused earlier were dropped, not stored up.
  EXPECT_EQ(log.updates, (std::vector<int>{100}));
  EXPECT_FALSE(xp.HasUserHitLevelCap());
}

TEST_F(XPManagerTest, TheDrawSkipsDefaultsOwnedItemsExcludedGroupsAndTheExcludedItem) {
  Levels({{1, 200}});
  Catalogue();
  EXPECT_EQ(Drawn(), (std::set<std::string>{"03_Compact_Yellow", "05_Pickup_Green", "07_Sports_Black",
                                            "Theme_Sunset_Orange", "Theme_Neon_Purple", "Theme_Forest_Green"}));
  Own({"05_Pickup_Green"});
  // The excluded id is an argument of this one draw, while the owned pickup stays out of all later
  // draws.
  EXPECT_EQ(Drawn("Theme_Neon_Purple"), (std::set<std::string>{"03_Compact_Yellow", "07_Sports_Black",
                                                                "Theme_Sunset_Orange", "Theme_Forest_Green"}));
  XP().groupIDsToExcludeFromRewardSequence = std::vector<std::string>{"group-themes"};
  // With the themes' group excluded, draws that would have fallen on a theme give cars instead of
  // "none".
  EXPECT_EQ(Drawn(), (std::set<std::string>{"03_Compact_Yellow", "07_Sports_Black"}));
  EXPECT_EQ(Drawn("03_Compact_Yellow"), (std::set<std::string>{"07_Sports_Black"}));
  Own({"07_Sports_Black"});
  // One car is owned and the last one is excluded by id, so nothing can be drawn and the result is
  // null.
  EXPECT_EQ(Drawn("03_Compact_Yellow"), (std::set<std::string>{"none"}));
}

TEST_F(XPManagerTest, AnOverrideIsGivenUnlessOwnedOrRerolled) {
  // The table offers cars alone, so a theme can come from nowhere but the override, which bypasses
  // the category chances.
  Levels({{1, 200}}, {{"car", 100}});
  XPManager& xp = Catalogue();
  (*XP().xpLevelSettings)[0]->unlockClientIDOverride = "Theme_Neon_Purple";
  EXPECT_EQ(Drawn(), (std::set<std::string>{"Theme_Neon_Purple"}));
  // A reroll ignores the override; otherwise it would give back the very item it should replace.
  EXPECT_EQ(Drawn("", true), (std::set<std::string>{"03_Compact_Yellow", "05_Pickup_Green", "07_Sports_Black"}));
  Own({"Theme_Neon_Purple"});
  EXPECT_EQ(Drawn(), (std::set<std::string>{"03_Compact_Yellow", "05_Pickup_Green", "07_Sports_Black"}));
  EXPECT_TRUE(xp.HasUnlockedThisItem("Theme_Neon_Purple"));
  EXPECT_TRUE(xp.HasUnlockedThisItem("09_Muscle_Red")) << "a default item counts as unlocked";
  EXPECT_FALSE(xp.HasUnlockedThisItem(""));
}

TEST_F(XPManagerTest, AnItemWithoutARarityMakesThePickYieldNone) {
  Levels({{1, 200}}, {{"car", 100}});
  Catalogue();
  // One item whose rarity is unknown spoils the whole pick: the other two cars are not drawn in
  // its place.
  market->GetInventoryItemWithClientID("05_Pickup_Green")->itemRarityID = "rarity-unknown";
  EXPECT_EQ(Drawn(), (std::set<std::string>{"none"}));
  // Once owned, the item is no longer a candidate, and the pick among the remaining cars works
  // again.
  Own({"05_Pickup_Green"});
  EXPECT_EQ(Drawn(), (std::set<std::string>{"03_Compact_Yellow", "07_Sports_Black"}));
}

TEST_F(XPManagerTest, ACategoryListedTwiceIsCountedTwiceButDrawnOnce) {
  Levels({{1, 200}}, {{"theme", 40}, {"theme", 60}, {"car", 0}});
  XPManager& xp = Catalogue();
  // The three themes count once per listing, which makes 6, and the three cars count despite their
  // chance of 0.
  EXPECT_EQ(xp.NumberOfItemsLeftToUnlock(), 2 * 3 + 3);
  // The first listing answers; the 60 of the second is neither used nor added.
  EXPECT_EQ(xp.GetPercentForCategory("theme"), 40);
  // Candidates theme 40 and car 0: every r of [0, 40) gives a theme.
  EXPECT_EQ(Drawn(), (std::set<std::string>{"Theme_Sunset_Orange", "Theme_Neon_Purple", "Theme_Forest_Green"}));
  // A fresh script, so that the first draw it records belongs to the category call below.
  auto random = At(0, 0);
  xp.GetCategoryForUnlock("");
  // The drawn total is the theme's 40 only once.
  ASSERT_FALSE(random.draws().empty());
  EXPECT_EQ(random.integerBounds().front(), 40);
}

TEST_F(XPManagerTest, TheOverlaysGiveXPButtonGivesAHundredPointsAPress) {
  // The second press reaches the 200 points of level 2, so the absence of a level-up at the end
  // means something.
  Levels({{2, 200}});
  Engine::GameObject* overlay = Engine::Templates::Instantiate(DebuggingGUI::TEMPLATE_PATH);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(DebuggingGUI::GetInstance(), overlay->GetComponent<DebuggingGUI>());
  EXPECT_FALSE(DebuggingGUI::IndestructibleCar());
  XPLog log;
  auto* button = overlay->transform()->Find("GiveXPButton")->GetComponent<Engine::Button>();
  for (int press = 0; press < 3; ++press) button->Click();
  EXPECT_EQ(XPManager::Instance()->GetXP(), 300);
  // The event carries the new total, not the hundred just added.
  EXPECT_EQ(log.updates, (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(log.levelUps, 0) << "levels go up only through the bar";
}

}  // namespace
