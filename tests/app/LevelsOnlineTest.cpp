// The level list against the local back-end stand-in: its documents carry the built-in ids with a later
// update, so the fetched list replaces the built-in one in the object cache, one copy per id.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "BackendStandInTest.h"
#include "core/umbrella/Umbrella.h"
#include "engine/GameObject.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/AdaptorHelpers.h"
#include "server/Server.h"
#include "settings/LevelDocuments.h"

namespace {

using SwervixServerObject::Level;

// Connects a server to the local back-end, creates a player and fetches the levels, then compares
// the level manager's list with the server's cache. The server has to be initialised and
// registered with the umbrella before the player is created and the fetch starts. The fetch
// finishes while the world is being awaited, so the checks come after that wait.
class LevelsOnline : public SwervixTest::BackendStandInTest {};

TEST_F(LevelsOnline, AFetchedListReplacesTheBuiltInOneInTheCache) {
  Engine::Testing::World world;
  ConnectToBackend();
  auto* game = Engine::GameObject::Create("Server")->AddComponent<ProjectServerInterface>();
  ZQServer::Server::Server server;
  server.Initialise(game);
  ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
  ASSERT_NO_FATAL_FAILURE(CreatePlayer(world, server));
  const size_t builtIn = server.GetServerCache()->SearchCache(ZQServer::Requests::SearchFor<Level>()).size();

  LevelManager::Instance()->FetchLevels();
  // The size alone can't tell the lists apart, as the built-in one may hold 15 levels too; the
  // update time of the first level does.
  const auto fetched = [] {
    const auto& levels = LevelManager::Instance()->GetLevels();
    return levels.size() == 15 && levels.front()->updatedOn == 1709377200000;
  };
  ASSERT_TRUE(Await(world, fetched)) << LevelManager::Instance()->GetLevels().size();
  EXPECT_EQ(RequestsTo("/swervix/levels"), 1u);

  const auto& levels = LevelManager::Instance()->GetLevels();
  ASSERT_EQ(levels.size(), 15u);
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i]->objectID, "level-" + std::to_string(i + 1));
    EXPECT_EQ(levels[i]->updatedOn, 1709377200000) << "the fetched copy, " << levels[i]->objectID;
  }
  const auto cached = server.GetServerCache()->SearchCache(ZQServer::Requests::SearchFor<Level>());
  // The set drops repeated ids. Had 15 built-in copies stayed beside the fetched ones, the cache
  // would hold 30 documents but still only 15 ids.
  std::set<std::string> ids;
  for (const auto& document : cached) ids.insert(document->objectID);
  EXPECT_EQ(cached.size(), 15u);
  EXPECT_EQ(ids.size(), 15u);
  EXPECT_TRUE(builtIn == 0 || builtIn == 15) << "the built-in list has the same ids: " << builtIn;
}

}  // namespace
