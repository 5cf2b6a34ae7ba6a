// The scene interfaces for the settings manager and the back-end client, as real components: the
// default document of the settings asset, and what the server interface tells the back-end client.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/Umbrella.h"
#include "server/EndpointRecorder.h"
#include "server/PopupForceUpgrade.h"
#include "server/QueueFixture.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsInterface.h"
#include "settings/GameSettingsManager.h"
#include "settings/GameSettingsScriptable.h"
#include "settings/GameSettingsUtils.h"
#include "settings/ServerInterface.h"
#include "settings/SwervixGameSettingsManager.h"

namespace {

using ZQGameSettings::GameSettings::GameSettings;
using ZQGameSettings::GameSettings::GameSettingsManager;
using ZQGameSettings::Interface::GameSettingsInterface;
using ZQGameSettings::Interface::GameSettingsScriptable;

// The base fixture brings the world, the scripted http, the queue helpers and the server pointer
// that the tests use. This one adds the recording server and two helpers, one for a component with
// a settings asset and one for an assets folder.
class SettingsInterfaces : public ServerTest::QueueFixture {
 protected:
  void SetUp() override {
    QueueFixture::SetUp();
    // Reads ask the back end; nothing here answers.
    recorder.auth.authPlayerId = "p1";
    // The umbrella gets the address of a fixture member, and gtest builds a new fixture for each
    // test, so SetUp has to hand over the new address each time.
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, nullptr);
  }

  // A null path leaves the component's asset unset, which is how the "no asset set" case is made.
  GameSettingsInterface* Interface(const char* assetPath) {
    auto* component = Engine::GameObject::Create("GameSettings")->AddComponent<GameSettingsInterface>();
    if (assetPath) component->m_gameSettingsScriptable = std::make_shared<GameSettingsScriptable>(assetPath);
    return component;
  }
  // An assets folder of the test's own holding the given settings files.
  void OwnAssets(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::filesystem::path root = std::filesystem::path(world.dataPath()) / "assets";
    for (const auto& [name, text] : files) {
      // A name may carry a folder, as in Configs/Broken.json, and opening an ofstream does not
      // create folders.
      std::filesystem::create_directories((root / name).parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of the statement,
      // before the folder is put to use.
      std::ofstream(root / name) << text;
    }
    Engine::Application::SetAssetsPath(root.string());
  }

  ServerTest::RecordingServer recorder;
};

// A failed ASSERT returns from this helper only, so the calling test carries on. The gameID check
// tells this document from the shipped one, whose gameID is "swervix", and the null records are
// those the constructor leaves unmade.
void ExpectConstructorDocument(const GameSettings& settings) {
  EXPECT_EQ(settings.abGroup, "default");
  ASSERT_NE(settings.audioSettings, nullptr);
  EXPECT_FALSE(settings.audioSettings->enableMusic);
  EXPECT_FALSE(settings.audioSettings->enableSFX);
  EXPECT_NE(settings.gdpr, nullptr);
  EXPECT_NE(settings.ratingsSettings, nullptr);
  EXPECT_NE(settings.inGameSettings, nullptr);
  EXPECT_EQ(settings.adSettings, nullptr);
  EXPECT_EQ(settings.webImageSettings, nullptr);
  EXPECT_EQ(settings.marketSettings, nullptr);
  EXPECT_TRUE(settings.gameID.empty());
}

TEST_F(SettingsInterfaces, TheShippedAssetIsTheDefaultDocumentTheSameObjectOnEveryRead) {
  GameSettingsInterface* component = Interface("Configs/GameSettings");
  GameSettingsManager manager;
  manager.Initialise(component);
  const auto settings = manager.GetGameSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->gameID, "swervix");
  // This and the next check compare pointers, so a copy with equal contents would fail.
  EXPECT_EQ(settings, component->GetGameSettings());
  EXPECT_EQ(settings, manager.GetGameSettings());
}

