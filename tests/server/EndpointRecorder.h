/*
 * Takes the place of the back-end client so that a request goes no further than a list:
 * QueueRequest moves its arguments into an entry and answers a made-up key, while the other
 * overrides do nothing or give fixed answers. The fixture hands the recorder to the server
 * umbrella in SetUp, before the test body runs. TakeOne then gives the test the single entry and
 * empties the list, which ties each entry to the call that caused it. An entry left unread makes
 * the next TakeOne fail its count.
 */
#pragma once
// A back-end client that only records what the facade hands it, installed in the facade of a test
// world, so a test can read each queued request and call its callbacks itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/services/IServer.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "server/AuthDetails.h"
#include "server/Request.h"

namespace ServerTest {

class RecordingServer : public ZQCore::Services::IServer {
 public:
  struct Queued {
    ZQServer::Server::Request request;
    std::string group;
    ZQServer::Server::ErrorCallback error;
    ZQServer::Server::ResponseCallback finished;
    ZQServer::Server::ResponseCallback cache;
    int64_t cacheTimeout = 0;
    float responseTimeout = 0;
  };

  void Initialise(IDelegate*) override {}
  std::string QueueRequest(ZQServer::Server::Request request, std::string groupId,
                           ZQServer::Server::ErrorCallback errorCallback,
                           ZQServer::Server::ResponseCallback finishedCallback,
                           ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                           float responseTimeout) override {
    queued.push_back({std::move(request), std::move(groupId), std::move(errorCallback), std::move(finishedCallback),
                      std::move(cacheCallback), cacheTimeout, responseTimeout});
    // The number is the current length of the list, so the first request after TakeOne gets
    // "key-1" again; keys repeat within a test.
    return "key-" + std::to_string(queued.size());
  }
  void WriteOutCache(bool) override {}
  const ZQServer::Server::AuthDetails& GetAuthDetails() const override { return auth; }
  bool IsCurrentEnvironmentLive() const override { return false; }
  int64_t GetServerAdjustedEpochTimeMills() const override { return 0; }
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationQuit() override {}

  std::vector<Queued> queued;
  ZQServer::Server::AuthDetails auth;
};

class RecorderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder.auth.authPlayerId = "p1";
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, nullptr);
  }

  // The one request queued since the last call.
  RecordingServer::Queued TakeOne() {
    // EXPECT does not leave the function, so the check for an empty list below must stay: back()
    // on an empty vector is undefined.
    EXPECT_EQ(recorder.queued.size(), 1u);
    if (recorder.queued.empty()) return {};
    RecordingServer::Queued taken = std::move(recorder.queued.back());
    recorder.queued.clear();
    return taken;
  }

  Engine::Testing::World world;
  RecordingServer recorder;
};

}  // namespace ServerTest
