/*
 * Drives a server object through queued requests, one frame at a time. A test scripts a reply
 * built with Ok or Envelope, calls Start, hands a request and a Heard to Queue, then steps frames
 * with one of the Run helpers until the callbacks have filled the Heard. SetUp installs the fake
 * client and the base addresses before Start creates the server, and TearDown destroys the server
 * before it blanks those addresses.
 */
#pragma once
// A back-end client started in a test world over the scripted HTTP client, with a game delegate that
// registers the test records, and helpers that write the back end's reply envelope.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TestWorld.h"
#include "core/json/Value.h"
#include "core/utils/JSON.h"
#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/HttpFake.h"
#include "server/AuthDetails.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"

namespace ServerTest {

class GameDelegate : public ZQCore::Services::IServer::IDelegate {
 public:
  bool OverwriteGameIdOnUpdate() override { return overwriteGameId; }
  void RegisterServerObjects() override {
    ZQServer::Server::ServerObjectFactory::RegisterType<Note>("note");
  }
  std::string GetForceUpgradePopUp() override { return forceUpgradeTemplate; }
  std::string GetForceABSystemTemplate() override { return {}; }

  bool overwriteGameId = false;
  std::string forceUpgradeTemplate = "Popups/ForceUpgrade";
};

// What one caller heard.
struct Heard {
  std::vector<std::shared_ptr<ZQServer::Server::ResponseObjectHandler>> finished;
  std::vector<std::shared_ptr<ZQServer::Server::ResponseObjectHandler>> cached;
  std::vector<ZQCore::Json::Table> errors;
  // Cached answers are left out: a caller that heard a cached copy and then the finished reply
  // counts 1, not 2, so waiting on this count is not cut short by the cache.
  size_t count() const { return finished.size() + errors.size(); }
};

class QueueFixture : public ::testing::Test {
 protected:
  using Server = ZQServer::Server::Server;
  using Request = ZQServer::Server::Request;
  using Method = Engine::Http::Method;
  static constexpr const char* kLive = "https://live.swervix.test:743/";
  static constexpr const char* kTest = "https://test.swervix.test:743/";
  static constexpr int64_t kNow = 1709294400000;

  void SetUp() override {
    Engine::Http::SetClient(http);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Server::SetBaseAddresses(kLive, kTest);
  }
  void TearDown() override {
    // The server goes first, while the client, delegate and world it ran with are still alive as
    // members.
    server.reset();
    Server::SetBaseAddresses("", "");
  }

  // A stored identity with a player, as a previous run left it.
  static void StorePlayer(const std::string& playerId = "p1") {
    ZQServer::Server::AuthDetails auth;
    auth.LoadFromPlayerPreferences();
    // An install id loaded from the preferences is kept; a new one is made only when there was
    // none.
    if (auth.authInstallId.empty()) auth.NewInstall();
    auth.SaveAuth(playerId, "creation-key");
  }

  void Start() {
    server = std::make_unique<Server>();
    server->Initialise(&delegate);
  }

  static Request Get(std::string endpoint, ZQCore::Json::Table args = {}) {
    Request request;
    request.endpoint = std::move(endpoint);
    request.requestData.args = std::move(args);
    return request;
  }

  // The callbacks append to heard by reference, so it must stay alive for as long as they can run.
  std::string Queue(Request request, Heard& heard, int64_t cacheTimeout = 0, float responseTimeout = -1) {
    return server->QueueRequest(
        std::move(request), "",
        [&heard](const ZQCore::Json::Table& error) { heard.errors.push_back(error); },
        [&heard](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) { heard.finished.push_back(answer); },
        [&heard](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) { heard.cached.push_back(answer); },
        cacheTimeout, responseTimeout);
  }

  // The reply body: the envelope as text under "response".
  static std::string Envelope(int code, std::string_view resourcesJson, std::optional<int64_t> time = std::nullopt,
                              std::string message = "OK") {
    ZQCore::Json::Table status;
    status.Set("code", ZQCore::Json::Value(code));
    status.Set("message", ZQCore::Json::Value(std::move(message)));
    ZQCore::Json::Table inner;
    inner.Set("status", ZQCore::Json::Value(std::move(status)));
    inner.Set("resources", ZQCore::Json::Value(Data(resourcesJson)));
    if (time) inner.Set("time", ZQCore::Json::Value(*time));
    ZQCore::Json::Table body;
    // The inner table is encoded to text and stored as a string, so the outer encoding escapes its
    // quotes and a reader has to decode twice.
    body.Set("response", ZQCore::Json::Value(JSON::JsonEncode(ZQCore::Json::Value(std::move(inner)))));
    return JSON::JsonEncode(ZQCore::Json::Value(std::move(body)));
  }
  static std::string NoteResources(const std::string& id = "n1", const std::string& title = "first") {
    // The id and title are pasted in unescaped, so neither may hold a quote or a backslash. The id
    // lands in three places that have to agree: the key under hits, object_id and the order.
    return R"({"hits": {")" + id + R"(": {"object_type": "note", "object_id": ")" + id + R"(", "title": ")" +
           title + R"("}}, "order": [")" + id + R"("]})";
  }
  static Engine::Http::FakeReply Ok(const std::string& resources = NoteResources()) {
    return Engine::Http::FakeReply::Status(200, Envelope(200, resources));
  }

  size_t Sent(const char* pattern = "*") const { return http->SentMatching(pattern).size(); }

  // Frames on the stepped clock; each starts once the reply decodes running have returned, so a
  // reply is handled on the same frames however fast the worker threads are.
  void Step() {
    // At most 20000 waits of 50 microseconds, about a second or more in all, so a decode that
    // never ends lets the frame go on instead of hanging the test.
    for (int spin = 0; server && server->DecodesRunning() > 0 && spin < 20000; ++spin) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (pinnedDeviceTime) world.SetDeviceTime(*pinnedDeviceTime);
    world.Step();
    if (pinnedDeviceTime) world.SetDeviceTime(*pinnedDeviceTime);
  }
  void RunFor(double seconds) {
    // Rounded up, so a part frame runs as a whole one: were a frame 0.02 s, 0.05 s would give
    // ceil(2.5) = 3 frames.
    const int frames = static_cast<int>(std::ceil(seconds / Engine::Testing::World::FRAME));
    for (int i = 0; i < frames; ++i) Step();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    // The loop tests before it steps, so this last test is the one that sees the effect of the
    // final frame.
    return done();
  }
  bool RunUntilHeard(const Heard& heard, size_t count = 1, int maxFrames = 400) {
    return RunUntil([&] { return heard.count() >= count; }, maxFrames);
  }
  static std::string TitleOf(const std::shared_ptr<ZQServer::Server::ResponseObjectHandler>& answer) {
    const auto note = answer ? answer->GetHitFromIndex<Note>(0) : nullptr;
    return note ? note->title : "<none>";
  }

  Engine::Testing::World world;
  std::shared_ptr<Engine::Http::FakeClient> http = std::make_shared<Engine::Http::FakeClient>();
  GameDelegate delegate;
  std::unique_ptr<Server> server;
  std::optional<int64_t> pinnedDeviceTime;  // the device clock held still
};

}  // namespace ServerTest
