// The location-based cross-promotion against the local back-end stand-in: its reply gives an
// "Ambient" location with one picture ad, whose picture the ambient widget fetches from the content
// host and shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BackendStandInTest.h"
#include "core/UmbrellaFakes.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/webresources/ContentDelivery.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/Server.h"
#include "settings/GameSettings.h"
#include "xpromo/CrossPromotionDisplay.h"
#include "xpromo/CrossPromotionInterface.h"
#include "xpromo/CrossPromotionManager.h"
#include "xpromo/CrossPromotionWidgets.h"

namespace {

class CrossPromotionOnline : public SwervixTest::BackendStandInTest {};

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

}  // namespace
