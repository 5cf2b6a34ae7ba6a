#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "app/Game.h"
#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"
#include "engine/Scenes.h"

namespace {

bool g_quitHookRan = false;
int g_frames = 0;
int g_signalAtFrame = 0;  // 0: never

// Stores a value, then signals the process as a user's Ctrl-C would.
class SignalProbe : public Engine::Component {
 public:
  void Start() override { Engine::PlayerPrefs::SetInt("probe", 7); }
  void Update() override {
    if (++g_frames == g_signalAtFrame) std::raise(SIGINT);
  }
  void OnApplicationQuit() override { g_quitHookRan = true; }
};

class GameTest : public SwervixTest::ScratchFolderTest {
 protected:
  static void SetUpTestSuite() {
    Engine::Scenes::Register("GameTestScene", [] { Engine::GameObject::Create("Probe")->AddComponent<SignalProbe>(); });
  }
  void SetUp() override {
    ScratchFolderTest::SetUp();
    g_quitHookRan = false;
    g_frames = 0;
    g_signalAtFrame = 0;
  }
};

TEST_F(GameTest, SignalRunsTheQuitSequenceAndKeepsSaveData) {
  static std::atomic<bool> stop{false};
  Swervix::App::InstallStopSignals(stop);
  g_signalAtFrame = 3;
  Swervix::App::Options options;
  options.dataDir = (folder() / "data").string();
  options.fixedClock = true;
  options.frames = 1000;
  std::ostringstream out;
  Swervix::App::RunContext context{"GameTestScene", &stop, &out};

  EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str();
  EXPECT_TRUE(g_quitHookRan);
  EXPECT_EQ(g_frames, 3);
  EXPECT_NE(out.str().find("stop requested"), std::string::npos) << out.str();

  // A later run of the game reads what the first one kept.
  Engine::Application::SetPersistentDataPath(options.dataDir);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("probe", 0), 7);
}

TEST_F(GameTest, StopsAfterTheGivenFramesOffline) {
  Swervix::App::Options options;
  options.dataDir = (folder() / "data").string();
  options.fixedClock = true;
  options.frames = 5;
  std::ostringstream out;
  Swervix::App::RunContext context{"GameTestScene", nullptr, &out};

  EXPECT_EQ(Swervix::App::RunGame(options, context), 0);
  EXPECT_TRUE(g_quitHookRan);
  EXPECT_EQ(g_frames, 5);
  EXPECT_NE(out.str().find("offline"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.dataDir) / Engine::PlayerPrefs::FILE_NAME));
}

TEST_F(GameTest, AStoreFileThatCannotBeReadStopsTheStartNamingIt) {
  for (const char* name : {Engine::PlayerPrefs::FILE_NAME, Engine::ProtectedStore::FILE_NAME}) {
    SCOPED_TRACE(name);
    Swervix::App::Options options;
    options.dataDir = (folder() / name).string();  // one data folder each
    options.fixedClock = true;
    options.frames = 5;
    const std::filesystem::path unreadable = std::filesystem::path(options.dataDir) / name;
    WriteFile(unreadable / "inside", "kept");  // a folder in its place cannot be read, also by root
    std::ostringstream out;
    Swervix::App::RunContext context{"GameTestScene", nullptr, &out};
    const size_t errorsBefore = LogLines(Engine::Log::Level::Error).size();

    EXPECT_NE(Swervix::App::RunGame(options, context), 0);
    EXPECT_EQ(g_frames, 0) << out.str();
    const auto errors = LogLines(Engine::Log::Level::Error);
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_NE(errors.back().find(unreadable.string()), std::string::npos) << errors.back();
    EXPECT_EQ(ReadFile(unreadable / "inside"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options.dataDir), {}), 1) << "nothing added";
    Engine::Statics::ResetAll();  // what the next process start sees
  }
}

}  // namespace
