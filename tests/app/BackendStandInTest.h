#pragma once
// The game's start-up against the local back-end stand-in, started fresh for each test on a scratch
// data folder, with the real transport.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/Game.h"
#include "app/Options.h"
#include "backend/BackendServer.h"
#include "common/ScratchFolder.h"
#include "common/TestWorld.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Scenes.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "server/ServerObjectDocument.h"
#include "server/ServerObjectFactory.h"

namespace SwervixTest {

class BackendStandInTest : public ScratchFolderTest {
 protected:
  class PlayerRecord : public ZQServer::Requests::ServerObjectDocument {};

  // The game's boot scene with one more object carrying `Watcher`, which decides when the run ends.
  template <class Watcher>
  static void RegisterWatchedBootScene(const std::string& scene, const std::string& watcher) {
    // The game's scenes and templates too: the run must not depend on a test before it registering them.
    Swervix::App::RegisterScenes();
    Engine::Scenes::Register(scene, [watcher] {
      Swervix::App::BuildBootScene();
      Engine::GameObject::Create(watcher)->AddComponent<Watcher>();
    });
  }

  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(backend.Start(0));
  }
  void TearDown() override {
    backend.Stop();
    ScratchFolderTest::TearDown();
  }

  std::string dataDir() const { return (folder() / "data").string(); }

  size_t RequestsTo(const std::string& path) const {
    size_t count = 0;
    for (const auto& request : backend.requests()) count += request.path == path;
    return count;
  }

  // Real transfers: frames a little real time apart.
  static bool Await(Engine::Testing::World& world, const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world.Step(0.25);
    }
    return done();
  }

  // The shared data folder, reachable over the real transport, addressed to the stand-in.
  void ConnectToBackend() {
    Engine::Application::SetPersistentDataPath(dataDir());
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ZQServer::Server::Server::SetBaseAddresses(backend.baseUrl(), backend.baseUrl());
    ZQServer::Server::ServerObjectFactory::RegisterType<PlayerRecord>("player");
  }

  // The stand-in creates a player and its identity is saved, as at a first start.
  static void CreatePlayer(Engine::Testing::World& world, ZQServer::Server::Server& server) {
    ZQServer::Server::Request create;
    create.endpoint = "users";
    create.method = "POST";
    create.forceDoRequest = true;
    std::shared_ptr<ZQServer::Server::ResponseObjectHandler> created;
    server.QueueRequest(
        create, "", nullptr, [&](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) { created = answer; },
        nullptr, 0, -1);
    ASSERT_TRUE(Await(world, [&] { return created != nullptr; }));
    ASSERT_TRUE(server.SaveNewPlayerCreatedAuthDetails(*created));
  }

  // One run of the game from `scene` on the data folder until `stop` or the frame bound; `output`
  // holds what it wrote to both streams.
  int RunFrom(const std::string& scene, Swervix::App::Options options, std::atomic<bool>& stop, std::string& output) {
    Engine::Application::SetTemporaryCachePath((folder() / "cache").string());
    options.dataDir = dataDir();
    stop = false;
    std::ostringstream out, err;
    Swervix::App::RunContext context{scene, &stop, &out, &err};
    const int code = Swervix::App::RunGame(options, context);
    output = out.str() + err.str();
    return code;
  }

  Backend::Server backend{SWERVIX_BACKEND_FIXTURES_DIR};
};

}  // namespace SwervixTest
