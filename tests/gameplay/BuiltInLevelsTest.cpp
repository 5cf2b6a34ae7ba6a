// The built-in levels in the shipped cache: fifteen documents in play order with every key, a
// rising difficulty at speeds the handling tables cover, and tracks that build from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "gameplay/TrackFixture.h"
#include "gameplay/TrackSection.h"
#include "core/json/JsonCodec.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "gameplay/BuiltInLevels.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackTemplates.h"

namespace {

using SwervixServerObject::Level;

TEST(BuiltInLevelsTest, FifteenLevelsInPlayOrderWithEveryKey) {
  Engine::Testing::World world;
  const GameTest::BuiltInLevelSet set = GameTest::LoadBuiltInLevels();
  ASSERT_NE(set.order, nullptr);
  EXPECT_EQ(set.order->categoryID, "main");
  ASSERT_EQ(set.levels.size(), 15u);
  for (size_t i = 0; i < set.levels.size(); ++i) {
    // The ids count from one, so index 0 has to hold level-1 and index 14 level-15. The assertion
    // also guards the dereference on the next line and in the key loop.
    ASSERT_NE(set.levels[i], nullptr) << i;
    EXPECT_EQ(set.levels[i]->objectID, "level-" + std::to_string(i + 1));
  }

  // A key left out would decode as 0 without a word.
  bool parsed = false;
  // The file is decoded a second time as plain JSON, because the typed levels can't tell a missing
  // key from a stored zero. Dereferencing the text relies on the assertions above: without the
  // file there would be no order, and the test would have ended there.
  const ZQCore::Json::Value form = ZQCore::Json::Decode(*Engine::Resources::LoadText(GameTest::SHIPPED_CACHE_JSON),
                                                        ZQCore::Json::kSerializerRules, parsed);
  ASSERT_TRUE(parsed);
  const char* const keys[] = {"category_id",           "type",
                              "name",                  "client_id",
                              "override_client_ids",   "max_track_length",
                              "average_difficulty",    "segment_min_difficulty",
                              "segment_max_difficulty", "segment_min_length",
                              "segment_max_length",    "segment_max_count",
                              "segment_obstacle_probability", "coin_count",
                              "car_speed",             "seed"};
  for (const auto& level : set.levels) {
    const ZQCore::Json::Value& document = form["cached_objects"][level->objectID];
    for (const char* key : keys) EXPECT_TRUE(document.AsTable()->Contains(key)) << level->objectID << " " << key;
  }
}

TEST(BuiltInLevelsTest, DifficultyRisesAtSpeedsFromTenToSixteen) {
  Engine::Testing::World world;
  // The vector is taken out of the temporary set, so it stays valid after the set itself is gone.
  const std::vector<std::shared_ptr<Level>> levels = GameTest::LoadBuiltInLevels().levels;
  ASSERT_EQ(levels.size(), 15u);
  EXPECT_EQ(levels.front()->carSpeed, 10);
  EXPECT_EQ(levels.back()->carSpeed, 16);
  // Starts at 1 because each level is compared with the one before it. Equal neighbours are
  // allowed, so several levels may share a speed, a difficulty or a length.
  for (size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]->objectID);
    EXPECT_GE(levels[i]->carSpeed, levels[i - 1]->carSpeed);
    EXPECT_GE(levels[i]->averageDifficulty, levels[i - 1]->averageDifficulty);
    EXPECT_GE(levels[i]->maxTrackLength, levels[i - 1]->maxTrackLength);
  }
  // The steps above would also accept a list that stays flat; this asks for a real rise between
  // the first level and the last.
  EXPECT_GT(levels.back()->averageDifficulty, levels.front()->averageDifficulty);
}

// The game reads the build's serialised form, which only carries records of registered types.
TEST(BuiltInLevelsTest, TheSerialisedShippedCacheCarriesTheSameLevels) {
  Engine::Testing::World world;
  const GameTest::BuiltInLevelSet set = GameTest::LoadBuiltInLevels();
  const std::optional<std::vector<uint8_t>> file = Engine::Resources::LoadBytes("Configs/nimba_cache_serialized");
  ASSERT_TRUE(file);
  std::string error;
  // The file's outer layout is taken off first and the record is read from what is inside. Both
  // calls report through the same error string, and each result is asserted before the next step
  // uses it.
  const std::optional<std::vector<uint8_t>> content = ZQServer::Server::ServerCache::FromGenerationLayout(*file, error);
  ASSERT_TRUE(content) << error;
  std::optional<ZQServer::Server::ServerCache::CacheSerializer> record =
      ZQServer::Server::ServerCache::DeserializeRecord(*content, error);
  ASSERT_TRUE(record) << error;
  const auto* order = record->cacheObjects.Find(GameTest::LEVEL_ORDER_ID);
  ASSERT_TRUE(order && std::dynamic_pointer_cast<SwervixServerObject::LevelOrder>(*order));
  for (const std::shared_ptr<Level>& expected : set.levels) {
    const auto* found = record->cacheObjects.Find(expected->objectID);
    ASSERT_TRUE(found) << expected->objectID;
    const auto level = std::dynamic_pointer_cast<Level>(*found);
    ASSERT_NE(level, nullptr) << expected->objectID;
    // The helper has already populated the expected levels; this one comes straight from the
    // record, so it needs the same call before its fields are compared.
    level->Populate();
    EXPECT_EQ(level->carSpeed, expected->carSpeed);
    EXPECT_EQ(level->seed, expected->seed);
    EXPECT_EQ(level->overrideClientIDs, expected->overrideClientIDs);
  }
}

class BuiltInLevelTracksTest : public GameTest::TrackFixture {};

// A predefined id that names no section would leave its section out without a word.
TEST_F(BuiltInLevelTracksTest, EveryLevelBuildsATrackBetweenTheStartAndTheEndPiece) {
  TrackController* track = MakeTrack();
  // The range refers to a member of the returned temporary, which keeps the whole set alive until
  // the loop ends.
  for (const std::shared_ptr<Level>& level : GameTest::LoadBuiltInLevels().levels) {
    SCOPED_TRACE(level->objectID);
    SetLevels({level});
    // One controller builds all the levels in turn. For a level with predefined ids, sections left
    // over from the one before would show up in the comparison below.
    track->GenerateSKU1Track();
    const int count = track->GetTrackSectionCount();
    // The start piece, the end piece and at least two sections between them.
    ASSERT_GE(count, 4);
    EXPECT_EQ(track->GetFirstTrackSection()->GetTrackType(), TrackType::START);
    EXPECT_EQ(track->GetLastTrackSection()->GetTrackType(), TrackType::END);
    // Just the levels with a predefined list have known contents; for the rest the two end pieces
    // and the count are checked.
    if (level->overrideClientIDs && !level->overrideClientIDs->empty()) {
      std::vector<std::string> ids;
      // Runs from 1 to count - 2, which leaves out the start and end pieces: with four sections it
      // collects 1 and 2. A dropped id makes this list shorter than the level's own, so the
      // comparison fails.
      for (int i = 1; i < count - 1; ++i) ids.push_back(track->GetTrackSection(i)->m_trackSectionID);
      EXPECT_EQ(ids, *level->overrideClientIDs);
    }
  }
}

}  // namespace
