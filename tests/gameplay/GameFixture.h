#pragma once
// A test world with the game's save data, a back-end client that only records its requests, a
// recording audio service over the mixer's eight channels
// with a sound list, haptics, recording use statistics, the English texts and the core UI (no canvas
// until a test gives it one) behind the facade, the race's templates and, on request, the main scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainScene.h"
#include "common/TestWorld.h"
#include "core/audio/AudioChannel.h"
#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/UmbrellaFakes.h"
#include "core/audio/AudioSoundList.h"
#include "core/haptics/HapticsManager.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/localisation/TextManager.h"
#include "core/savedata/SaveDataManager.h"
#include "analytics/UseStatsManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Collision.h"
#include "engine/Rigidbody.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/ProjectSaveDataInterface.h"
#include "server/EndpointRecorder.h"

namespace GameTest {

// Notes every play with the scaled time it was asked for, then plays it.
class RecordingAudio : public ZQAudio::AudioManager {
 public:
  struct Played {
    std::string clip;
    int channel;
    float volume;  // 1 for a channel play
    float pitch;
    bool oneShot;
    bool force;
    bool looping;
    double at;
  };

  void Play(ClipRef clipRef, int channel, uint64_t delay, bool force, bool looping, Callback callback,
            float pitch) override {
    played.push_back({Name(clipRef), channel, 1, pitch, false, force, looping, Engine::Time::time()});
    AudioManager::Play(std::move(clipRef), channel, delay, force, looping, std::move(callback), pitch);
  }
  void PlayOneShot(ClipRef clipRef, int channel, float volume, float pitch) override {
    played.push_back({Name(clipRef), channel, volume, pitch, true, false, false, Engine::Time::time()});
    AudioManager::PlayOneShot(std::move(clipRef), channel, volume, pitch);
  }
  const Played* Find(const std::string& clip) const {
    for (const Played& play : played) {
      if (play.clip == clip) return &play;
    }
    return nullptr;
  }

  std::vector<Played> played;

 private:
  static std::string Name(const ClipRef& clip) { return clip && clip->audioClip ? clip->audioClip->name() : ""; }
};

class RecordingUseStats : public ZQCore::Stats::UseStatsManager {
 public:
  void RecordANewPlay() override {
    ++plays;
    if (onPlay) onPlay();
  }
  // Nothing is counted from save data: the game's own counters are what these tests read.
  void Initialise(ZQCore::SaveData::SaveDataManager*) override {}
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationPauseCompleted(bool) override {}
  int GetTotalNumberOfPlays() const override { return plays; }

  int plays = 0;
  std::function<void()> onPlay;
};

// A popup open from its initialisation until it is closed (gone at the end of that frame).
class OpenPopup : public ZQCore::PopUpBase {};

// A car without gravity, held where a test puts it: enough of the car for triggers and its state.
inline Car* MakeWeightlessCar(Engine::Vector3 position) {
  Engine::GameObject* root = Engine::GameObject::Create("Car");
  root->transform()->SetPosition(position);
  auto* body = root->AddComponent<Engine::Rigidbody>();
  body->SetUseGravity(false);
  root->AddComponent<Engine::CapsuleCollider>()->SetHeight(1.2f);
  Engine::GameObject* rotate = Engine::GameObject::Create("Rotate");
  rotate->transform()->SetParent(root->transform(), false);
  Engine::GameObject* tilt = Engine::GameObject::Create("Tilt");
  tilt->transform()->SetParent(rotate->transform(), false);
  auto* car = root->AddComponent<Car>();
  car->m_rigidBody = body;
  car->m_rotateNode = rotate->transform();
  car->m_tiltNode = tilt->transform();
  return car;
}

class GameFixture : public testing::Test {
 protected:
  static constexpr double FRAME = 1.0 / 60;

  void SetUp() override { StartWorld(); }
  void TearDown() override { StopWorld(); }

