// The back-end client against the local back-end stand-in over real HTTP on 127.0.0.1: a player
// created then fetched with signed requests, a tampered signature refused, requests sharing one
// connection, a 202 sent again after 30 s, and a 503 after which nothing more goes out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/BackendServer.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Time.h"
#include "server/EndpointRequests.h"
#include "server/GameSettingsServer.h"
#include "server/PlayerServer.h"
#include "server/QueueFixture.h"

// The settings document is built apart from the back-end client; until it is in, the settings fetch is
// checked against a plain document of the same object type.
#include "settings/GameSettings.h"

namespace {

using namespace ServerTest;

class ServerBackendTest : public QueueFixture {
 protected:
  void SetUp() override {
    QueueFixture::SetUp();
    ASSERT_TRUE(backend.Start(0));
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
    Server::SetBaseAddresses(backend.baseUrl(), backend.baseUrl());
    Start();
  }
  void TearDown() override {
    QueueFixture::TearDown();
    backend.Stop();
  }

  // Real transfers: frames of a quarter second of engine time, a little real time apart.
  bool Await(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      for (int spin = 0; server->DecodesRunning() > 0 && spin < 20000; ++spin) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      world.Step(0.25);
    }
    return done();
  }
  bool AwaitHeard(const Heard& heard) {
    return Await([&] { return heard.count() > 0; });
  }

  // Creates the player through its adaptor; the client's new-player hook adopts its identity.
  void CreatePlayer() {
    struct Delegate : ZQServer::Requests::PlayerServer::IDelegate {
      int created = 0, errors = 0;
      void HandlePlayer(std::shared_ptr<ZQServer::Requests::Player>, ZQServer::Requests::PlayerServer::Handler) override {}
      void PlayerCreated(std::shared_ptr<ZQServer::Requests::Player>) override { ++created; }
      void Error() override { ++errors; }
    } heard;
    ZQServer::Requests::PlayerServer players(&heard);
    players.CreatePlayer(server.get(), std::nullopt);
    ASSERT_TRUE(Await([&] { return heard.created + heard.errors > 0; }));
    ASSERT_EQ(heard.created, 1);
    ASSERT_FALSE(server->GetAuthDetails().authPlayerId.empty());
  }

  size_t Received() const { return backend.requests().size(); }

  Backend::Server backend{SWERVIX_BACKEND_FIXTURES_DIR};
};

TEST_F(ServerBackendTest, PlayerCreatedThenFetchedWithSignedRequests) {
  CreatePlayer();
  const std::string id = server->GetAuthDetails().authPlayerId;
  Heard fetched;
  Queue(Get("users/" + id), fetched);
  ASSERT_TRUE(AwaitHeard(fetched));
  ASSERT_EQ(fetched.finished.size(), 1u) << JSON::JsonEncode(fetched.errors.at(0));
  EXPECT_EQ(fetched.finished[0]->GetObjectId(), id);

  Request tampered = Get("users/" + id, ZQCore::Json::Table{{"again", ZQCore::Json::Value(1)}});
  tampered.requestHash = "bm90IHRoZSBzaWduYXR1cmU=";
  Heard refused;
  Queue(tampered, refused);
  ASSERT_TRUE(AwaitHeard(refused));
  ASSERT_EQ(refused.errors.size(), 1u);
  EXPECT_EQ(*refused.errors[0].Find("code")->AsInt(), 401);
}

TEST_F(ServerBackendTest, SequentialRequestsShareOneConnection) {
  CreatePlayer();
  const std::string id = server->GetAuthDetails().authPlayerId;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    Heard fetched;
    Queue(Get("users/" + id, ZQCore::Json::Table{{"n", ZQCore::Json::Value(i)}}), fetched);
    ASSERT_TRUE(AwaitHeard(fetched));
    ASSERT_EQ(fetched.finished.size(), 1u);
  }
  EXPECT_EQ(Received(), 10u);
  EXPECT_EQ(backend.acceptedConnections(), 1u);
}

