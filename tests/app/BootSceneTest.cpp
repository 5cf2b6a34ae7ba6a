// The game's first scene boots the SDK through the start-up component, with the real services.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Services.h"
#include "common/ScratchFolder.h"
#include "core/Bootstrap.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace {

class BootSceneTest : public SwervixTest::ScratchFolderTest {};

TEST_F(BootSceneTest, SwervixBootsThroughTheStartUpComponentAndQuitsKeepingItsData) {
  Swervix::App::RegisterServiceCreators();
  Swervix::App::RegisterScenes();
  Swervix::App::Options options;
  options.dataDir = (folder() / "data").string();
  options.fixedClock = true;
  options.frames = 3;
  std::ostringstream out;
  Swervix::App::RunContext context{"Boot", nullptr, &out};

  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str();
  EXPECT_EQ(LogLines(Engine::Log::Level::Error), std::vector<std::string>{});

  // The notable events, in the order they happen.
  const std::string text = out.str();
  size_t at = 0;
  for (const char* line : {"offline", "boot events queue started during start-up", "start-up complete",
                           "scene Boot loaded", "focus gained: resume sequence run", "quitting after 3 frames",
                           "quit sequence run, save data written"}) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    at = found;
  }

  // The first frame asked for storage permission; the quit sequence kept the mark on disk.
  Engine::Application::SetPersistentDataPath(options.dataDir);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(ZQCore::Bootstrap::PERMISSIONS_ASKED, 0), 1);
}

// The build serialises the shipped cache into its generated assets; a first start reads that form.
TEST_F(BootSceneTest, FirstStartReadsTheShippedSerialisedCache) {
  Swervix::App::RegisterServiceCreators();
  Swervix::App::RegisterScenes();
  Swervix::App::Options options;
  options.dataDir = (folder() / "data").string();
  options.fixedClock = true;
  options.frames = 2;
  std::ostringstream out;
  Swervix::App::RunContext context{"Boot", nullptr, &out};

  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str();
  EXPECT_EQ(LogLines(Engine::Log::Level::Info),
            std::vector<std::string>{"ServerCache: read the shipped cache Configs/nimba_cache_serialized"});
  EXPECT_EQ(LogLines(Engine::Log::Level::Warning), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(folder() / "data" / "nimba_cache.dat.gz1"));
}

}  // namespace
