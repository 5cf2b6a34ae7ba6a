#pragma once
// A test that runs the game itself on its scratch folder: the real service creators and scenes, a
// fixed clock, the data folder and cache under the scratch folder.
#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "common/ScratchFolder.h"
#include "engine/Application.h"

namespace SwervixTest {

class GameRunTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    options.dataDir = (folder() / "data").string();
    options.fixedClock = true;
    Engine::Application::SetTemporaryCachePath((folder() / "cache").string());
  }

  Swervix::App::Options options;
};

}  // namespace SwervixTest
