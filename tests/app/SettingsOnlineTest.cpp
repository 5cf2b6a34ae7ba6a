// The remote settings against the local back-end stand-in: a new player fetches and adopts them and
// they are kept in the object cache; a restart on the same data folder starts from the kept copy;
// the game online says when they arrive, and offline runs on the shipped default document.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BackendStandInTest.h"
#include "app/Services.h"
#include "common/TestWorld.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/PlayerPrefs.h"
#include "server/Server.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "settings/GameSettingsManager.h"

namespace {

using ZQGameSettings::GameSettings::GameSettingsEvents;
using ZQGameSettings::GameSettings::GameSettingsManager;
using ZQServer::Server::Server;

std::atomic<bool> g_stop{false};
std::vector<std::string> g_readGameIds;  // what the reader saw, frame by frame

// Reads the settings every frame, as the services that use them will, and ends the run a little
// after the first update event, or after a bound. It outlives the boot scene, which loads the race's
// scene once start-up is complete.
class SettingsReader : public Engine::Component {
 protected:
  void Awake() override {
    DontDestroyOnLoad(gameObject());
    GameSettingsEvents::GameSettingsUpdated.Add(this, &SettingsReader::OnUpdated);
  }
  void OnDestroy() override { GameSettingsEvents::GameSettingsUpdated.Remove(this, &SettingsReader::OnUpdated); }
  void Update() override {
    if (const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings()) {
      g_readGameIds.push_back(settings->gameID + "/" + settings->abGroup);
    }
    if (++m_frames >= 60 && (m_updated || m_frames >= 240)) g_stop = true;
  }

 private:
  void OnUpdated() { m_updated = true; }
  int m_frames = 0;
  bool m_updated = false;
};

class SettingsOnline : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<SettingsReader>("BootReading", "SettingsReader"); }

  size_t SettingsFetches() const { return RequestsTo("/games-settings"); }
  bool CacheOnDisk() const {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
      if (entry.path().filename().string().rfind("nimba_cache.dat.gz", 0) == 0) return true;
    }
    return false;
  }
  // A world on the shared data folder with the real transport, a back-end client and the manager,
  // as start-up leaves them.
  struct Started {
    Engine::Testing::World world;
    std::unique_ptr<Server> server;
    std::unique_ptr<GameSettingsManager> manager;
    int updates = 0;
  };
  void Start(Started& started) {
    ConnectToBackend();
    started.server = std::make_unique<Server>();
    started.server->Initialise(nullptr);
    ZQCore::Umbrella::InitialiseServerUmbrella(started.server.get(), nullptr, nullptr);
    started.manager = std::make_unique<GameSettingsManager>();
    started.manager->Initialise(nullptr);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(started.manager.get());
    int* updates = &started.updates;
    GameSettingsEvents::GameSettingsUpdated.Add(updates, [updates] { ++*updates; });
  }
  // What the player handler does for a first start: the stand-in creates the player, its identity is
  // saved, and the new-player event is raised.
  void CreatePlayer(Started& started) {
    ASSERT_NO_FATAL_FAILURE(BackendStandInTest::CreatePlayer(started.world, *started.server));
    ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  }
  // The first start: a player made, the settings fetched and kept, the game paused and stopped.
  void FirstStart() {
    Started first;
    Start(first);
    CreatePlayer(first);
    ASSERT_TRUE(Await(first.world, [&] { return first.updates == 1; }));
    EXPECT_EQ(first.manager->GetGameSettings()->abGroup, "stand-in");
    EXPECT_EQ(first.manager->GetGameSettings()->gameID, "swervix");
    EXPECT_TRUE(CacheOnDisk());
    first.server->DoOnApplicationPause(true);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    Server::SetBaseAddresses("", "");
  }

  int RunGame(bool online, std::string& output) {
    Swervix::App::RegisterServiceCreators();
    Swervix::App::Options options;
    options.online = online;
    if (online) options.backend = backend.baseUrl();
    options.fixedClock = !online;  // transfers need real time; offline nothing waits
    options.frames = 60 * 60;  // a bound only: the reader ends the run
    g_readGameIds.clear();
    return RunFrom("BootReading", options, g_stop, output);
  }
};

TEST_F(SettingsOnline, ANewPlayerFetchesTheSettingsAndARestartStartsFromTheKeptCopy) {
  FirstStart();
  ASSERT_EQ(SettingsFetches(), 1u);

  Started second;
  Start(second);
  // The kept copy answers the first read at once; the fresh reply is announced later.
  EXPECT_EQ(second.manager->GetGameSettings()->abGroup, "stand-in");
  EXPECT_TRUE(second.manager->HasSettings());
  EXPECT_EQ(second.updates, 0);
  ASSERT_TRUE(Await(second.world, [&] { return second.updates == 1; }));
  EXPECT_EQ(SettingsFetches(), 2u);
  Server::SetBaseAddresses("", "");
}

TEST_F(SettingsOnline, TheGameOnlineSaysWhenRemoteSettingsArriveAndOfflineAsksForNone) {
  std::string output;
  ASSERT_EQ(RunGame(false, output), 0) << output;
  EXPECT_EQ(output.find("remote settings arrived"), std::string::npos) << output;
  EXPECT_TRUE(backend.requests().empty());
  ASSERT_FALSE(g_readGameIds.empty());
  for (const std::string& read : g_readGameIds) ASSERT_EQ(read, "swervix/default") << "the shipped default document";

  FirstStart();
  ASSERT_EQ(RunGame(true, output), 0) << output;
  EXPECT_NE(output.find("swervix: remote settings arrived"), std::string::npos) << output;
  EXPECT_EQ(SettingsFetches(), 2u);
  EXPECT_EQ(g_readGameIds.back(), "swervix/stand-in");
}

}  // namespace
