// A cross-promotion interstitial end to end: the back-end stand-in gives a campaign and serves its
// picture on 127.0.0.1, the simulated mediation SDK bids inside the campaign's window, and the game's
// request through the facade shows the creative until its close button ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSystemBase.h"
#include "ads/AdsInterface.h"
#include "ads/AdsManager.h"
#include "ads/MediationFixture.h"
#include "backend/BackendServer.h"
#include "common/ScratchFolder.h"
#include "common/StandInPlayer.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/interface/CoreUIInterface.h"
#include "core/savedata/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/webresources/ContentDelivery.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/MediationSdk.h"
#include "server/Server.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "xpromo/DisplayDriverManager.h"
#include "xpromo/XPromoImageState.h"
#include "xpromo/XPromoManager.h"

namespace {

using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;
using ZQXPromo::XPromoLaneType;

// One picture creative and a testing campaign in two entries whose bid window is [0.01, 0.05].
constexpr const char* kQuery = R"({
  "hits": {
    "creative-int": {"object_id": "creative-int", "object_type": "xpromo_creative", "created_on": 1709290800000,
                     "updated_on": 1709290800000, "name": "Skyline", "ad_type": "int", "target_game_id": "g2",
                     "stages": [{"url": "xpromo/skyline.png", "asset_type": "png",
                                 "timers": [{"key": "close", "value": 3000}]}]}
  },
  "order": ["creative-int"],
  "helper_objects": {
    "xpromo-struct": {
      "object_id": "xpromo-struct", "object_type": "xpromo_struct", "created_on": 1709290800000,
      "updated_on": 1709290800000, "current_ltv": 0.75,
      "ordered_campaigns": [
        {"object_id": "a1", "object_type": "xpromo_campaign", "xpromo_campaign_id": "A", "campaign_type": "testing",
         "xpromo_creative_id": "creative-int", "tenjin_campaign_name": "a1", "probability": 1, "max_bid": 0.05,
         "min_bid": 0.01, "min_ltv": 0, "click_url": "https://links.quorvo.example/click?af_c_id=A"},
        {"object_id": "a2", "object_type": "xpromo_campaign", "xpromo_campaign_id": "A", "campaign_type": "testing",
         "xpromo_creative_id": "creative-int", "tenjin_campaign_name": "a2", "probability": 1, "max_bid": 0.05,
         "min_bid": 0.01, "min_ltv": 0, "click_url": "https://links.quorvo.example/click?af_c_id=A"}
      ]
    }
  }
})";

// Sets up the server side for each test: a scratch folder of fixtures and a back end that serves
// it. The client side is a Process local to the test body, so it is gone before TearDown() stops
// the server.
class InterstitialStandInTest : public SwervixTest::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // The creative's stage URL, xpromo/skyline.png, is relative. Joined to the content base
    // address, which ends in /cdn/, it leads to the picture copied below into fixtures/cdn/xpromo.
    WriteFile(folder() / "fixtures" / "xpromo" / "query.json", kQuery);
    // copy_file does not create folders, so the target folder has to exist first.
    std::filesystem::create_directories(folder() / "fixtures" / "cdn" / "xpromo");
    std::filesystem::copy_file(std::filesystem::path(SWERVIX_TEST_DATA_DIR) / "images" / "three-by-two.png",
                               folder() / "fixtures" / "cdn" / "xpromo" / "skyline.png");
    backend.emplace((folder() / "fixtures").string());
    // Gives the server the same clock the client's world starts with, so both sides agree on the
    // time.
    backend->SetTime(Engine::Testing::Options{}.deviceUtcMilliseconds);
    // Comes after the files and the clock are in place; baseUrl() is read once the server runs. If
    // this fails, gtest skips the test body but still runs TearDown().
    ASSERT_TRUE(backend->Start(0));
  }
  void TearDown() override {
    // The server stops before the folder it serves from is handed back to the base class.
    backend->Stop();
    ScratchFolderTest::TearDown();
  }

  std::optional<Backend::Server> backend;
};

// One process: the back-end client over the stand-in, the web resources from its content host, the
// settings with cross-promotion on and "IronSource" for interstitials, and the ads manager behind
// the facade. Members go in reverse: the manager, the services, the world.
struct Process {
  Process(const std::string& dataDir, const std::string& baseUrl) {
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Application::SetScreenSize(1080, 1920);
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ZQServer::Server::Server::SetBaseAddresses(baseUrl, baseUrl);
    ZQCore::WebResources::ContentDelivery::SetBaseAddress(baseUrl + "/cdn/");
    // The save data comes first because the statistics are initialised with it.
    data.Initialise(nullptr);
    stats.Initialise(&data);
    ui = Engine::GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    ui->m_canvas = Engine::GameObject::Create("Canvas");
    coreUI.Initialise(ui);
    web.Initialise();
    ZQCore::Umbrella::InitialiseCoreUmbrella(&data, nullptr, &stats, nullptr, nullptr, &coreUI, nullptr, &web, nullptr,
                                             nullptr);
    server.Initialise(nullptr);
    ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    settings.document->xPromoSettings->enableXPromo = true;
    auto lists = std::make_shared<ZQGameSettings::GameSettings::AdPlacementProviderWaterfall>();
    // The name goes into the interstitial list alone, the one format this test asks for.
    lists->interstitial = std::vector<std::string>{"IronSource"};
    settings.document->adPlacementProviderWaterfall = lists;
    settings.document->adSettings = std::make_shared<ZQGameSettings::GameSettings::AdSettings>();
    auto entry = std::make_shared<ZQGameSettings::GameSettings::InterstitialLocation>();
    // The test passes the same name to ShowInterstitialAd(); the two have to match for this entry
    // to apply.
    entry->location = "interstitial_gameover";
    entry->canShow = true;
    settings.document->adSettings->interstitialLocationSettings.emplace();
    settings.document->adSettings->interstitialLocationSettings->push_back(entry);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseAttributionUmbrella(&attribution);
    ZQCore::Umbrella::InitialiseGDPRUmbrella(&consent);
    ZQCore::Umbrella::InitialiseMarketUmbrella(&market);
  }
  ~Process() {
    // The ads manager goes first, while the services it reaches still live.
    if (ads) Engine::Object::Destroy(ads->gameObject());
    // Destroy() takes effect with this frame, so the ads manager is gone before `manager`, whose
    // address it was given, is reset.
    world.Step();
    manager.reset();
  }

