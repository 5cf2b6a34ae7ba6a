// The location-based cross-promotion against the local back-end stand-in: its reply gives an
// "Ambient" location with one picture ad, whose picture the ambient widget fetches from the content
// host and shows, and the game online names it on its start screen.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BackendStandInTest.h"
#include "app/Services.h"
#include "core/UmbrellaFakes.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/webresources/ContentDelivery.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/Server.h"
#include "settings/GameSettings.h"
#include "xpromo/CrossPromotionDisplay.h"
#include "xpromo/CrossPromotionInterface.h"
#include "xpromo/CrossPromotionManager.h"
#include "xpromo/CrossPromotionWidgets.h"

namespace {

// Ends the run a few frames after a start screen's ambient widget first shows its picture, so the
// reporter has printed it. It outlives the boot scene. The run steps a fixed clock; frames at least
// a millisecond of wall time apart keep the stand-in's replies within the game's time-outs on a busy
// machine.
class AmbientWatcher : public Engine::Component {
 public:
  static inline std::atomic<bool> stop{false};

 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_shown > 0 && ++m_shown > 3) stop = true;
    if (m_shown == 0 && PictureShown()) m_shown = 1;
  }

 private:
  static bool PictureShown() {
    UI::ScreenManager* screens = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
    auto* start = screens ? dynamic_cast<StartScreen*>(screens->GetCurrentScreen()) : nullptr;
    auto* player = start ? start->gameObject()->GetComponentInChildren<ZQCrossPromotion::CrossPromotion>() : nullptr;
    return player && player->texture() && player->m_visualContainer.Get()->activeInHierarchy();
  }
  int m_shown = 0;
};

class CrossPromotionOnline : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<AmbientWatcher>("BootAmbient", "AmbientWatcher"); }
};

TEST_F(CrossPromotionOnline, TheAmbientLocationsPictureAdIsFetchedFromTheContentHostAndShown) {
  Engine::Testing::World world;
  ConnectToBackend();
  ASSERT_TRUE(ZQCore::WebResources::ContentDelivery::SetBaseAddress(backend.baseUrl() + "cdn/"));
  auto* game = Engine::GameObject::Create("Server")->AddComponent<ProjectServerInterface>();
  ZQServer::Server::Server server;
  server.Initialise(game);
  ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
  CoreTest::FakeGameSettings remote;
  remote.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
  remote.document->crossPromotionSettings = std::make_shared<ZQGameSettings::GameSettings::CrossPromotionSettings>();
  remote.document->crossPromotionSettings->maxAdDownloadTime = 10000;
  ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
  ZQCore::Utils::CoroutineHelper::Instance();
  ASSERT_NO_FATAL_FAILURE(CreatePlayer(world, server));

  ZQCrossPromotion::CrossPromotionManager manager;
  manager.Initialise();
  ASSERT_TRUE(Await(world, [&] { return manager.CanShowCrossPromotionAtLocation("Ambient"); }));
  EXPECT_EQ(RequestsTo("/cross-promotion"), 1u);

  auto* face = Engine::GameObject::Create("CrossPromotionInterface")->AddComponent<ZQCrossPromotion::CrossPromotionInterface>();
  face->m_prefabCrossPromotionAmbient = ZQCrossPromotion::CrossPromotionTemplates::AMBIENT;
  ZQCrossPromotion::CrossPromotionDisplay display;
  display.Initialise(face, &manager);
  Engine::GameObject* container = Engine::GameObject::Create("Container");
  ASSERT_TRUE(display.TryShowCrossPromotionAmbient(container->transform()));
  auto* ambient = container->transform()->GetChild(0)->gameObject()->GetComponent<ZQCrossPromotion::CrossPromotionAmbient>();
  world.Step();
  ZQCrossPromotion::CrossPromotion* player = ambient->crossPromotion();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(Await(world, [&] { return player->texture() != nullptr && player->m_visualContainer.Get()->activeSelf(); }));
  EXPECT_EQ(player->GetCurrentAdAnalyticName(), "Harbour Hop");
  EXPECT_EQ(RequestsTo("/cdn/cross-promotion/harbour-hop.png"), 1u);
}

TEST_F(CrossPromotionOnline, TheGameOnlineNamesTheAmbientPictureAdOnItsStartScreen) {
  Swervix::App::RegisterServiceCreators();
  Swervix::App::Options options;
  options.online = true;
  options.backend = backend.baseUrl();
  options.cdn = backend.baseUrl() + "cdn/";
  options.fixedClock = true;
  options.frames = 60 * 60 * 5;  // a bound only: the watcher ends the run
  std::string output;
  ASSERT_EQ(RunFrom("BootAmbient", options, AmbientWatcher::stop, output), 0) << output;
  ASSERT_NE(output.find("stop requested"), std::string::npos) << output;
  // After the tutorial the start screen: its own widget names the ad (the won tutorial's game-over
  // screen may have named it before).
  const size_t start = output.find("swervix: screen: start");
  ASSERT_NE(start, std::string::npos) << output;
  EXPECT_NE(output.find("swervix: cross-promotion: Ambient Harbour Hop (image)\n", start), std::string::npos) << output;
}

}  // namespace
