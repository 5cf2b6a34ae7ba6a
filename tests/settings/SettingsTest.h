#pragma once
// Helpers for the settings tests: a test world, and a settings document read from JSON as a fetched
// one is, into a new document.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "common/TestWorld.h"
#include "server/TestRecords.h"
#include "settings/GameSettings.h"

namespace SettingsTest {

using ZQGameSettings::GameSettings::GameSettings;
using ServerTest::Data;

inline std::shared_ptr<GameSettings> ReadSettings(std::string_view json) {
  auto settings = std::make_shared<GameSettings>();
  settings->ParseResponse(Data(json), true);
  return settings;
}

class SettingsFixture : public ::testing::Test {
 protected:
  Engine::Testing::World world;
};

}  // namespace SettingsTest
