#pragma once
// For tests that talk to the local back-end stand-in over real HTTP: frames a little real time apart
// while its thread answers, and a player created there.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "common/TestWorld.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"

namespace Engine::Testing {

// Frames of the test clock, a little real time apart, until `done`.
inline bool AwaitFrames(World& world, const std::function<bool()>& done) {
  for (int i = 0; i < 20000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    world.Step();
  }
  return done();
}

// Creates a player at the stand-in and keeps its credentials in `server`.
inline void CreateStandInPlayer(World& world, ZQServer::Server::Server& server) {
  ZQServer::Server::Request create;
  create.endpoint = "users";
  create.method = "POST";
  create.forceDoRequest = true;
  std::shared_ptr<ZQServer::Server::ResponseObjectHandler> created;
  server.QueueRequest(
      create, "", nullptr, [&](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) { created = answer; },
      nullptr, 0, -1);
  ASSERT_TRUE(AwaitFrames(world, [&] { return created != nullptr; }));
  ASSERT_TRUE(server.SaveNewPlayerCreatedAuthDetails(*created));
}

}  // namespace Engine::Testing
