// The level, level-order and quest documents read from replies under the game's registration, and the
// level adaptor's request and outcomes, over a recording back-end client and over the real queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/umbrella/Umbrella.h"
#include "engine/GameObject.h"
#include "server/EndpointRecorder.h"
#include "server/QueueFixture.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "settings/LevelDocuments.h"
#include "settings/LevelServer.h"
#include "settings/ServerInterface.h"

namespace {

using namespace SwervixServerObject;
using ServerTest::Data;
using ZQServer::Server::RecordClass;
using ZQServer::Server::ResponseObjectHandler;
using ZQServer::Server::ServerCache;
using ZQServer::Server::ServerObjectFactory;
using Handler = std::shared_ptr<ResponseObjectHandler>;
using Strings = std::vector<std::string>;

// The game's record types, as its server interface will register them.
class LevelsServerInterface : public ZQGameSettings::Interface::ServerInterface {
 public:
  // The strings are the object_type values that replies carry. QuestOrder is not registered, so a
  // quest order inside a reply is not decoded, and the tests count on that.
  void RegisterServerObjects() override {
    ServerObjectFactory::RegisterType<Level>("swervix_level");
    ServerObjectFactory::RegisterType<LevelOrder>("level_order");
    ServerObjectFactory::RegisterType<Quest>("quest");
  }
};

class LevelDelegate : public LevelServer::IDelegate {
 public:
  // Cached and fetched replies both arrive here, so the list shows their number and their order.
  void GetLevelsSuccess(Handler handler) override { heard.push_back(handler); }
  // Counted so that a test can show whether a failure was passed on.
  void GetLevelsFail(const ZQCore::Json::Table&) override { ++failures; }
  std::vector<Handler> heard;
  int failures = 0;
};

class LevelDocuments : public ServerTest::RecorderFixture {
 protected:
  void SetUp() override {
    RecorderFixture::SetUp();
    // No client is initialised in this fixture, so the registration is called by hand. It has to
    // come before the first reply is decoded.
    Engine::GameObject::Create("Server")->AddComponent<LevelsServerInterface>()->RegisterServerObjects();
    ZQServer::Server::RegisterSharedServerObjects();
  }
  Handler Reply(const std::string& resources) { return std::make_shared<ResponseObjectHandler>(Data(resources), cache); }

  std::shared_ptr<ServerCache> cache = std::make_shared<ServerCache>(nullptr);
};

TEST_F(LevelDocuments, ALevelReadsEveryKeyIntoItsField) {
  // The fractions are exact in binary, such as 0.125 and 4.5, so the float fields can be compared
  // for equality. Each key has a value that differs from a default of zero or empty text.
  const Handler reply = Reply(R"({"hits": {"l1": {"object_type": "swervix_level", "object_id": "l1",
      "category_id": "c", "type": "t", "name": "Level 1", "client_id": "level_1",
      "override_client_ids": ["s1", "s2"], "max_track_length": 200, "average_difficulty": 0.25,
      "segment_min_difficulty": 0.125, "segment_max_difficulty": 0.75, "segment_min_length": 4.5,
      "segment_max_length": 9.5, "segment_max_count": 12, "segment_obstacle_probability": 0.5,
      "coin_count": 10, "car_speed": 12.5, "seed": 77}}, "order": ["l1"]})");
  const auto level = reply->GetHitFromIndex<Level>(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->objectType, "swervix_level");
  EXPECT_EQ(level->categoryID, "c");
  EXPECT_EQ(level->type, "t");
  EXPECT_EQ(level->name, "Level 1");
  EXPECT_EQ(level->clientID, "level_1");
  EXPECT_EQ(level->overrideClientIDs, (Strings{"s1", "s2"}));
  EXPECT_EQ(level->maxTrackLength, 200);
  EXPECT_EQ(level->averageDifficulty, 0.25f);
  EXPECT_EQ(level->segmentMinDifficulty, 0.125f);
  EXPECT_EQ(level->segmentMaxDifficulty, 0.75f);
  // The length keys have their words in another order than their fields: segment_min_length fills
  // minSegmentLength, while segment_min_difficulty fills segmentMinDifficulty.
  EXPECT_EQ(level->minSegmentLength, 4.5f);
  EXPECT_EQ(level->maxSegmentLength, 9.5f);
  EXPECT_EQ(level->segmentMaxCount, 12);
  EXPECT_EQ(level->segmentObstacleProbability, 0.5f);
  EXPECT_EQ(level->coinCount, 10);
  EXPECT_EQ(level->carSpeed, 12.5f);
  EXPECT_EQ(level->seed, 77);
}

