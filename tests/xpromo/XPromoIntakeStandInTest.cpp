// The campaign intake against the back-end stand-in over the real transport: a settings update asks
// "xpromo/query" for the player, and the reply's creatives and struct fill the lanes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "common/ScratchFolder.h"
#include "common/StandInPlayer.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Http.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "xpromo/XPromoManager.h"

namespace {

using ZQXPromo::XPromoLaneType;
using ZQXPromo::XPromoManager;
using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;

// Two creatives, an ordered testing campaign in two entries, a weighted model campaign, and an entry
// whose creative is not in the reply.
constexpr const char* kQuery = R"({
  "hits": {
    "creative-int": {"object_id": "creative-int", "object_type": "xpromo_creative", "created_on": 1709290800000,
                     "updated_on": 1709290800000, "name": "Skyline", "ad_type": "int", "target_game_id": "g2"},
    "creative-rv": {"object_id": "creative-rv", "object_type": "xpromo_creative", "created_on": 1709290800000,
                    "updated_on": 1709290800000, "name": "Harbour", "ad_type": "rv", "target_game_id": "g3"}
  },
  "order": ["creative-int", "creative-rv"],
  "helper_objects": {
    "xpromo-struct": {
      "object_id": "xpromo-struct", "object_type": "xpromo_struct", "created_on": 1709290800000,
      "updated_on": 1709290800000, "current_ltv": 0.75,
      "ordered_campaigns": [
        {"object_id": "a1", "object_type": "xpromo_campaign", "xpromo_campaign_id": "A", "campaign_type": "testing",
         "xpromo_creative_id": "creative-int", "tenjin_campaign_name": "a1", "xpromo_campaign_impression_index": 2},
        {"object_id": "a2", "object_type": "xpromo_campaign", "xpromo_campaign_id": "A", "campaign_type": "testing",
         "xpromo_creative_id": "creative-int", "tenjin_campaign_name": "a2", "xpromo_campaign_impression_index": 1},
        {"object_id": "gone", "object_type": "xpromo_campaign", "xpromo_campaign_id": "G", "campaign_type": "testing",
         "xpromo_creative_id": "creative-missing", "tenjin_campaign_name": "gone"}
      ],
      "weighted_campaigns": [
        {"object_id": "m1", "object_type": "xpromo_campaign", "xpromo_campaign_id": "M", "campaign_type": "ml",
         "xpromo_creative_id": "creative-rv", "tenjin_campaign_name": "m1"}
      ]
    }
  }
})";

// Renders a lane as one line per ad, the creative's name followed by its campaign entries in their
// current order, such as "Skyline: a2 a1". A lane that doesn't exist yet gives an empty result, so
// it can be polled before the reply arrives.
std::vector<std::string> Lane(const XPromoManager& manager, AdType adType, XPromoLaneType lane) {
  std::vector<std::string> lines;
  for (const auto& ad : manager.AllAds().Get(adType, lane).value_or(XPromoManager::AdList{})) {
    std::string line = ad->Creative()->name + ":";
    for (const auto& entry : ad->Campaigns()) line += " " + entry->tenjinCampaignName;
    lines.push_back(line);
  }
  return lines;
}

class XPromoIntakeStandInTest : public SwervixTest::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    WriteFile(folder() / "fixtures" / "xpromo" / "query.json", kQuery);
    backend.emplace((folder() / "fixtures").string());
    backend->SetTime(Engine::Testing::Options{}.deviceUtcMilliseconds);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server
    // that didn't start.
    ASSERT_TRUE(backend->Start(0));
  }
  void TearDown() override {
    backend->Stop();
    ScratchFolderTest::TearDown();
  }

  // Optional because its folder is known only once the base SetUp has run.
  std::optional<Backend::Server> backend;
};

// One process: a back-end client over the stand-in, the settings with cross-promotion on, and the
// manager. Members go in reverse: the manager, the client, the world.
struct Process {
  // Sets the global engine state, meaning data path, HTTP client and reachability, and the base
  // addresses before the server client is initialised. The settings are published last, with the
  // feature already on, so a manager created afterwards finds them ready.
  explicit Process(const std::string& dataDir, const std::string& baseUrl) {
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ZQServer::Server::Server::SetBaseAddresses(baseUrl, baseUrl);
    server.Initialise(nullptr);
    ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    settings.document->xPromoSettings->enableXPromo = true;
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
  }
  // Ends the manager while the client, the settings and the world are all still whole.
  ~Process() { manager.reset(); }

  // Runs frames of the world until the condition holds. The result must be checked, since the wait
  // can end without it.
  bool Await(const std::function<bool()>& done) { return Engine::Testing::AwaitFrames(world, done); }
  void CreatePlayer() { Engine::Testing::CreateStandInPlayer(world, server); }

  // Declared first so that it is destroyed last, after the members that are used with it.
  Engine::Testing::World world;
  ZQServer::Server::Server server;
  CoreTest::FakeGameSettings settings;
  // Left empty by the constructor so the test can create the player first and the manager after.
  std::optional<XPromoManager> manager;
};

TEST_F(XPromoIntakeStandInTest, ASettingsUpdateFillsTheLanesFromTheBackEndsCampaigns) {
  Process process((folder() / "data").string(), backend->baseUrl());
  // An ASSERT inside a helper returns from that helper alone. This wrapper stops the test as well
  // when the player couldn't be created.
  ASSERT_NO_FATAL_FAILURE(process.CreatePlayer());
  process.manager.emplace(&process.server);
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  // The reply comes over real HTTP, so the lanes fill some frames later. Waiting on one lane is
  // enough for the checks below, which expect the same reply to have filled the others too.
  ASSERT_TRUE(process.Await(
      [&] { return !Lane(*process.manager, AdType::INTERSTITIAL, XPromoLaneType::TESTING).empty(); }));

  // Entries a1 and a2 share campaign id A and so form one ad. Their impression indexes are 2 and
  // 1, so a2 comes first. Campaign G adds no line, as its creative isn't among the hits.
  EXPECT_EQ(Lane(*process.manager, AdType::INTERSTITIAL, XPromoLaneType::TESTING),
            std::vector<std::string>{"Skyline: a2 a1"});
  // The lane follows from the creative's ad type "rv" and the campaign's type "ml".
  EXPECT_EQ(Lane(*process.manager, AdType::REWARD, XPromoLaneType::ML), std::vector<std::string>{"Harbour: m1"});
  EXPECT_FLOAT_EQ(process.manager->GetCurrentLtv(), 0.75f);

  std::vector<Backend::ReceivedRequest> queries;
  for (const auto& request : backend->requests()) {
    if (request.path == "/xpromo/query") queries.push_back(request);
  }
  // One settings update must lead to exactly one query. The assert also guards the queries[0]
  // accesses that follow.
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].method, "GET");
  EXPECT_EQ(queries[0].status, 200);
  // Stays empty if the parameter is absent. The search below then fails and prints the empty text.
  std::string requestData;
  for (const auto& [name, value] : queries[0].query) {
    if (name == "request_data") requestData = value;
  }
  // Matches the JSON text literally, so it also depends on the serializer writing no spaces around
  // the colon.
  EXPECT_NE(requestData.find(R"("quorvo_sdk_version":"6.0.6")"), std::string::npos) << requestData;
}

}  // namespace
