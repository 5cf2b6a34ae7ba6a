#pragma once
// A save-data manager in a test world whose data folder outlives the world, so that a test can end
// the process and start a new one on the same data.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/TestWorld.h"
#include "core/JsonPrinting.h"
#include "core/savedata/SaveDataManager.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace SwervixTest {

class SaveDataTest : public testing::Test {
 protected:
  static constexpr const char* kVersion = "2.1.0.5";

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "swervix-savedata-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    StartWorld();
  }

  void TearDown() override {
    m_manager.reset();
    m_world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  void StartWorld() {
    m_world.emplace();
    Engine::Application::SetPersistentDataPath(m_folder);
    Engine::Application::SetVersion(kVersion);
  }

  // A new manager over the preference store as it stands.
  ZQCore::SaveData::SaveDataManager& Initialise(ZQCore::SaveData::SaveDataManager::IDelegate* hook = nullptr) {
    m_manager = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    m_manager->Initialise(hook);
    return *m_manager;
  }

  // Ends the process without saving (a test saves first what should survive) and starts a new one.
  ZQCore::SaveData::SaveDataManager& Restart(ZQCore::SaveData::SaveDataManager::IDelegate* hook = nullptr) {
    m_manager.reset();
    m_world.reset();
    StartWorld();
    return Initialise(hook);
  }

  Engine::Testing::World& world() { return *m_world; }
  ZQCore::SaveData::SaveDataManager& manager() { return *m_manager; }

  ZQCore::SaveData::BucketBase& BucketOf(std::string_view key) {
    ZQCore::SaveData::BucketBase* bucket = m_manager->GetBucketForKey(key);
    if (!bucket) throw std::runtime_error("no bucket registered " + std::string(key));
    return *bucket;
  }

  static ZQCore::Json::Value Stored(ZQCore::SaveData::BucketBase& bucket, std::string_view fullKey) {
    const ZQCore::Json::Value* value = bucket.FindValue(fullKey);
    return value ? *value : ZQCore::Json::Value("<not stored>");
  }

 private:
  std::string m_folder;
  std::optional<Engine::Testing::World> m_world;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> m_manager;
};

}  // namespace SwervixTest