TEST_F(LevelDocuments, AnEmptyOverrideListIsAbsentAndOtherObjectTypesGiveNoLevels) {
  // Four hits in a set order, so each index below stands for one case: an empty list, no list, an
  // unregistered type, and a registered type of another class.
  const Handler reply = Reply(R"({"hits": {
      "empty": {"object_type": "swervix_level", "object_id": "empty", "override_client_ids": []},
      "missing": {"object_type": "swervix_level", "object_id": "missing"},
      "other": {"object_type": "level", "object_id": "other", "seed": 3},
      "order": {"object_type": "level_order", "object_id": "order"}},
      "order": ["empty", "missing", "other", "order"]})");
  ASSERT_NE(reply->GetHitFromIndex<Level>(0), nullptr);
  // An empty list and a missing key end up alike, as no value, so code that reads the field has
  // one case to handle instead of two.
  EXPECT_FALSE(reply->GetHitFromIndex<Level>(0)->overrideClientIDs.has_value());
  ASSERT_NE(reply->GetHitFromIndex<Level>(1), nullptr);
  EXPECT_FALSE(reply->GetHitFromIndex<Level>(1)->overrideClientIDs.has_value());
  // "level" is not a registered name, so its seed is not read into a Level even though the key
  // would fit.
  EXPECT_EQ(reply->GetHitFromIndex<Level>(2), nullptr);
  // This one is registered, but as a LevelOrder, and asking for it as a Level gives null.
  EXPECT_EQ(reply->GetHitFromIndex<Level>(3), nullptr);
}

