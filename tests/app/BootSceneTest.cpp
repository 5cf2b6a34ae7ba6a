// The game's first scene boots the SDK through the start-up component, with the real services.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Services.h"
#include "app/GameRunTest.h"
#include "common/ScratchFolder.h"
#include "core/Bootstrap.h"
#include "core/audio/AudioChannel.h"
#include "core/device/DeviceSettings.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scenes.h"

namespace {

// What the run asked of the platform about storage, taken when the game quits (the world's statics
// reset after it).
struct StorageAsks {
  size_t checks = 0;
  size_t pluginRequests = 0;
  std::vector<std::string> requested;
};
StorageAsks g_storageAsks;

// It outlives the boot scene, which loads the race's scene once start-up is complete.
class StorageProbe : public Engine::Component {
 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void OnApplicationQuit() override {
    using ZQCore::Utils::AndroidDeviceSettings;
    namespace Bridge = Engine::AndroidBridge;
    g_storageAsks.checks = Bridge::Calls(AndroidDeviceSettings::DEVICE_LOCATION_CLASS, "CheckWriteExternalPermission").size();
    g_storageAsks.pluginRequests =
        Bridge::Calls(AndroidDeviceSettings::DEVICE_LOCATION_CLASS, "RequestWriteExternalStoragePermission").size();
    g_storageAsks.requested = Engine::Application::requestedPermissions();
  }
};

// The language and the audio channels the game ran with, taken when it quits.
struct BootFacts {
  std::string language;
  std::string gameName;
  std::vector<std::string> channels;
  bool channelsPersist = false;
};
BootFacts g_bootFacts;

class BootFactsProbe : public Engine::Component {
 protected:
  void OnApplicationQuit() override {
    g_bootFacts.language = ZQCore::Umbrella::Localisation().GetCurrentLanguage();
    g_bootFacts.gameName = ZQCore::Umbrella::Localisation().GetLocalisedString("Generic.GameName");
    g_bootFacts.channelsPersist = true;
    for (auto* channel : Engine::Object::FindObjectsOfType<ZQAudio::AudioChannel>()) {
      g_bootFacts.channels.push_back(channel->gameObject()->name());
      g_bootFacts.channelsPersist = g_bootFacts.channelsPersist && channel->gameObject()->survivesSceneLoad();
    }
  }
};

class BootSceneTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.frames = 3;
  }

  int Run(const std::atomic<bool>* stop = nullptr) {
    Swervix::App::RunContext context{"Boot", stop, &out, &err};
    return Swervix::App::RunGame(options, context);
  }

  // Fails unless every line appears, in this order.
  void ExpectInOrder(const std::vector<std::string>& lines) {
    const std::string text = out.str();
    size_t at = 0;
    for (const std::string& line : lines) {
      const size_t found = text.find(line, at);
      ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
      at = found + line.size();
    }
  }

  std::ostringstream out, err;
};

TEST_F(BootSceneTest, SwervixBootsThroughTheStartUpComponentAndQuitsKeepingItsData) {
  ASSERT_EQ(Run(), 0) << out.str() << err.str();
  EXPECT_EQ(LogLines(Engine::Log::Level::Error), std::vector<std::string>{});
  EXPECT_EQ(err.str(), "");

  // The shipped settings name "IronSource" for three formats, and its adapter serves them once the
  // SDK has started, a frame later.
  ExpectInOrder({"offline", "popup opened: SplashScreen", "start-up complete",
                 "ad providers: Interstitials IronSource; Reward Videos IronSource; Banners IronSource; Native none",
                 "scene Boot loaded", "focus gained: resume sequence run",
                 "ads: IronSource serves Interstitials, Reward Videos, Banners", "quitting after 3 frames",
                 "focus lost: pause sequence run, save data written", "quit sequence run, save data written"});

  // The simulated plugin grants the storage permission: the first frame asks the plugin, finds it, and
  // neither asks the platform nor marks that it did.
  Engine::Application::SetPersistentDataPath(options.dataDir);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(ZQCore::Bootstrap::PERMISSIONS_ASKED, 0), 0);
}

