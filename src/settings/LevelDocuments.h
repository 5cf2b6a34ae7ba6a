#pragma once
// The back end's level documents (the seed and difficulty profile a track is generated from), the
// level order, and the quest documents with the quest order. Keys are lower case with underscores,
// fields camel case. No key is uploadable. The game's server interface registers "swervix_level",
// "level_order" and "quest"; the quest order has no object type, so no reply decodes into one.
#include <cstdint>
#include <memory>
#include <string>

#include "server/ServerObjectDocument.h"

namespace SwervixServerObject {

using ZQServer::Requests::Array;
using ZQServer::Requests::ServerObjectBase;
using ZQServer::Requests::ServerObjectDocument;

class Level : public ServerObjectDocument {
 public:
  std::string categoryID;
  std::string type;
  std::string name;
  std::string clientID;
  // Track-section ids to build the track from instead of a random sequence; absent when empty.
  Array<std::string> overrideClientIDs;
  std::int32_t maxTrackLength = 0;
  float averageDifficulty = 0;
  float segmentMinDifficulty = 0;
  float segmentMaxDifficulty = 0;
  float minSegmentLength = 0;
  float maxSegmentLength = 0;
  std::int32_t segmentMaxCount = 0;
  float segmentObstacleProbability = 0;
  std::int32_t coinCount = 0;
  float carSpeed = 0;
  std::int32_t seed = 0;

 protected:
  void AddMappings() override;
};

class LevelOrder : public ServerObjectDocument {
 public:
  Array<std::string> orderedLevelIDs;  // Level object ids in playing order
  std::string categoryID;

 protected:
  void AddMappings() override;
};

class QuestOrder : public ServerObjectDocument {
 public:
  Array<std::string> questLevelIDs;  // quest object ids in order

 protected:
  void AddMappings() override;
};

// The back end's form of a quest.
class Quest : public ServerObjectDocument {
 public:
  // One objective: an event compared against a value.
  class ValueObjective : public ServerObjectBase {
   public:
    std::string description;
    std::string generatedId;
    std::string objective;   // the event type that counts toward it
    std::string comparator;  // applied to the event value
    std::int32_t objectValue = 0;
    bool accumulates = false;  // event values add up over time

   protected:
    void AddMappings() override;
  };

  class SubQuest : public ServerObjectBase {
   public:
    std::string description;
    std::string generatedId;
    Array<std::shared_ptr<ValueObjective>> valueObjectives;

   protected:
    void AddMappings() override;
  };

  class Reward : public ServerObjectBase {
   public:
    std::int32_t bonus = 0;
    std::int32_t rewardAmount = 0;
    std::string rewardType;  // a resource code, such as a currency code
    std::string resourceObjectType;

   protected:
    void AddMappings() override;
  };

  std::string description;
  std::string categoryId;
  std::string questType;
  std::string clientId;
  std::string status;
  Array<std::shared_ptr<SubQuest>> subQuests;
  Array<std::shared_ptr<Reward>> rewards;
  std::string uniqueID;  // a quest without one is not taken into the quest engine

 protected:
  void AddMappings() override;
};

}  // namespace SwervixServerObject