TEST_F(LevelDocuments, TheLevelOrderAndQuestsReadTheirKeys) {
  // The quest is sent as a hit and the two orders as helper objects, so both ways of looking up a
  // document are used.
  const Handler reply = Reply(R"({"hits": {"q1": {"object_type": "quest", "object_id": "q1",
      "description": "Drive", "category_id": "daily", "quest_type": "main", "client_id": "quest_1",
      "status": "active", "unique_id": "u1",
      "sub_quests": [{"description": "Step", "generated_id": "g1", "value_objectives": [
          {"description": "Coins", "generated_id": "o1", "objective": "coin", "comparator": ">=", "value": 30,
           "accumulates": true}]}],
      "rewards": [{"bonus": 2, "value": 50, "resource_code": "coins", "resource_object_type": "currency"}]}},
      "order": ["q1"],
      "helper_objects": {"lo": {"object_type": "level_order", "object_id": "lo",
          "ordered_level_ids": ["l2", "l1"], "category_id": "main"},
          "qo": {"object_type": "quest_order", "object_id": "qo", "ordered_quest_ids": ["q1"]}}})");
  const auto order = reply->GetHelperObject<LevelOrder>();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->orderedLevelIDs, (Strings{"l2", "l1"}));
  EXPECT_EQ(order->categoryID, "main");
  EXPECT_EQ(reply->GetHelperObject<QuestOrder>(), nullptr) << "the quest order has no object type";

  const auto quest = reply->GetHitFromIndex<Quest>(0);
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->description, "Drive");
  EXPECT_EQ(quest->categoryId, "daily");
  EXPECT_EQ(quest->questType, "main");
  EXPECT_EQ(quest->clientId, "quest_1");
  EXPECT_EQ(quest->status, "active");
  EXPECT_EQ(quest->uniqueID, "u1");
  // The list is tested for presence before its size, and the assertion ends the test before the
  // dereference below could reach an absent list.
  ASSERT_TRUE(quest->subQuests && quest->subQuests->size() == 1);
  // Two dereferences, one for the list and one for the element, which is itself held by pointer.
  const auto& step = *(*quest->subQuests)[0];
  EXPECT_EQ(step.description, "Step");
  EXPECT_EQ(step.generatedId, "g1");
  ASSERT_TRUE(step.valueObjectives && step.valueObjectives->size() == 1);
  const auto& objective = *(*step.valueObjectives)[0];
  EXPECT_EQ(objective.description, "Coins");
  EXPECT_EQ(objective.generatedId, "o1");
  EXPECT_EQ(objective.objective, "coin");
  EXPECT_EQ(objective.comparator, ">=");
  // The key "value" goes to a different field in each record: objectValue in an objective,
  // rewardAmount in a reward. Likewise resource_code fills rewardType.
  EXPECT_EQ(objective.objectValue, 30);
  EXPECT_TRUE(objective.accumulates);
  ASSERT_TRUE(quest->rewards && quest->rewards->size() == 1);
  const auto& reward = *(*quest->rewards)[0];
  EXPECT_EQ(reward.bonus, 2);
  EXPECT_EQ(reward.rewardAmount, 50);
  EXPECT_EQ(reward.rewardType, "coins");
  EXPECT_EQ(reward.resourceObjectType, "currency");

  // Parsed directly, since a reply gives no quest order. This shows that the class itself can read
  // its key, ordered_quest_ids, into questLevelIDs.
  auto read = std::make_shared<QuestOrder>();
  read->ParseResponse(Data(R"({"ordered_quest_ids": ["q2", "q1"]})"), true);
  EXPECT_EQ(read->questLevelIDs, (Strings{"q2", "q1"}));
}

TEST_F(LevelDocuments, GetLevelsQueuesTheLevelListAndRoutesItsOutcomes) {
  LevelDelegate heard;
  LevelServer levels(&heard);
  levels.GetLevels();
  // Takes the one queued request together with its callbacks, which are called by hand further
  // down.
  const auto queued = TakeOne();
  EXPECT_EQ(queued.request.method, "GET");
  EXPECT_EQ(queued.request.endpoint, "swervix/levels");
  EXPECT_TRUE(queued.request.uriObject.empty());
  EXPECT_TRUE(queued.request.action.empty());
  EXPECT_TRUE(queued.request.cacheToDisk);
  // The request also says what to look for in the cache: levels as the hits and the level order as
  // a helper. The cached answer is put together from these.
  ASSERT_TRUE(queued.request.hitCacheSearch);
  EXPECT_EQ(queued.request.hitCacheSearch->type, RecordClass::Of<Level>());
  EXPECT_FALSE(queued.request.hitCacheSearch->includeInServerResponse);
  ASSERT_EQ(queued.request.helperCacheSearch.size(), 1u);
  EXPECT_EQ(queued.request.helperCacheSearch[0].type, RecordClass::Of<LevelOrder>());
  EXPECT_FALSE(queued.request.helperCacheSearch[0].includeInServerResponse);
  EXPECT_EQ(queued.group, levels.GetRequestGroup());
  // In milliseconds; the queue test below runs up to this limit and onto it.
  EXPECT_EQ(queued.cacheTimeout, 5000);
  EXPECT_EQ(queued.responseTimeout, -1);
  EXPECT_TRUE(queued.request.requestData.args.Find("limit"));

  // The two replies have equal content but are separate objects. The delegate's list is compared
  // by pointer, so swapped or repeated deliveries would be noticed.
  const Handler cached = Reply(R"({"hits": {}, "order": []})");
  const Handler fetched = Reply(R"({"hits": {}, "order": []})");
  queued.cache(cached);
  queued.finished(fetched);
  // The adaptor handles the error itself, so GetLevelsFail is not called and the count stays at 0.
  queued.error(ZQCore::Json::Table());
  EXPECT_EQ(heard.heard, (std::vector<Handler>{cached, fetched}));
  EXPECT_EQ(heard.failures, 0) << "a failed level request is dropped";
}