  void StartWorld() {
    m_world.emplace();
    Swervix::App::RegisterMainScene();
    m_interface = Engine::GameObject::Create("SaveData")->AddComponent<ProjectSaveDataInterface>();
    m_saveData = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    m_saveData->Initialise(m_interface);
    m_coreUI = std::make_unique<ZQCore::CoreUI>();
    m_useStats = std::make_unique<RecordingUseStats>();
    // The start screen's play asks whether a connection is needed.
    m_network = std::make_unique<ZQCore::Network::NetworkSettingsManager>();
    m_network->Initialise(nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(m_saveData.get(), nullptr, m_useStats.get(), nullptr, nullptr,
                                             m_coreUI.get(), m_network.get(), nullptr, nullptr, nullptr);
    m_server = std::make_unique<ServerTest::RecordingServer>();
    m_server->auth.authPlayerId = "p1";
    ZQCore::Umbrella::InitialiseServerUmbrella(m_server.get(), nullptr, nullptr);
    StartAudio();
    m_text = std::make_unique<ZQLocalisation::Localisation::TextManager>();
    m_text->Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(m_text.get());
    ZQCore::Umbrella::InitialiseHapticsUmbrella(MakeHaptics(Engine::GameObject::Create("Haptics")));
    // The start screen's remove-ads button asks whether the no-ads item is owned.
    ZQCore::Umbrella::InitialiseMarketUmbrella(MakeMarket());
  }
  // The market the umbrella forwards to; a test may answer with its own.
  virtual ZQCore::Services::IMarketManager* MakeMarket() {
    m_market = std::make_unique<CoreTest::FakeMarket>();
    return m_market.get();
  }
  // The haptics service the umbrella forwards to; a test may record the pulses instead.
  virtual ZQHaptics::Haptics::HapticsManager* MakeHaptics(Engine::GameObject* object) {
    return object->AddComponent<ZQHaptics::Haptics::HapticsManager>();
  }
  void StopWorld() {
    m_audio.reset();
    m_saveData.reset();
    m_world.reset();
    m_sounds.reset();
    m_useStats.reset();
    m_coreUI.reset();
    m_network.reset();
    m_text.reset();
    m_server.reset();
    m_market.reset();
  }
  Engine::Testing::World& world() { return *m_world; }
  ZQCore::SaveData::SaveDataManager& saveData() { return *m_saveData; }
  RecordingAudio& audio() { return *m_audio; }
  RecordingUseStats& useStats() { return *m_useStats; }
  ZQCore::CoreUI& coreUI() { return *m_coreUI; }
  ServerTest::RecordingServer& server() { return *m_server; }

  // The main scene's start-up; its first frame runs it.
  void LoadMainScene() {
    Swervix::App::BuildMainScene();
    world().Step(FRAME);
  }
  GameController* game() { return GameController::m_instance.Get(); }
  Car* car() { return game() ? game()->GetCar() : nullptr; }
  float EnginePitch() {
    ZQAudio::AudioChannel* channel = audio().GetChannel(3);
    return channel ? channel->GetAudioSource()->pitch() : -1;
  }
  OpenPopup* OpenAPopup() {
    auto* popup = Engine::GameObject::Create("Popup")->AddComponent<OpenPopup>();
    popup->InitialiseBase(nullptr);
    return popup;
  }

  std::optional<Engine::Testing::World> m_world;
  ProjectSaveDataInterface* m_interface = nullptr;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> m_saveData;
  std::unique_ptr<ZQCore::CoreUI> m_coreUI;
  std::unique_ptr<RecordingUseStats> m_useStats;
  std::unique_ptr<ZQCore::Network::NetworkSettingsManager> m_network;
  std::unique_ptr<ZQAudio::AudioSoundList> m_sounds;
  std::unique_ptr<RecordingAudio> m_audio;
  std::unique_ptr<ZQLocalisation::Localisation::TextManager> m_text;
  std::unique_ptr<ServerTest::RecordingServer> m_server;
  std::unique_ptr<CoreTest::FakeMarket> m_market;

 private:
  // The boot scene's mixer groups in channel order, and a clip per sound named after it.
  void StartAudio() {
    auto* audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    audioInterface->m_audioMixer = Engine::AudioMixer::Create(
        "Master", {"Master", "Music", "SFX", "CarEngine", "CarCrash", "Ticking", "CarSkid", "CarPreEngine"});
    m_sounds = std::make_unique<ZQAudio::AudioSoundList>();
    auto clip = [](const char* name) {
      auto reference = std::make_shared<ZQAudio::AudioClipReference>();
      reference->audioClip = Engine::AudioClip::Create(name, 1.0f);
      return reference;
    };
#define SWERVIX_TEST_SOUND(name) m_sounds->name = clip(#name);
    SWERVIX_AUDIO_SOUNDS(SWERVIX_TEST_SOUND)
#undef SWERVIX_TEST_SOUND
    audioInterface->m_audioSoundList = m_sounds.get();
    m_audio = std::make_unique<RecordingAudio>();
    m_audio->Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(m_audio.get());
  }
};

}  // namespace GameTest
