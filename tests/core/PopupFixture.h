#pragma once
// A test world with what popups reach through the facade: the core UI over an interface whose canvas
// is a root canvas, the network settings, and on request a recording audio manager with a sound
// list and an analytics manager that records the keys it closes. Hub recorders note the popup events.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "common/TestWorld.h"
#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/events/CoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/interface/CoreUIInterface.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/savedata/SaveDataManager.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace CoreTest {

class RecordingAudioManager : public ZQAudio::AudioManager {
 public:
  struct Played {
    ClipRef clip;
    int channel;
    uint64_t delay;
    bool force;
    bool looping;
    bool hasCallback;
    float pitch;
  };
  void Play(ClipRef clipRef, int channel, uint64_t delay, bool force, bool looping, Callback callback,
            float pitch) override {
    played.push_back({std::move(clipRef), channel, delay, force, looping, static_cast<bool>(callback), pitch});
  }
  std::vector<Played> played;
};

class RecordingAnalyticsManager : public ZQAnalytics::Analytics::AnalyticsManager {
 public:
  void CloseOpenEventWithKey(std::type_index schemaClass, int key) override {
    closedKeys.push_back(key);
    AnalyticsManager::CloseOpenEventWithKey(schemaClass, key);
  }
  std::vector<int> closedKeys;
};

class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    coreUIInterface = Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    coreUIInterface->m_canvas = canvas;
    coreUI.Initialise(coreUIInterface);
    network.Initialise(coreUIInterface);
    ZQCore::Umbrella::InitialiseCoreUmbrella(CoreSaveData(), nullptr, CoreUseStats(), nullptr, nullptr, &coreUI, &network,
                                             nullptr, nullptr, nullptr);
    using ZQCore::PopUpBase;
    ZQCore::Events::CoreEvents::PopupShown.Add(this, [this](PopUpBase* popup) { shown.push_back(popup); });
    ZQCore::Events::CoreEvents::PopupClosed.Add(this, [this](PopUpBase* popup) { closed.push_back(popup); });
    ZQCore::Events::UIEvents::PopUpShown.Add(this, [this](int count) { shownCounts.push_back(count); });
    ZQCore::Events::UIEvents::PopUpClosed.Add(this, [this](int count) { closedCounts.push_back(count); });
  }

  // What a fixture gives the core facade besides the UI; the facade keeps its first registration.
  virtual ZQCore::SaveData::SaveDataManager* CoreSaveData() { return nullptr; }
  virtual ZQCore::Services::IUseStatsManager* CoreUseStats() { return nullptr; }

  // The audio service with a sound list (or none), as start-up registers it.
  void WithAudio(bool soundList = true) {
    audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    if (soundList) {
      sounds.ButtonNegative = std::make_shared<ZQAudio::AudioClipReference>();
      sounds.ButtonPositive = std::make_shared<ZQAudio::AudioClipReference>();
      audioInterface->m_audioSoundList = &sounds;
    }
    audio.Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(&audio);
  }
  void WithAnalytics() { ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics); }

  // The managers and the records outlive the world: its teardown resets the facade and destroys
  // the popups still open, which the recorders hear.
  ZQCore::CoreUI coreUI;
  ZQCore::Network::NetworkSettingsManager network;
  RecordingAudioManager audio;
  ZQAudio::AudioSoundList sounds;
  RecordingAnalyticsManager analytics;
  std::vector<ZQCore::PopUpBase*> shown, closed;
  std::vector<int> shownCounts, closedCounts;
  Engine::Testing::World world;

  Engine::GameObject* canvas = nullptr;
  ZQCore::Interface::CoreUIInterface* coreUIInterface = nullptr;
  ZQAudio::AudioInterface* audioInterface = nullptr;
};

}  // namespace CoreTest
