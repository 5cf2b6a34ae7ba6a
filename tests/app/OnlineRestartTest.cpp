// The game online against the local back-end stand-in, started three times on one data folder that
// holds a request kept for disk: answered at the first start, it is never sent again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BackendStandInTest.h"
#include "QueueWatcher.h"
#include "app/Services.h"
#include "common/TestWorld.h"
#include "core/services/Creators.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "server/Server.h"

namespace {

using ZQServer::Server::Request;
using ZQServer::Server::Server;

constexpr const char* kSavedEndpoint = "swervix/levels";

using SwervixTest::QueueWatcher;

class OnlineRestartTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<QueueWatcher>("BootWatched", "QueueWatcher"); }

  size_t SentSaved() const { return RequestsTo(std::string("/") + kSavedEndpoint); }

  // A previous run: a player created by the stand-in, and a signed request that was still unsent when
  // the game paused, so the pause kept it for disk.
  void SeedSavedRequest() {
    Engine::Testing::World world;
    ConnectToBackend();
    Server server;
    server.Initialise(nullptr);
    ASSERT_NO_FATAL_FAILURE(CreatePlayer(world, server));

    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    Request saved;
    saved.endpoint = kSavedEndpoint;
    saved.retryRequestFromDisk = true;
    server.QueueRequest(saved, "", nullptr, nullptr, nullptr, 0, -1);
    world.Step();
    server.DoOnApplicationPause(true);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    ASSERT_EQ(SentSaved(), 0u);
  }

  // One start of `swervix --online --backend URL` on the seeded folder, ended by the watcher; offline,
  // 60 frames of a fixed clock.
  int RunOnline(std::string& output, bool online = true) {
    Swervix::App::RegisterServiceCreators();
    ZQCore::Services::Creators::Set<ZQCore::Services::IServer>([] {
      auto server = std::make_unique<Server>();
      QueueWatcher::server = server.get();
      return std::unique_ptr<ZQCore::Services::IServer>(std::move(server));
    });
    Swervix::App::Options options;
    options.online = online;
    options.backend = backend.baseUrl();
    options.frames = online ? 60 * 60 : 60;  // online, a bound only: the watcher ends the run
    options.fixedClock = !online;
    const int code = RunFrom("BootWatched", options, QueueWatcher::stop, output);
    QueueWatcher::server = nullptr;
    return code;
  }
};

TEST_F(OnlineRestartTest, ARequestKeptForDiskIsSentOnceOverThreeStarts) {
  SeedSavedRequest();
  for (int start = 1; start <= 3; ++start) {
    std::string output;
    ASSERT_EQ(RunOnline(output), 0) << output;
    ASSERT_NE(output.find("stop requested"), std::string::npos) << "the watcher did not end start " << start << "\n"
                                                                 << output;
    EXPECT_EQ(SentSaved(), 1u) << "after start " << start;
    const size_t pause = output.find("focus lost: pause sequence run, save data written");
    EXPECT_NE(pause, std::string::npos) << output;
    EXPECT_LT(pause, output.find("quit sequence run")) << output;
  }

  // It went out signed by the seeded player and was answered.
  for (const auto& request : backend.requests()) {
    if (request.path != std::string("/") + kSavedEndpoint) continue;
    EXPECT_EQ(request.status, 200);
    bool signed_ = false;
    for (const auto& [key, value] : request.query) signed_ = signed_ || (key == "request_data_hash" && !value.empty());
    EXPECT_TRUE(signed_);
  }
}

// The player is created at the first start on a new folder and fetched at the next; offline neither
// happens and nothing is sent.
TEST_F(OnlineRestartTest, ThePlayerIsCreatedThenFetched) {
  std::string output;
  ASSERT_EQ(RunOnline(output, false), 0) << output;
  EXPECT_EQ(output.find("player "), std::string::npos) << output;
  EXPECT_TRUE(backend.requests().empty());

  ASSERT_EQ(RunOnline(output), 0) << output;
  const size_t created = output.find("swervix: player created ");
  ASSERT_NE(created, std::string::npos) << output;
  const std::string id = output.substr(created + 24, output.find('\n', created) - created - 24);
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(output.find("player fetched"), std::string::npos) << output;

  ASSERT_EQ(RunOnline(output), 0) << output;
  EXPECT_NE(output.find("swervix: player fetched " + id + "\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("player created"), std::string::npos) << output;
  size_t creations = 0;
  for (const auto& request : backend.requests()) creations += request.method == "POST" && request.path == "/users";
  EXPECT_EQ(creations, 1u);
}

}  // namespace
