/*
 * Binds the back end's keys for the level, level order and quest documents to the fields that
 * receive them. The document classes first run the ServerObjectDocument mappings and then add
 * their own, so a record carries both sets. Quest is nested: it maps lists of SubQuest and Reward,
 * and SubQuest maps a list of ValueObjective, each of these with a mapping of its own.
 */
#include "settings/LevelDocuments.h"

namespace SwervixServerObject {

void Level::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("category_id", &Level::categoryID);
  AddMapping("type", &Level::type);
  AddMapping("name", &Level::name);
  AddMapping("client_id", &Level::clientID);
  AddMapping("override_client_ids", &Level::overrideClientIDs);
  AddMapping("max_track_length", &Level::maxTrackLength);
  AddMapping("average_difficulty", &Level::averageDifficulty);
  AddMapping("segment_min_difficulty", &Level::segmentMinDifficulty);
  AddMapping("segment_max_difficulty", &Level::segmentMaxDifficulty);
  // The word order of key and field differs here: segment_min_length fills minSegmentLength, while
  // the difficulty keys above keep the same order. Exchanging the two float fields by mistake
  // would still compile.
  AddMapping("segment_min_length", &Level::minSegmentLength);
  AddMapping("segment_max_length", &Level::maxSegmentLength);
  AddMapping("segment_max_count", &Level::segmentMaxCount);
  AddMapping("segment_obstacle_probability", &Level::segmentObstacleProbability);
  AddMapping("coin_count", &Level::coinCount);
  AddMapping("car_speed", &Level::carSpeed);
  AddMapping("seed", &Level::seed);
}

void LevelOrder::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("ordered_level_ids", &LevelOrder::orderedLevelIDs);
  AddMapping("category_id", &LevelOrder::categoryID);
}

void QuestOrder::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("ordered_quest_ids", &QuestOrder::questLevelIDs);
}

// This class derives from ServerObjectBase, not ServerObjectDocument, so there is no document
// mapping to run first. The same goes for SubQuest and Reward.
void Quest::ValueObjective::AddMappings() {
  AddMapping("description", &ValueObjective::description);
  AddMapping("generated_id", &ValueObjective::generatedId);
  AddMapping("objective", &ValueObjective::objective);
  AddMapping("comparator", &ValueObjective::comparator);
  AddMapping("value", &ValueObjective::objectValue);
  AddMapping("accumulates", &ValueObjective::accumulates);
}

void Quest::SubQuest::AddMappings() {
  AddMapping("description", &SubQuest::description);
  AddMapping("generated_id", &SubQuest::generatedId);
  AddMapping("value_objectives", &SubQuest::valueObjectives);
}

void Quest::Reward::AddMappings() {
  AddMapping("bonus", &Reward::bonus);
  // ValueObjective uses this key too, for objectValue; each record has its own set of keys.
  AddMapping("value", &Reward::rewardAmount);
  AddMapping("resource_code", &Reward::rewardType);
  AddMapping("resource_object_type", &Reward::resourceObjectType);
}

void Quest::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("description", &Quest::description);
  AddMapping("category_id", &Quest::categoryId);
  AddMapping("quest_type", &Quest::questType);
  AddMapping("client_id", &Quest::clientId);
  AddMapping("status", &Quest::status);
  AddMapping("sub_quests", &Quest::subQuests);
  AddMapping("rewards", &Quest::rewards);
  AddMapping("unique_id", &Quest::uniqueID);
}

}  // namespace SwervixServerObject
