// The level list from the object cache's own documents: offline and without a player, a fetch is
// answered from the cache within the call, so the game has its levels from its first frame, also
// when the cache files are damaged and after an update's clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/Server.h"
#include "server/ServerCache.h"
#include "server/TestRecords.h"
#include "settings/LevelDocuments.h"

namespace {

using Names = std::vector<std::string>;

class BuiltInLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    auto* game = Engine::GameObject::Create("Server")->AddComponent<ProjectServerInterface>();
    server.Initialise(game);
    ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
  }
  // A document of the cache, as the shipped cache holds it.
  template <class T>
  void Cache(const std::string& id, const std::string& json) {
    auto document = std::make_shared<T>();
    document->ParseResponse(ServerTest::Data(json), true);
    document->objectID = id;
    server.GetServerCache()->SetObject(id, document);
  }
  static Names Ids() {
    Names ids;
    for (const auto& level : LevelManager::Instance()->GetLevels()) ids.push_back(level->objectID);
    return ids;
  }

  Engine::Testing::World world;
  ZQServer::Server::Server server;
};

TEST_F(BuiltInLevelsTest, OfflineWithoutAPlayerTheCachedLevelsAreInOrderRightAfterTheFetch) {
  for (const char* id : {"level-a", "level-b", "level-c"}) {
    Cache<SwervixServerObject::Level>(id, R"({"object_type": "swervix_level", "seed": 3})");
  }
  // Under the built-in order's id and updated later, so it replaces the shipped record.
  Cache<SwervixServerObject::LevelOrder>("level-order", R"({"object_type": "level_order", "updated_on": 4102444800000,
                                                            "ordered_level_ids": ["level-c", "level-a", "level-b"]})");
  ASSERT_TRUE(server.GetAuthDetails().authPlayerId.empty());

  LevelManager::Instance()->FetchLevels();
  EXPECT_EQ(Ids(), (Names{"level-c", "level-a", "level-b"}));
  world.Frames(10);
  EXPECT_EQ(Ids(), (Names{"level-c", "level-a", "level-b"}));
  EXPECT_TRUE(world.http().sent().empty()) << "no exchange";
}

TEST_F(BuiltInLevelsTest, TheShippedLevelsAreInOrderRightAfterTheFetchWhateverTheFilesHold) {
  Names shipped;
  for (int i = 1; i <= 15; ++i) shipped.push_back("level-" + std::to_string(i));
  ZQServer::Server::ServerCache& cache = *server.GetServerCache();
  const std::filesystem::path data = world.dataPath();
  const struct {
    const char* name;
    std::function<void()> before;
  } cases[] = {
      {"a fresh folder", [] {}},
      {"damaged cache files",
       [&] {
         cache.NukeLocalCache();
         for (const char* file : {"nimba_cache.dat.gz", "nimba_cache.dat.gz1", "nimba_cache.dat.gz2",
                                  "nimba_cache.dat.bz", "nimba_cache.dat"}) {
           std::ofstream(data / file, std::ios::binary) << "not a cache";
         }
         cache.LoadCache();
       }},
      {"an update's clean", [&] { cache.CleanAndLoadCache({"base_inventory", "bank"}, {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    LevelManager::Instance()->FetchLevels();
    EXPECT_EQ(Ids(), shipped);
  }
  EXPECT_TRUE(world.http().sent().empty()) << "no exchange";
}

}  // namespace
