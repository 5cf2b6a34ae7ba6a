#pragma once
// A process of the store: a test world over a data folder that outlives it, with a back-end client
// that only records the requests (a test answers them itself), a settings manager and an analytics
// manager whose answers the test sets. Restart() ends the process without saving and starts another.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/BaseSchema.h"
#include "common/TestWorld.h"
#include "core/json/JsonCodec.h"
#include "core/json/Value.h"
#include "core/services/IAnalyticsManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "server/EndpointRecorder.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"
#include "settings/GameSettings.h"

namespace EconomyTest {

using Queued = ServerTest::RecordingServer::Queued;
using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;

class Recorder : public ServerTest::RecordingServer {
 public:
  void WriteOutCache(bool) override { ++cacheWrites; }
  int cacheWrites = 0;
};

class Settings : public ZQCore::Services::IGameSettingsManager {
 public:
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> document;
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() override { return document; }
};

// Keeps the closed events as "name {parameters}".
class Analytics : public ZQCore::Services::IAnalyticsManager {
 public:
  std::vector<std::string> events;
  void Initialize(std::optional<std::string>, ZQCore::Interface::PrototypeConfig*) override {}
  void AppSuspendHasBegun(bool) override {}
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationQuit() override {}
  void FlushSession() override {}
  void AddInstantEvent(Closed schema) override {
    events.push_back(schema->EventName() + " " +
                     ZQCore::Json::Encode(ZQCore::Json::Value(schema->OwnParameters()), ZQCore::Json::Layout::Tight));
  }
  void AddOpenEvent(Open) override {}
  void AddOpenDebugEvent(Open) override {}
  int AddOpenEventWithKey(Open) override { return 0; }
  int AddOpenDebugEventWithKey(Open) override { return 0; }
  void CloseOpenEvent(std::type_index) override {}
  void CloseOpenEventWithKey(std::type_index, int) override {}
  Open GetOpenOrJoinEvent(std::type_index, const OpenFactory&) override { return nullptr; }
  Open GetOpenOrJoinEventWithKey(std::type_index, int, const OpenFactory&) override { return nullptr; }
};

inline std::string Tight(const ZQCore::Json::Value& value) {
  return ZQCore::Json::Encode(value, ZQCore::Json::Layout::Tight);
}

class EconomyFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "swervix-economy-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    StartProcess();
  }
  void TearDown() override {
    EndProcess();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  // Managers made by the test go before the world; a fixture that owns some drops them here.
  virtual void EndProcess() {
    cache.reset();
    m_world.reset();
  }

  // An answer as the back-end client hands it, from a reply's "resources", its records put in the
  // object cache as the client does.
  Handler Answer(std::string_view resources) const {
    return std::make_shared<ZQServer::Server::ResponseObjectHandler>(ServerTest::Data(resources), cache);
  }

  void StartProcess() {
    m_world.emplace();
    Engine::Application::SetPersistentDataPath((m_folder / "data").string());
    Online(true);
    recorder.queued.clear();
    recorder.cacheWrites = 0;
    recorder.auth.authPlayerId = "p1";
    ZQServer::Server::RegisterSharedServerObjects();
    cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, nullptr);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
  }
  void Restart() {
    EndProcess();
    StartProcess();
  }

  static void Online(bool online) {
    Engine::Application::SetInternetReachability(online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : Engine::NetworkReachability::NotReachable);
  }

  // The requests queued to `endpoint` since the last take, taken out of the record.
  std::vector<Queued> Take(std::string_view endpoint) {
    std::vector<Queued> taken, kept;
    for (Queued& queued : recorder.queued)
      (queued.request.endpoint == endpoint ? taken : kept).push_back(std::move(queued));
    recorder.queued = std::move(kept);
    return taken;
  }

  Engine::Testing::World& world() { return *m_world; }
  std::filesystem::path prefsFile() const { return m_folder / "data" / Engine::PlayerPrefs::FILE_NAME; }

  Recorder recorder;
  std::shared_ptr<ZQServer::Server::ServerCache> cache;
  Settings settings;
  Analytics analytics;

 private:
  std::filesystem::path m_folder;
  std::optional<Engine::Testing::World> m_world;
};

}  // namespace EconomyTest