TEST_F(ServerBackendTest, ProcessingIsSentAgainAfterThirtySeconds) {
  CreatePlayer();
  backend.AnswerStatus(202, 1, "users");
  const size_t before = Received();
  Heard heard;
  Queue(Get("users/" + server->GetAuthDetails().authPlayerId), heard);
  ASSERT_TRUE(Await([&] { return Received() == before + 1 && server->IsQueuePaused(); }));
  const double pausedAt = Engine::Time::realtimeSinceStartupAsDouble();
  ASSERT_TRUE(AwaitHeard(heard));
  EXPECT_EQ(heard.finished.size(), 1u);
  EXPECT_EQ(Received(), before + 2);
  EXPECT_GE(Engine::Time::realtimeSinceStartupAsDouble() - pausedAt, 30.0);
}

TEST_F(ServerBackendTest, AfterMaintenanceNothingMoreIsSent) {
  CreatePlayer();
  backend.AnswerStatus(503, 1);
  Heard first, later;
  Queue(Get("users/" + server->GetAuthDetails().authPlayerId), first);
  ASSERT_TRUE(Await([&] { return server->IsQueuePaused(); }));
  const size_t after = Received();
  Queue(Get("levels"), later);
  Await([] { return false; }, 200);  // 50 s of engine time
  EXPECT_EQ(Received(), after);
  EXPECT_EQ(first.count() + later.count(), 0u);
}

TEST_F(ServerBackendTest, AnEncodedProductCodeIsSignedAsSentAndAccepted) {
  CreatePlayer();
  ZQCore::Umbrella::InitialiseServerUmbrella(server.get(), nullptr, nullptr);
  Heard heard;
  ZQServer::Requests::Economy::RequestPurchase(
      "a/b?c", ZQServer::Requests::BaseOptions(),
      [&heard](const ZQCore::Json::Table& error) { heard.errors.push_back(error); },
      [&heard](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) { heard.finished.push_back(answer); });
  ASSERT_TRUE(AwaitHeard(heard));
  const auto received = backend.requests();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().path, "/products/a/b?c/purchase");
  // Past the signature check: the stand-in has no document for that product.
  EXPECT_EQ(received.back().status, 404);
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_NE(*heard.errors[0].Find("code")->AsInt(), 401);
}

class SettingsHeard : public ZQServer::Requests::GameSettingsServer::IDelegate {
 public:
  using Handler = ZQServer::Requests::GameSettingsServer::Handler;

  void GetGameSettingsSuccess(Handler handler) override { successes.push_back(std::move(handler)); }
  void GetGameSettingsCache(Handler handler) override { cached.push_back(std::move(handler)); }
  void GetGameSettingsFail() override { ++failures; }

  std::vector<Handler> successes, cached;
  int failures = 0;
};

TEST_F(ServerBackendTest, TheSettingsFetchEndsInSuccessWithTheSettingsDocument) {
  using Document = ZQGameSettings::GameSettings::GameSettings;
  ZQServer::Server::ServerObjectFactory::RegisterType<Document>("game");
  CreatePlayer();
  ZQCore::Umbrella::InitialiseServerUmbrella(server.get(), nullptr, nullptr);
  SettingsHeard heard;
  ZQServer::Requests::GameSettingsServer settings(&heard);
  settings.GetGameSettings(0);
  ASSERT_TRUE(Await([&] { return !heard.successes.empty() || heard.failures > 0; }));
  ASSERT_EQ(heard.successes.size(), 1u);
  EXPECT_EQ(heard.failures, 0);
  // The stand-in sends the document as the back end does, as the helper "settings".
  const auto document = heard.successes[0]->GetHelperObject<Document>();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->objectID, "settings");
  EXPECT_EQ(document->gameID, "swervix");
}

}  // namespace