TEST_F(BootSceneTest, WithTheStoragePermissionGrantedNothingIsRequested) {
  Engine::Scenes::Register("BootProbed", [] {
    Swervix::App::BuildBootScene();
    Engine::GameObject::Create("StorageProbe")->AddComponent<StorageProbe>();
  });
  g_storageAsks = {};
  Swervix::App::RunContext context{"BootProbed", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  EXPECT_EQ(g_storageAsks.checks, 1u);
  EXPECT_EQ(g_storageAsks.pluginRequests, 0u);
  EXPECT_EQ(g_storageAsks.requested, std::vector<std::string>{});
}

TEST_F(BootSceneTest, TheGameRunsInEnglishWithAChannelPerMixerGroup) {
  Engine::Scenes::Register("BootFacts", [] {
    Swervix::App::BuildBootScene();
    Engine::GameObject::Create("BootFactsProbe")->AddComponent<BootFactsProbe>();
  });
  g_bootFacts = {};
  Swervix::App::RunContext context{"BootFacts", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  EXPECT_EQ(g_bootFacts.language, "en");
  EXPECT_EQ(g_bootFacts.gameName, "Swervix");
  EXPECT_EQ(g_bootFacts.channels,
            (std::vector<std::string>{"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)",
                                      "CarEngine Channel (3)", "CarCrash Channel (4)", "Ticking Channel (5)",
                                      "CarSkid Channel (6)", "CarPreEngine Channel (7)"}));
  EXPECT_TRUE(g_bootFacts.channelsPersist);
}

// The build serialises the shipped cache into its generated assets; a first start reads that form.
TEST_F(BootSceneTest, FirstStartReadsTheShippedSerialisedCache) {
  ASSERT_EQ(Run(), 0) << out.str() << err.str();
  std::vector<std::string> info = LogLines(Engine::Log::Level::Info);
  std::erase_if(info, [](const std::string& line) { return line.starts_with("analytics: "); });  // the events kept
  EXPECT_EQ(info, std::vector<std::string>{"ServerCache: read the shipped cache Configs/nimba_cache_serialized"});
  EXPECT_EQ(LogLines(Engine::Log::Level::Warning), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(folder() / "data" / "nimba_cache.dat.gz1"));
}

// A stop already requested ends the game before its first frame, still through both sequences.
TEST_F(BootSceneTest, AStopBeforeTheFirstFramePausesThenQuits) {
  std::atomic<bool> stop{true};
  ASSERT_EQ(Run(&stop), 0) << out.str() << err.str();
  ExpectInOrder({"stop requested: quitting", "focus gained: resume sequence run",
                 "focus lost: pause sequence run, save data written", "quit sequence run, save data written"});
}

// What cannot be written is named where "save data written" would stand, and the game ends non-zero.
TEST_F(BootSceneTest, AFailedSaveIsNamedAndEndsTheGameWithAnError) {
  // A folder where the store's temporary file goes fails its writes, for root too.
  const std::filesystem::path blocked = folder() / "data" / (std::string(Engine::PlayerPrefs::FILE_NAME) + ".tmp");
  std::filesystem::create_directories(blocked / "inside");

  EXPECT_EQ(Run(), 1) << out.str();
  const std::string text = out.str();
  EXPECT_EQ(text.find("save data written"), std::string::npos) << text;
  ExpectInOrder({"focus lost: pause sequence run, save failed: cannot create " + blocked.string(),
                 "quit sequence run, save failed: cannot create " + blocked.string()});
  EXPECT_NE(err.str().find("some save data did not reach storage"), std::string::npos) << err.str();
  EXPECT_FALSE(LogLines(Engine::Log::Level::Error).empty());
}

}  // namespace

// Offline, the splash waits for the remote settings as long as the boot asks: 2.5 s on the first
// run, the default 1 s on the next one on the same data folder; then the main scene takes over and
// the boot events queue starts.
TEST_F(BootSceneTest, OfflineTheSplashWaitsByBootThenLoadsTheMainScene) {
  options.frames = 300;
  for (const char* waited : {"no remote settings after 2.5", "no remote settings after 1.0"}) {
    out.str("");
    // The first run's world reset the creators and the cache path with its statics.
    Swervix::App::RegisterServiceCreators();
    Engine::Application::SetTemporaryCachePath((folder() / "cache").string());
    ASSERT_EQ(Run(), 0) << out.str() << err.str();
    ExpectInOrder({"popup opened: SplashScreen", waited, "scene MainScene activated", "loading screen closed",
                   "splash completed: boot events queue started", "quitting after 300 frames"});
  }
}