  // Replies arrive over a real connection at no fixed frame, so a test waits for a condition and
  // asserts the result instead of running a set time.
  bool Await(const std::function<bool()>& done) { return Engine::Testing::AwaitFrames(world, done); }

  Engine::Testing::World world;
  ZQCore::SaveData::SaveDataManager data;
  AdsTest::Stats stats;
  ZQCore::Interface::CoreUIInterface* ui = nullptr;
  ZQCore::CoreUI coreUI;
  ZQCore::WebResources::WebResourcesManager web;
  ZQServer::Server::Server server;
  CoreTest::FakeGameSettings settings;
  AdsTest::Analytics analytics;
  CoreTest::FakeAttribution attribution;
  AdsTest::Consent consent;
  AdsTest::Market market;
  // Filled by the test body after the player exists, hence optional.
  std::optional<ZQXPromo::XPromoManager> manager;
  // Belongs to its game object, not to this struct. It stays null when a test stops early, which
  // the destructor checks.
  ZQAds::Ads::AdsManager* ads = nullptr;
};

TEST_F(InterstitialStandInTest, TheCampaignsCreativeBeatsTheMediationBidAndItsCloseEndsTheRequest) {
  Process process((folder() / "data").string(), backend->baseUrl());
  ASSERT_NO_FATAL_FAILURE(Engine::Testing::CreateStandInPlayer(process.world, process.server));
  Engine::Mediation::SimulatedSdk* sdk = Engine::Mediation::Simulated();
  // The bid of 0.02 lies between the campaign's 0.01 and 0.05. It is set before the ads manager
  // exists, so the first load already gets it.
  sdk->SetDefaultLoad(Engine::Mediation::Format::Interstitial, Engine::Mediation::LoadScript::Fill(0, 0.02));
  process.manager.emplace(&process.server);
  auto* iface = Engine::GameObject::Create("AdsInterface")->AddComponent<ZQAds::Interface::AdsInterface>();
  process.ads = Engine::GameObject::Create("AdsManager")->AddComponent<ZQAds::Ads::AdsManager>();
  // A single component fills all four interface parameters.
  process.ads->Initialise(iface, iface, iface, iface, &*process.manager);
  ZQCore::Umbrella::InitialiseAdsUmbrella(process.ads);

  // Sent once both managers are in place to hear it; the wait below depends on what it starts.
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  ASSERT_TRUE(process.Await([&] { return process.manager->IsInterstitialAdAvailable(); }))
      << "the campaign came and its picture was downloaded";
  const auto ad = process.manager->SelectedAd(AdType::INTERSTITIAL);
  ASSERT_NE(ad, nullptr);
  // Copied now, because the same ad is asked for its campaign again after the show and should then
  // name the other entry.
  const std::string firstEntry = ad->Campaign()->tenjinCampaignName;
  bool mediationReady = false;
  // Without this wait the creative could win merely because the mediation ad had not loaded yet.
  // Once a provider has been ready the flag stays true.
  ASSERT_TRUE(process.Await([&] {
    for (const auto& provider : process.ads->ProvidersToUse()) {
      mediationReady = mediationReady || provider->IsInterstitialReady();
    }
    return mediationReady;
  }));

  int callbacks = 0;
  ZQCore::Umbrella::Ads().ShowInterstitialAd("interstitial_gameover", [&callbacks] { ++callbacks; });
  // The driver is there as soon as the request returns; null would mean that this manager is
  // showing nothing.
  const auto driver = process.manager->DisplayingDriver(AdType::INTERSTITIAL);
  ASSERT_NE(driver, nullptr) << "the creative shows, not the mediation ad";
  EXPECT_TRUE(ZQAds::Ads::AdSystemBase::IsAdShowing());
  auto* image = driver->stateMachine()
                    ? dynamic_cast<ZQXPromo::UI::XPromoImageState*>(driver->stateMachine()->currentState().get())
                    : nullptr;
  ASSERT_NE(image, nullptr);
  // Five seconds outlast the creative's close timer of 3000 ms, so the button has become
  // pressable.
  process.world.RunFor(5);
  ASSERT_TRUE(image->closeCounterController()->pressable());
  image->closeCounterController()->button()->Click();
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(ZQAds::Ads::AdSystemBase::IsAdShowing());
  // Both entries share campaign ID A and the same creative, so their names, a1 and a2, are what
  // tells them apart.
  EXPECT_NE(ad->Campaign()->tenjinCampaignName, firstEntry) << "the testing entry has rotated";
  // Leaves time for a late second callback, which would raise the count to 2.
  process.world.RunFor(1);
  EXPECT_EQ(callbacks, 1);
}

}  // namespace
