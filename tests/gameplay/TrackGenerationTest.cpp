// Track generation on the shipped section set and on test pieces: the seed, the coin flags, the
// difficulty profile, the draws in order, the scores and the choice, the length limit, the end
// piece, the tutorial tracks, the active window, respawn points, the cases without a sound answer
// (mended), and the same track from the same record in two worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "common/ScriptedRandom.h"
#include "engine/Random.h"
#include "gameplay/GameController.h"
#include "gameplay/TrackFixture.h"

namespace {

using Engine::Testing::RandomDraw;
using Engine::Testing::ScriptedRandom;
using Engine::Vector3;
using Kind = RandomDraw::Kind;
// The score of a candidate that doesn't fit. It is a finite number, so a factor below 1 makes it
// slightly smaller while one above 1 overflows to infinity.
constexpr float LARGEST = std::numeric_limits<float>::max();

// Integer draws answer their lower bound, choices the given value, factors the given factor.
ScriptedRandom::Answer Answers(double value = 0.5, double factor = 1) {
  return [value, factor](const RandomDraw& draw) {
    switch (draw.kind) {
      case Kind::Integer: return draw.min;
      case Kind::Value: return value;
      case Kind::Float: return factor;
      case Kind::Raw: return 0.0;
    }
    return 0.0;
  };
}

class TrackGenerationTest : public GameTest::TrackFixture {
 protected:
  // The level counter moved to `counter` (the level manager reads it from save data when created).
  static void SetCounter(int counter) {
    // Only moves forward, one completed level at a time. A counter at or below the current one
    // changes nothing.
    for (int i = LevelManager::Instance()->GetCurrentLevel(); i < counter; ++i) LevelManager::Instance()->LevelComplete();
  }
  // Plain sections of the shipped random set: neither obstacles nor kept for predefined tracks.
  int PlainSectionCount() {
    // Counted from the templates themselves, so the number of expected draws follows the shipped
    // set when sections are added. Each copy is destroyed again after it has been looked at.
    int count = 0;
    for (const std::string& path : m_paths.sections) {
      Engine::GameObject* copy = Engine::Templates::Instantiate(path);
      const TrackSection* section = copy->GetComponent<TrackSection>();
      if (!section->m_isAnObstacle && !section->m_onlyInPredefinedTracks) ++count;
      Engine::Object::Destroy(copy);
    }
    return count;
  }
  // The copy hangs below the track's root but isn't one of the track's sections, so it can be
  // scored or used as a section that is off the track.
  TrackSection* Piece(TrackController* track, const std::string& path) {
    return Engine::Templates::Instantiate(path, track->TrackRoot())->GetComponent<TrackSection>();
  }
  static void RegisterSized(const std::string& path, float width, float length, bool obstacle = false) {
    GameTest::Piece piece;
    piece.width = width;
    piece.length = length;
    piece.exitZ = length;
    piece.obstacle = obstacle;
    piece.id = path;
    GameTest::RegisterPiece(path, piece);
  }
};

TEST_F(TrackGenerationTest, TheSeedIsTheRecordsPlusTheCounterTimes12345Wrapping) {
  EXPECT_EQ(TrackController::LevelSeed(100, 3), 37135);
  // 2147483647 + 12345 is 2147495992, which wraps by 4294967296 to -2147471304. The line above is
  // the plain case, 100 + 3 * 12345 = 37135.
  EXPECT_EQ(TrackController::LevelSeed(2147483647, 1), -2147471304);
  EXPECT_EQ(TrackController::LevelSeed(-5, 0), -5);

  // A level of no sections draws nothing, so the generator stands right after its seeding.
  auto level = RandomLevel(0);
  level->seed = 100;
  SetLevels({level, level, level, level});
  SetCounter(3);
  TrackController* track = MakeTrack();
  track->GenerateSKU1Track();
  // The next number after the generation has to equal the first one after seeding with 37135. That
  // holds only if the seed was right and nothing was drawn since.
  const uint32_t next = Engine::Random::NextUInt();
  Engine::Random::InitState(37135);
  EXPECT_EQ(next, Engine::Random::NextUInt());
  EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start", "End"}));
  EXPECT_EQ(track->GetCarSpeed(), 12);
}

TEST_F(TrackGenerationTest, TheProfileRampsFromBothSpreadsTowardTheAverage) {
  // For a total of 4 over 4 sections the average is 1 and the bounds are 0.5 and 2. The lower half
  // climbs in steps of 0.25 (0.5, 0.75) and the upper half ends at 2 in steps of 0.5 (1.5, 2).
  // With an odd count the average itself stands in the middle, as the 2.0 in the first row.
  const struct {
    float total, minSpread, maxSpread;
    int count;
    std::vector<float> expected;
  } rows[] = {
      {10, 0.5f, 1.5f, 5, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
      {4, 0.5f, 2.0f, 4, {0.5f, 0.75f, 1.5f, 2.0f}},
      {3, 0.5f, 1.5f, 1, {3}},
      {0, 0.5f, 1.5f, 0, {}},
  };
  for (const auto& row : rows) {
    // The last argument switches the shuffle off, so the ramp can be compared in its own order.
    EXPECT_EQ(TrackController::GenerateDifficultyArray(row.total, row.minSpread, row.maxSpread, row.count, false),
              row.expected)
        << row.count;
  }
  ScriptedRandom script(Answers());
  EXPECT_EQ(TrackController::GenerateDifficultyArray(3, 0.5f, 1.5f, 1), std::vector<float>{3});
  EXPECT_TRUE(script.draws().empty()) << "one entry is not shuffled";
}

TEST_F(TrackGenerationTest, DrawsComeCoinShuffleThenProfileShuffleThenPerSectionAChoiceAndAFactorPerCandidate) {
  const int plain = PlainSectionCount();
  auto level = RandomLevel(5, 3);
  level->segmentObstacleProbability = 0;  // the choice's draw of 0.5 admits no obstacle
  SetLevels({level});
  TrackController* track = MakeTrack();
  ScriptedRandom script(Answers());
  track->GenerateSKU1Track();

  // The flags start as [T, T, T, F, F]. With each draw 0, the last open place swaps with place 0,
  // giving [F, T, T, F, T], the same again, then [T, T, F, F, T] twice. Clearing flag 0 leaves 1
  // and 4.
  EXPECT_EQ(track->CoinFlags(), (std::vector<bool>{false, true, false, false, true}));
  std::vector<std::tuple<Kind, double>> expected;
  // Two shuffles of five entries each, coins first and difficulties second. Both draw with the
  // bounds 5, 4, 3 and 2, and the last remaining entry needs no draw.
  for (int round = 0; round < 2; ++round) {
    for (int bound : {5, 4, 3, 2}) expected.emplace_back(Kind::Integer, bound);
  }
  for (int section = 0; section < 5; ++section) {
    expected.emplace_back(Kind::Value, 1);
    // Each plain section draws a factor for every choice, so the lengths allowed by RandomLevel
    // have to admit the whole plain set.
    for (int i = 0; i < plain; ++i) expected.emplace_back(Kind::Float, 1.01f);
  }
  std::vector<std::tuple<Kind, double>> drawn;
  for (const RandomDraw& draw : script.draws()) {
    // The upper bound is narrowed to float before it is compared, as the expected 1.01f has
    // already lost those digits.
    drawn.emplace_back(draw.kind, draw.kind == Kind::Float ? static_cast<float>(draw.max) : draw.max);
  }
  EXPECT_EQ(drawn, expected);
  ASSERT_EQ(track->GetTrackSectionCount(), 7);
  // Flags 1 and 4 belong to random sections 2 and 5.
  EXPECT_EQ(track->GetSectionsWithCoins(), 2);
  for (int i = 1; i <= 5; ++i) {
    const Engine::Transform* spawn = track->GetTrackSection(i)->transform()->Find("CoinSpawner/SpawnPositions/Spawn_0");
    ASSERT_NE(spawn, nullptr) << i;
    EXPECT_EQ(spawn->childCount() > 1, i == 2 || i == 5) << i;  // the marker, then a coin
  }
  // The first random section runs straight on, every later one turns.
  EXPECT_EQ(Orientations(*track), (std::vector<bool>{false, false, true, false, true, false, false}));
}

TEST_F(TrackGenerationTest, OneSectionHasOneCoinFlagOfFalseAndDrawsOnlyItsChoice) {
  SetLevels({RandomLevel(1, 1)});
  TrackController* track = MakeTrack();
  ScriptedRandom script(Answers());
  track->GenerateSKU1Track();
  // The first section's flag is cleared whatever the record asks for, so the one coin section has
  // no place left to go.
  EXPECT_EQ(track->CoinFlags(), std::vector<bool>{false});
  EXPECT_EQ(track->TrackDifficulties(), std::vector<float>{1});
  EXPECT_TRUE(script.integerBounds().empty());
  ASSERT_FALSE(script.draws().empty());
  EXPECT_EQ(script.draws().front().kind, Kind::Value);
  EXPECT_EQ(track->GetSectionsWithCoins(), 0);
}

TEST_F(TrackGenerationTest, ScoresAgainstAPreviousWidthOf10) {
  TrackController* track = MakeTrack();
  RegisterSized("Test/Previous", 10, 40);
  const TrackSection* previous = Piece(track, "Test/Previous");
  // The previous section is 10 wide. Going straight on, a width of 11 scores 10 / 11, while 9 and
  // 12 are impossible. For a turn, a width of 5 scores 10 / 5 = 2 at a length of 20, but the same
  // width is impossible at a length of 8.
  const struct {
    float width, length;
    bool turn;
    float expected;
  } rows[] = {
      {10, 40, false, 1.0f},  {11, 40, false, 10.0f / 11}, {12, 40, false, LARGEST},
      {9, 40, false, LARGEST}, {5, 8, true, LARGEST},       {5, 20, true, 2.0f},
      {20, 10, true, LARGEST},
  };
  // A factor of 1 leaves the bare score. Otherwise the random factor would blur the exact values
  // in the table.
  ScriptedRandom script(Answers());
  for (const auto& row : rows) {
    const std::string path = "Test/W" + std::to_string(row.width) + "L" + std::to_string(row.length);
    RegisterSized(path, row.width, row.length);
    const TrackSection* candidate = Piece(track, path);
    EXPECT_FLOAT_EQ(TrackController::CornerDifficulty(previous, candidate, row.turn), row.expected) << path;
  }
  // The adjustment and the factor multiply; an impossible score times more than 1 overflows.
  RegisterSized("Test/Hard", 10, 40);
  TrackSection* hard = Piece(track, "Test/Hard");
  hard->m_difficultyAdjustment = 1.5f;
  EXPECT_FLOAT_EQ(TrackController::CornerDifficulty(previous, hard, false), 1.5f);
}

TEST_F(TrackGenerationTest, AnImpossibleScoreTimesAFactorAbove1Overflows) {
  TrackController* track = MakeTrack();
  RegisterSized("Test/Previous", 10, 40);
  RegisterSized("Test/Wide", 12, 40);
  ScriptedRandom script(Answers(0.5, 1.01));
  // The largest float times 1.01 has no finite value. The choice test below relies on this
  // infinity losing to everything.
  EXPECT_TRUE(std::isinf(TrackController::CornerDifficulty(Piece(track, "Test/Previous"), Piece(track, "Test/Wide"), false)));
}

TEST_F(TrackGenerationTest, TheChoiceTakesTheClosestScoreTheEarlierOnATieAndObstaclesOnlyBelowTheProbability) {
  TrackController* track = MakeTrack();
  RegisterSized("Test/Previous", 10, 40);
  RegisterSized("Test/Exact", 10, 40);
  RegisterSized("Test/ExactToo", 10, 40);
  RegisterSized("Test/Near", 11, 40);
  RegisterSized("Test/Obstacle", 10, 40, true);
  RegisterSized("Test/Impossible", 12, 40);
  const TrackSection* previous = Piece(track, "Test/Previous");
  // The obstacle probability is 0.5, and the length limits from 0 to 100 admit each of the test
  // pieces, so only score and obstacle rule decide.
  track->SetSegmentLimits(0.5f, 0, 100, LARGEST);

  const struct {
    const char* what;
    std::vector<std::string> prefabs;
    double value, factor;
    int chosen;
    size_t factorDraws;
  } rows[] = {
      {"tie", {"Test/Near", "Test/ExactToo", "Test/Exact"}, 0.5, 1, 1, 3},
      {"obstacle below the probability", {"Test/Obstacle", "Test/Near"}, 0.49, 1, 0, 2},
      {"obstacle at the probability", {"Test/Obstacle", "Test/Near"}, 0.5, 1, 1, 1},
      {"overflow never wins", {"Test/Impossible"}, 0.5, 1.01, -1, 1},
      {"impossible below the largest float", {"Test/Impossible"}, 0.5, 0.99, 0, 1},
  };
  for (const auto& row : rows) {
    track->m_trackPrefabs = row.prefabs;
    ScriptedRandom script(Answers(row.value, row.factor));
    const TrackController::Choice choice = track->ChooseMostAppropriateTrackSection(previous, 1, true);
    EXPECT_EQ(choice.prefab, row.chosen) << row.what;
    EXPECT_FALSE(choice.isHorizontal) << row.what;
    // One draw decides about obstacles, then each scored candidate draws its factor. An obstacle
    // that is ruled out draws none, which is why the third row has one factor less.
    EXPECT_EQ(script.draws().size(), row.factorDraws + 1) << row.what;
  }
  // Straights not allowed: the other orientation, scored as a turn.
  track->m_trackPrefabs = {"Test/Near"};
  ScriptedRandom script(Answers());
  const TrackController::Choice turn = track->ChooseMostAppropriateTrackSection(previous, 1, false);
  EXPECT_EQ(turn.prefab, 0);
  EXPECT_TRUE(turn.isHorizontal);
}

TEST_F(TrackGenerationTest, TheLengthLimitIsCrossedByOneSectionAndAZeroLimitLeavesOnlyTheEnds) {
  const struct {
    int maxTrackLength, sections;
  } rows[] = {{1, 3}, {0, 2}, {-4, 2}};
  for (const auto& row : rows) {
    auto level = RandomLevel(10);
    level->maxTrackLength = row.maxTrackLength;
    SetLevels({level});
    TrackController* track = MakeTrack();
    track->GenerateSKU1Track();
    EXPECT_EQ(track->GetTrackSectionCount(), row.sections) << row.maxTrackLength;
    EXPECT_EQ(track->GetLastTrackSection()->GetTrackType(), TrackType::END) << row.maxTrackLength;
  }
}

TEST_F(TrackGenerationTest, TheEndPieceIsScaledToTheLastWidthAndItsEntranceSpansIt) {
  const struct {
    const char* last;
    float scale, entrance;
  } rows[] = {{"Normal_10x30", 15, 10.0f / 15}, {"Normal_20x40", 20, 1}, {"Normal_17x35", 17, 1}};
  // The scale is the last section's width but at least 15. For a width of 10 the entrance shrinks
  // to 10 / 15 of the piece, so that after scaling it is 15 * 10 / 15 = 10 wide again and meets
  // the exit exactly.
  for (const auto& row : rows) {
    SetLevels({PredefinedLevel({row.last})});
    TrackController* track = MakeTrack();
    track->GenerateSKU1Track();
    ASSERT_EQ(track->GetTrackSectionCount(), 3);
    const TrackSection* end = track->GetLastTrackSection();
    const TrackSection* last = track->GetTrackSection(1);
    EXPECT_FLOAT_EQ(end->transform()->localScale().x, row.scale) << row.last;
    EXPECT_FLOAT_EQ(end->StraightEntrance()->size().x, row.entrance) << row.last;
    EXPECT_FLOAT_EQ(end->TrackWidth(), row.scale) << row.last;
    EXPECT_EQ(end->IsHorizontal(), last->IsHorizontal()) << row.last;
    // Right ends aligned, slightly lower, straight on from the last section's exit.
    const Vector3 at = end->transform()->localPosition();
    const Vector3 from = last->transform()->localPosition();
    EXPECT_FLOAT_EQ(at.y, from.y - 0.03f) << row.last;
    EXPECT_FLOAT_EQ(at.x + end->RightStraightEntrance().x, from.x + last->RightExit().x) << row.last;
  }
}

TEST_F(TrackGenerationTest, ThePredefinedTrackAlternatesFromTheStartPiecesOrientationAndSpawnsFlaggedCoins) {
  SetLevels({PredefinedLevel({"Normal_20x40", "Normal_15x50", "Normal_15x40", "Obstacle_Chicane_20x60"}, 2)});
  TrackController* track = MakeTrack();
  ScriptedRandom script(Answers());
  track->GenerateSKU1Track();
  EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start", "Normal_20x40", "Normal_15x50", "Normal_15x40",
                                                   "Obstacle_Chicane_20x60", "End"}));
  // The first listed section keeps the start piece's direction and each later one flips it. The
  // end piece takes over that of the last section.
  EXPECT_EQ(Orientations(*track), (std::vector<bool>{false, false, true, false, true, true}));
  // Bounds 4, 3, 2 on [T, T, F, F] with every answer 0: [F, F, F, T] after flag 0 is cleared.
  EXPECT_EQ(script.integerBounds(), (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(track->CoinFlags(), (std::vector<bool>{false, false, false, true}));
  // The record asks for two, but the shuffle put one of them on flag 0, which is cleared. Flag 3
  // belongs to track section 4, after the start piece.
  EXPECT_EQ(track->GetSectionsWithCoins(), 1);
  EXPECT_GT(track->GetTrackSection(4)->transform()->Find("CoinSpawner/SpawnPositions/Spawn_0")->childCount(), 1);
  EXPECT_EQ(track->GetTrackSection(3)->transform()->Find("CoinSpawner/SpawnPositions/Spawn_0")->childCount(), 1);
}

TEST_F(TrackGenerationTest, MendedCasesKeepTheTrackSound) {
  TrackController* track = MakeTrack();
  auto level = RandomLevel(-5, 2);
  SetLevels({level});
  track->GenerateSKU1Track();
  EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start", "End"})) << "a negative count is 0";
  EXPECT_TRUE(track->CoinFlags().empty());

  // The level manager shares this record, so a changed field counts at the next generation without
  // another SetLevels. The count is capped at 10000, and the length limit of 0 keeps those
  // sections from being built.
  level->segmentMaxCount = 20000;
  level->maxTrackLength = 0;
  track->GenerateSKU1Track();
  EXPECT_EQ(track->TrackDifficulties().size(), 10000u);
  EXPECT_EQ(track->CoinFlags().size(), 10000u);

  level->segmentMaxCount = 5;
  level->maxTrackLength = 100000;
  const struct {
    int coins;
    long withCoins;
  } coins[] = {{-3, 0}, {99, 4}, {5, 4}};
  for (const auto& row : coins) {
    level->coinCount = row.coins;
    track->GenerateSKU1Track();
    ASSERT_EQ(track->CoinFlags().size(), 5u) << row.coins;
    EXPECT_FALSE(track->CoinFlags()[0]) << row.coins;
    EXPECT_EQ(std::count(track->CoinFlags().begin(), track->CoinFlags().end(), true), row.withCoins) << row.coins;
  }

  // A minimum of 100 above the maximum of 60 rules out every section. The generation then stops at
  // the first random section and still closes the track.
  level->minSegmentLength = 100;
  track->GenerateSKU1Track();
  EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start", "End"})) << "nothing fits: the end piece follows";
  world().ExpectLog(Engine::Log::Level::Warning, "no section template fits random section 1");

  SetLevels({PredefinedLevel({"Normal_20x40", "Nowhere_1x1", "Normal_15x40"})});
  track->GenerateSKU1Track();
  EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start", "Normal_20x40", "Normal_15x40", "End"}));
  // The unknown id uses up its turn in the alternation: straight, turned (skipped), straight. Both
  // remaining sections therefore run the same way.
  EXPECT_EQ(Orientations(*track), (std::vector<bool>{false, false, false, false})) << "the skipped id still flips";
  world().ExpectLog(Engine::Log::Level::Warning, "'Nowhere_1x1'; skipped");
}

TEST_F(TrackGenerationTest, WithoutALevelRecordTheTrackIsTheStartAndEndPieces) {
  TrackController* track = MakeTrack();
  SetLevels({});  // the list before any reply
  // In rising order, because SetCounter can't go back. The logged level number is the counter plus
  // one.
  for (int counter : {0, 1}) {
    SetCounter(counter);
    track->GenerateSKU1Track();
    EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start", "End"})) << counter;
    EXPECT_TRUE(track->CoinFlags().empty()) << counter;
    EXPECT_EQ(track->GetCarSpeed(), 1) << "the speed stays";
  }
  world().ExpectLog(Engine::Log::Level::Warning, "no level record for level 2");
  world().ExpectLog(Engine::Log::Level::Warning, "no level record for level 1");
}

TEST_F(TrackGenerationTest, ANewTrackDeletesThePreviousOne) {
  SetLevels({RandomLevel(6, 3)});
  TrackController* track = MakeTrack();
  track->GenerateSKU1Track();
  const Engine::Ref<TrackSection> old = track->GetTrackSection(3);
  track->GenerateSKU1Track();
  // Destruction takes effect only with the next step, so the old sections have to leave the root
  // at once. Otherwise the child count below would include both tracks.
  EXPECT_EQ(old->transform()->parent(), nullptr) << "detached at once";
  EXPECT_EQ(track->TrackRoot()->childCount(), track->GetTrackSectionCount());
  world().Step();
  EXPECT_FALSE(old.alive());
}

TEST_F(TrackGenerationTest, TheTutorialTracksAreFixedAndCarryNoCoins) {
  TrackController* track = MakeTrack();
  EXPECT_EQ(track->TutorialSize(), (Vector3{1000, 1, 1000})) << "read from the template, before any plane";
  // Coin flags of an earlier level do not reach the tutorial.
  SetLevels({PredefinedLevel({"Normal_20x40", "Normal_15x50", "Normal_15x40"}, 3)});
  track->GenerateSKU1Track();
  // Makes sure the earlier track really had coins. Without that the 0 after the tutorial track
  // would prove nothing.
  ASSERT_GT(track->GetSectionsWithCoins(), 0);
  track->GenerateSimpleTutorialTrack();
  EXPECT_EQ(Ids(*track), (std::vector<std::string>{"Start_Tutorial", "Normal_20x40", "Normal_15x50", "Normal_15x40",
                                                   "End"}));
  EXPECT_EQ(Orientations(*track), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(track->GetCarSpeed(), 10);
  EXPECT_EQ(track->GetSectionsWithCoins(), 0);
  int triggers = 0;
  // Switched-off objects and boxes are looked at too, so a hidden trigger would also be found.
  for (auto* box : track->TrackRoot()->gameObject()->GetComponentsInChildren<Engine::BoxCollider>(true)) {
    triggers += box->isTrigger() ? 1 : 0;
  }
  EXPECT_EQ(triggers, 0);

  track->GenerateTutorialTrack();
  ASSERT_EQ(track->GetTrackSectionCount(), 1);
  EXPECT_EQ(track->GetFirstTrackSection()->m_trackSectionID, "Tutorial_Plane");
  EXPECT_EQ(track->GetFirstTrackSection()->transform()->localPosition(), Vector3::zero());
  EXPECT_FALSE(track->GetFirstTrackSection()->IsHorizontal());
}

TEST_F(TrackGenerationTest, OnlyTheSectionsFrom2BehindTo10AheadStayActive) {
  // 28 listed sections and the two ends make 30, long enough for the window to fit fully inside
  // the track.
  SetLevels({PredefinedLevel(std::vector<std::string>(28, "Normal_15x40"))});
  TrackController* track = MakeTrack();
  track->GenerateSKU1Track();
  ASSERT_EQ(track->GetTrackSectionCount(), 30);
  auto active = [track] {
    std::vector<int> indices;
    for (int i = 0; i < track->GetTrackSectionCount(); ++i) {
      if (track->GetTrackSection(i)->gameObject()->activeSelf()) indices.push_back(i);
    }
    return indices;
  };
  auto range = [](int from, int to) {
    std::vector<int> indices;
    for (int i = from; i <= to; ++i) indices.push_back(i);
    return indices;
  };
  track->DisableOffScreenTrackSections(track->GetTrackSection(12));
  // From 12 - 2 = 10 to 12 + 10 = 22, both included.
  EXPECT_EQ(active(), range(10, 22));
  track->DisableOffScreenTrackSections(nullptr);
  track->DisableOffScreenTrackSections(Piece(track, "Track/Normal_15x40"));
  EXPECT_EQ(active(), range(10, 22)) << "a section off the track changes nothing";
  // Going back from 12 to 0 has to switch sections 0 to 9 on again as well as the later ones off.
  // The window stops at the track's first section.
  track->DisableOffScreenTrackSections(track->GetTrackSection(0));
  EXPECT_EQ(active(), range(0, 10));
  track->EnableAllSegments();
  EXPECT_EQ(active(), range(0, 29));
}

TEST_F(TrackGenerationTest, RespawnGoesToTheFirstLongVerticalSectionAheadElseTheNearestBehind) {
  // 0 start V20, 1 V40, 2 H50, 3 V15, 4 H25, 5 V20, 6 end V30.
  SetLevels({PredefinedLevel({"Normal_15x40", "Normal_15x50", "Normal_10x15", "Normal_12x25", "Normal_14x20"})});
  TrackController* track = MakeTrack();
  track->GenerateSKU1Track();
  ASSERT_EQ(Orientations(*track), (std::vector<bool>{false, false, true, false, true, false, false}));
  const struct {
    int car;
    float minLength;
    int expected;  // -1: the origin
  } rows[] = {{0, 15, 1}, {1, 15, 3}, {4, 15, 5}, {5, 15, 5}, {2, 16, 5}, {6, 15, 6}, {3, 100, -1}};
  for (const auto& row : rows) {
    track->m_minRespawnSectionLength = row.minLength;
    // The previous row's respawn switched sections off, so each row has to start with all of them
    // on.
    track->EnableAllSegments();
    const Vector3 point = track->GetRespawnPoint(track->GetTrackSection(row.car));
    if (row.expected < 0) {
      EXPECT_EQ(point, Vector3::zero()) << row.car;
      continue;
    }
    const TrackSection* chosen = track->GetTrackSection(row.expected);
    EXPECT_EQ(point, chosen->CarSpawnPoint()) << row.car;
    for (int i = 0; i < track->GetTrackSectionCount(); ++i) {
      // Sections more than two behind the respawn section go off. All those ahead stay on, since
      // this short track ends within the window.
      EXPECT_EQ(track->GetTrackSection(i)->gameObject()->activeSelf(), i >= row.expected - 2) << row.car << " " << i;
    }
  }
  EXPECT_EQ(track->GetRespawnPoint(nullptr), Vector3::zero());
  // The spawn point stands 0.1 above the floor near the entrance.
  const Vector3 spawn = track->GetTrackSection(1)->CarSpawnPoint();
  EXPECT_NEAR(spawn.y, track->GetTrackSection(1)->transform()->position().y + 0.1f, 1e-4f);
}

TEST_F(TrackGenerationTest, EveryShippedWidthInEitherOrientationHasAStraightAndATurnCandidate) {
  TrackController* track = MakeTrack();
  std::vector<TrackSection*> candidates;
  for (const std::string& path : m_paths.sections) {
    TrackSection* section = Piece(track, path);
    if (!section->m_isAnObstacle && !section->m_onlyInPredefinedTracks) candidates.push_back(section);
  }
  // Any plain section or start piece can be the one a random section follows, so each has to offer
  // both a way straight on and a turn. A gap here would end random tracks early.
  std::vector<TrackSection*> previous = candidates;
  for (const std::string& path : m_paths.starts) previous.push_back(Piece(track, path));
  ScriptedRandom script(Answers());
  const struct {
    float minLength, maxLength;
  } bounds[] = {{15, 60}, {20, 45}};
  for (const auto& bound : bounds) {
    for (TrackSection* from : previous) {
      for (bool horizontal : {false, true}) {
        from->SetIsHorizontal(horizontal);
        bool straight = false, turn = false;
        for (const TrackSection* candidate : candidates) {
          const float length = candidate->TrackLength();
          if (length < bound.minLength || length > bound.maxLength) continue;
          // The last argument is the candidate's direction, not a turn flag: the same as the
          // previous section's means straight on, the other one a turn.
          straight = straight || TrackController::CornerDifficulty(from, candidate, horizontal) < LARGEST;
          turn = turn || TrackController::CornerDifficulty(from, candidate, !horizontal) < LARGEST;
        }
        EXPECT_TRUE(straight) << from->m_trackSectionID << " " << horizontal << " " << bound.minLength;
        EXPECT_TRUE(turn) << from->m_trackSectionID << " " << horizontal << " " << bound.minLength;
      }
    }
  }
}

TEST_F(TrackGenerationTest, TheSameRecordAndCounterGiveTheSameTrackInTwoWorlds) {
  struct Placed {
    std::string id;
    bool horizontal;
    Vector3 position;
    // Compares positions exactly, with no tolerance, because the same seed has to repeat the same
    // arithmetic.
    bool operator==(const Placed&) const = default;
  };
  auto generate = [this] {
    auto level = RandomLevel(14, 5);
    level->seed = 4242;
    SetLevels({level, level, level});
    // Counter 2 takes the third record, and the seed becomes 4242 + 2 * 12345 = 28932.
    SetCounter(2);
    TrackController* track = MakeTrack();
    track->GenerateSKU1Track();
    std::vector<Placed> placed;
    for (int i = 0; i < track->GetTrackSectionCount(); ++i) {
      const TrackSection* section = track->GetTrackSection(i);
      // Plain values are kept instead of section pointers, because the first world is gone by the
      // time both tracks are compared.
      placed.push_back({section->m_trackSectionID, section->IsHorizontal(), section->transform()->localPosition()});
    }
    return std::pair(placed, track->CoinFlags());
  };
  const auto first = generate();
  StopWorld();
  StartWorld();
  // The templates went with the first world, so they have to be registered again before a track
  // can be built.
  m_paths = TrackTemplates::Register();
  Engine::Random::InitState(99);  // the generator's earlier state plays no part
  const auto second = generate();
  EXPECT_EQ(first.first.size(), 16u);
  EXPECT_TRUE(first.first == second.first);
  EXPECT_EQ(first.second, second.second);
}

class TrackInTutorialTest : public GameTest::TrackFixture {};

TEST_F(TrackInTutorialTest, TheTutorialKeepsFourSectionsBehindTheCar) {
  Swervix::App::BuildMainScene();
  world().Frames(2);
  ASSERT_TRUE(GameController::m_instance->IsFTUE());
  // Uses the scene's own controller rather than MakeTrack, so that the track runs inside a game
  // that is in its tutorial.
  TrackController* track = TrackController::m_instance.Get();
  SetLevels({PredefinedLevel(std::vector<std::string>(28, "Normal_15x40"))});
  track->GenerateSKU1Track();
  track->DisableOffScreenTrackSections(track->GetTrackSection(12));
  for (int i = 0; i < track->GetTrackSectionCount(); ++i) {
    // From 12 - 4 = 8 to 12 + 10 = 22. Only the distance behind the car differs from a normal
    // race, where the window starts at 10.
    EXPECT_EQ(track->GetTrackSection(i)->gameObject()->activeSelf(), i >= 8 && i <= 22) << i;
  }
}

}  // namespace
