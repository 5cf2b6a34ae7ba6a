#pragma once
// A test that runs the game itself on its scratch folder: the real service creators and scenes, a
// fixed clock, the data folder and cache under the scratch folder.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "gameplay/GameManager.h"

namespace SwervixTest {

class GameRunTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    options.dataDir = (folder() / "data").string();
    options.fixedClock = true;
    PrepareRun();
  }

  // The service creators, the scenes and the cache folder of a run. A world's teardown resets them,
  // so a test that runs the game again, or opens a world of its own first, makes them again.
  void PrepareRun() {
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    Engine::Application::SetTemporaryCachePath((folder() / "cache").string());
  }

  Swervix::App::Options options;

  // The stored data of a player past the tutorial, so the next start opens the start screen.
  void SkipTheTutorial() {
    std::filesystem::create_directories(options.dataDir);
    Engine::Application::SetPersistentDataPath(options.dataDir);
    {
      Engine::World world;
      ASSERT_TRUE(Engine::PlayerPrefs::Open());
      Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
      ASSERT_TRUE(Engine::PlayerPrefs::Save());
      (void)world.Close();
    }
    PrepareRun();
  }

  // What a player sees of the race in the game's lines, in the order printed: screens, tracks, the
  // car, the banner and the countdown, the buttons, steering and the result.
  static std::vector<std::string> GameLines(const std::string& text) {
    static const char* const kinds[] = {"screen: ", "track: ", "tutorial: ", "level ", "banner: ", "start button ready",
                                        "start pressed", "play pressed", "car driving", "steer ", "finished",
                                        "fell off", "game over: "};
    static const char* const countdown[] = {"3", "2", "1", "go"};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const std::string prefix = "swervix: ";
      if (line.rfind(prefix, 0) != 0) continue;
      line = line.substr(prefix.size());
      bool kept = false;
      for (const char* kind : kinds) kept = kept || line.rfind(kind, 0) == 0;
      for (const char* number : countdown) kept = kept || line == number;
      if (kept) lines.push_back(line);
    }
    return lines;
  }
};

}  // namespace SwervixTest
