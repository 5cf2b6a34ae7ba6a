#pragma once
// A test world with the game's save data, audio and haptics behind the facade, the race's templates
// and, on request, the arena of the main scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/MainScene.h"
#include "common/TestWorld.h"
#include "core/audio/AudioManager.h"
#include "core/haptics/HapticsManager.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Templates.h"
#include "gameplay/ProjectSaveDataInterface.h"

namespace GameTest {

class GameFixture : public testing::Test {
 protected:
  void SetUp() override { StartWorld(); }
  void TearDown() override { StopWorld(); }

  void StartWorld() {
    m_world.emplace();
    Swervix::App::RegisterMainScene();
    m_interface = Engine::GameObject::Create("SaveData")->AddComponent<ProjectSaveDataInterface>();
    m_saveData = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    m_saveData->Initialise(m_interface);
    ZQCore::Umbrella::InitialiseCoreUmbrella(m_saveData.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
    ZQCore::Umbrella::InitialiseAudioUmbrella(&m_audio);
    ZQCore::Umbrella::InitialiseHapticsUmbrella(
        Engine::GameObject::Create("Haptics")->AddComponent<ZQHaptics::Haptics::HapticsManager>());
  }
  void StopWorld() {
    m_saveData.reset();
    m_world.reset();
  }
  Engine::Testing::World& world() { return *m_world; }
  ZQCore::SaveData::SaveDataManager& saveData() { return *m_saveData; }

  std::optional<Engine::Testing::World> m_world;
  ProjectSaveDataInterface* m_interface = nullptr;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> m_saveData;
  ZQAudio::AudioManager m_audio;
};

}  // namespace GameTest