TEST_F(SettingsInterfaces, WithoutAUsableAssetTheManagerStartsFromTheConstructorDocument) {
  // The first text lacks its closing brace; the second is valid JSON but an array. Configs/Missing
  // is not written at all.
  OwnAssets({{"Configs/Broken.json", "{\"gameID\": \"swervix\""}, {"Configs/List.json", "[1, 2]"}});
  struct Case {
    const char* name;
    const char* assetPath;  // none: no asset set
    const char* logged;     // none: nothing logged
  };
  const Case cases[] = {
      {"no asset set", nullptr, nullptr},
      {"a missing asset", "Configs/Missing", "Configs/Missing is missing"},
      {"an asset that does not decode", "Configs/Broken", "Configs/Broken is not a settings table"},
      {"an asset that is not a table", "Configs/List", "Configs/List is not a settings table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettingsInterface* component = Interface(c.assetPath);
    EXPECT_EQ(component->GetGameSettings(), nullptr);
    GameSettingsManager manager;
    manager.Initialise(component);
    ASSERT_NE(manager.GetGameSettings(), nullptr);
    ExpectConstructorDocument(*manager.GetGameSettings());
    if (c.logged) {
      world.ExpectLog(Engine::Log::Level::Error, c.logged);
    }
  }
  // The count runs over all four passes together: none without an asset, then one each for the
  // missing, the broken and the list asset, 0 + 1 + 1 + 1 = 3. It also catches an error logged by
  // the first pass, which the loop does not look for.
  size_t errors = 0;
  for (const auto& line : world.logLines()) errors += line.level == Engine::Log::Level::Error;
  EXPECT_EQ(errors, 3u) << "each broken asset logged once, however often it is read";
}

TEST_F(SettingsInterfaces, AVersionChangeOverwritesTheEditionIdOnlyWhenTheInterfaceSaysSo) {
  auto* component = Engine::GameObject::Create("Server")->AddComponent<ZQGameSettings::Interface::ServerInterface>();
  const char* versions[] = {"2.0.0", "2.0.1", "2.0.2"};
  std::vector<std::string> editions;
  for (const char* version : versions) {
    // The size is 0, 1 and 2 in the three passes, so the flag is set only for 2.0.2. The pass for
    // 2.0.1 then shows that a version change alone leaves the id as it was.
    component->m_overwriteGameIdOnUpdate = editions.size() == 2;  // only at the last update
    Engine::Application::SetVersion(version);
    // Initialise meets each version on a newly built Server, while the component is the same one
    // throughout.
    server = std::make_unique<Server>();
    server->Initialise(component);
    editions.push_back(server->GetAuthDetails().authGameEditionId);
  }
  EXPECT_EQ(editions, (std::vector<std::string>{"android", "android", "swervix"}));
}

TEST_F(SettingsInterfaces, WithoutAForceUpgradeTemplateTheUpgradeStatusPausesTheQueueAndShowsNothing) {
  auto* component = Engine::GameObject::Create("Server")->AddComponent<ZQGameSettings::Interface::ServerInterface>();
  StorePlayer();
  server = std::make_unique<Server>();
  server->Initialise(component);
  // 426 is the HTTP status Upgrade Required, given here as the reply to the request queued below.
  http->Script("*", Engine::Http::FakeReply::Status(426));
  ServerTest::Heard heard;
  Queue(Get("notes"), heard);
  RunFor(2);
  EXPECT_TRUE(server->IsQueuePaused());
  EXPECT_EQ(Engine::Object::FindObjectOfType<ZQServer::UI::PopupForceUpgrade>(), nullptr);
  EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), 0);
  // The caller of the paused request is told nothing, neither a success nor a failure.
  EXPECT_EQ(heard.count(), 0u);
}

TEST_F(SettingsInterfaces, TheGameOverLocationsAndTheSettingsUtilitySingleton) {
  using SwervixServerObject::SwervixGameSettingsManager;
  // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
  EXPECT_STREQ(SwervixGameSettingsManager::INTERSTITAL_GAMEOVER, "interstitial_gameover");
  EXPECT_STREQ(SwervixGameSettingsManager::INTERSTITAL_GAMEOVER_AUTO_HOME, "interstitial_gameover_auto_home");
  EXPECT_STREQ(SwervixGameSettingsManager::INTERSTITAL_GAMEOVER_AUTO_RESTART, "interstitial_gameover_auto_restart");

  auto* utils = SwervixServerObject::GameSettingsUtils::Instance();
  ASSERT_NE(utils, nullptr);
  EXPECT_EQ(SwervixServerObject::GameSettingsUtils::Instance(), utils);
}

}  // namespace