// Over the real queue: a reply younger than five seconds answers the next call at once.
class LevelsOnQueue : public ServerTest::QueueFixture {
 protected:
  // The device clock held at `time` from now on.
  void At(int64_t time) {
    // Both are needed: the world takes the new time at once, and the pinned value keeps it there
    // while frames run.
    pinnedDeviceTime = time;
    world.SetDeviceTime(time);
  }
};

TEST_F(LevelsOnQueue, ARepeatWithinFiveSecondsOfTheStoredReplyIsAnsweredAtOnce) {
  auto* game = Engine::GameObject::Create("Server")->AddComponent<LevelsServerInterface>();
  StorePlayer();
  // Built here so that the client gets the game's interface as its delegate. The test does not
  // register the level types itself, so they come from that interface when the client is
  // initialised.
  server = std::make_unique<Server>();
  server->Initialise(game);
  ZQCore::Umbrella::InitialiseServerUmbrella(server.get(), nullptr, nullptr);
  // Held from before the first request, so the age of the stored reply changes only when the test
  // moves the clock.
  At(kNow);
  // Script, not ScriptOnce, because the same answer has to serve the first fetch and the one after
  // the five seconds.
  http->Script("*swervix/levels*", Ok(R"({"hits": {"l1": {"object_type": "swervix_level", "object_id": "l1",
      "seed": 4}}, "order": ["l1"], "helper_objects": {"lo": {"object_type": "level_order", "object_id": "lo",
      "ordered_level_ids": ["l1"]}}})"));
  LevelDelegate heard;
  LevelServer levels(&heard);
  levels.GetLevels();
  // The shipped cache's built-in levels answer first, the fetched list after them.
  ASSERT_TRUE(RunUntil([&] { return heard.heard.size() == 2; }));
  ASSERT_EQ(Sent(), 1u);
  ASSERT_NE(heard.heard[0]->GetHelperObject<LevelOrder>(), nullptr);
  // This id belongs to the built-in order; the scripted reply's order is "lo", so the two answers
  // can be told apart.
  EXPECT_EQ(heard.heard[0]->GetHelperObject<LevelOrder>()->objectID, "level-order");
  ASSERT_NE(heard.heard[1]->GetHitFromIndex<Level>(0), nullptr);
  EXPECT_EQ(heard.heard[1]->GetHitFromIndex<Level>(0)->seed, 4);
  EXPECT_NE(heard.heard[1]->GetHelperObject<LevelOrder>(), nullptr);

  // The limits are counted from the time the reply itself carries, not from the time of the call.
  const int64_t stored = heard.heard[1]->GetCreationTime();
  At(stored + 4999);
  // At an age of 4999 ms the reply is under the limit of 5000, so the delegate is called before
  // GetLevels returns.
  levels.GetLevels();
  ASSERT_EQ(heard.heard.size(), 3u) << "answered within the call";
  EXPECT_EQ(heard.heard[2]->GetHitFromIndex<Level>(0)->seed, 4);
  // A request would need some frames to go out, so a second is run before the count is checked.
  // The clock is held, so the reply does not age meanwhile.
  RunFor(1);
  EXPECT_EQ(Sent(), 1u);

  // Five seconds old: the cached documents first, then the fetched ones.
  At(stored + 5000);
  levels.GetLevels();
  // At exactly 5000 ms the reply is no longer young enough to stand alone. It is still handed over
  // within the call as the fourth answer, and a second request brings the fifth.
  ASSERT_EQ(heard.heard.size(), 4u);
  ASSERT_TRUE(RunUntil([&] { return heard.heard.size() == 5; }));
  EXPECT_EQ(Sent(), 2u);
}

}  // namespace
