// The storage facts: measured under the persistent data folder unless a test or the host sets them.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/Application.h"

namespace {

using Engine::Application;

TEST(StorageSpace, MeasuredUnderTheDataFolderUnlessSet) {
  Engine::Testing::World world;
  // None of these nested folders exist, so the measurement has to climb to a parent that does.
  Application::SetPersistentDataPath(world.dataPath() + "/not/made/yet");
  const Engine::StorageSpace measured = Application::storageSpace();
  EXPECT_GT(measured.totalMB, 0) << "a folder not made yet is measured on its nearest parent";
  EXPECT_LE(measured.freeMB, measured.totalMB);
  EXPECT_LE(measured.usedMB, measured.totalMB);

  // Set values replace the measurement as a whole, and nullopt brings the measurement back.
  Application::SetStorageSpace(Engine::StorageSpace{10, 64, 54});
  EXPECT_EQ(Application::storageSpace().freeMB, 10);
  Application::SetStorageSpace(std::nullopt);
  // The total is compared and not the free space, which can change between two readings.
  EXPECT_EQ(Application::storageSpace().totalMB, measured.totalMB);

  Application::SetPersistentDataPath("");
  EXPECT_EQ(Application::storageSpace().totalMB, 0);
  EXPECT_EQ(Application::screenRefreshRate(), 60);
}

}  // namespace
