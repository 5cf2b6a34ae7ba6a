#include "app/Game.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <thread>

#include "ads/AdsInterface.h"
#include "analytics/GDPRInterface.h"
#include "analytics/RatingInterface.h"
#include "app/GameServerInterface.h"
#include "core/Bootstrap.h"
#include "core/audio/AudioInterface.h"
#include "core/events/CoreEvents.h"
#include "core/interface/CoreInputInterface.h"
#include "core/interface/CoreUIInterface.h"
#include "core/interface/SaveDataInterface.h"
#include "core/utils/NTPServerTimeManager.h"
#include "economy/MarketInterface.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"
#include "engine/Random.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/GameCoreInterface.h"
#include "settings/GameSettingsInterface.h"
#include "server/Server.h"
#include "xpromo/CrossPromotionInterface.h"

namespace Swervix::App {
namespace {

std::atomic<bool>* g_stopFlag = nullptr;
std::ostream* g_out = nullptr;  // the running session's output

extern "C" void OnStopSignal(int) {
  if (g_stopFlag) g_stopFlag->store(true);
}

constexpr double FIXED_FRAME = 1.0 / 60.0;

void Say(const RunContext& context, const std::string& line) {
  if (context.out) *context.out << "swervix: " << line << std::endl;
}

void Report(const std::string& line) {
  if (g_out) *g_out << "swervix: " << line << std::endl;
}

using ZQCore::Events::CoreEvents;

// Prints what the services announce. It wakes with the first scene, ahead of the start-up component,
// so it hears the events raised during start-up too.
class BootReporter final : public Engine::Component {
 protected:
  void Awake() override {
    DontDestroyOnLoad(this);
    CoreEvents::OnSplashScreenCompleted.Add(this, &BootReporter::OnSplashScreenCompleted);
    CoreEvents::lowPriorityOnApplicationPause.Add(this, &BootReporter::OnApplicationPauseCompleted);
    CoreEvents::lowPriorityOnApplicationQuit.Add(this, &BootReporter::OnApplicationQuitCompleted);
  }
  void OnDestroy() override {
    CoreEvents::OnSplashScreenCompleted.Remove(this, &BootReporter::OnSplashScreenCompleted);
    CoreEvents::lowPriorityOnApplicationPause.Remove(this, &BootReporter::OnApplicationPauseCompleted);
    CoreEvents::lowPriorityOnApplicationQuit.Remove(this, &BootReporter::OnApplicationQuitCompleted);
  }

 private:
  void OnSplashScreenCompleted(bool comingFromSplash) {
    Report(comingFromSplash ? "splash completed: boot events queue started"
                            : "no splash screen: boot events queue started during start-up");
  }
  void OnApplicationPauseCompleted(bool pause) {
    Report(pause ? "focus lost: pause sequence run, save data written" : "focus gained: resume sequence run");
  }
  void OnApplicationQuitCompleted() { Report("quit sequence run, save data written"); }
};

// Last in the start-up order, so it wakes only once every service exists.
class StartUpCompleteReporter final : public Engine::Component {
 protected:
  void Awake() override { Report("start-up complete"); }
};

// The game adds no save buckets of its own yet.
class GameSaveDataInterface final : public ZQCore::Interface::SaveDataInterface {
 public:
  void CreateProjectBuckets(std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>>& /*bucketsToAdd*/) override {}
};

// The first scene: the start-up object with the scene interface components the game sets.
void BuildBootScene() {
  Engine::GameObject::Create("BootReporter")->AddComponent<BootReporter>();
  Engine::GameObject* startUpComplete = Engine::GameObject::Create("StartUpComplete");
  startUpComplete->SetActive(false);
  startUpComplete->AddComponent<StartUpCompleteReporter>();

  Engine::GameObject* object = Engine::GameObject::Create("Bootstrap");
  auto* coreUI = object->AddComponent<ZQCore::Interface::CoreUIInterface>();
  auto* input = object->AddComponent<ZQCore::Interface::CoreInputInterface>();
  auto* server = object->AddComponent<GameServerInterface>();
  auto* saveData = object->AddComponent<GameSaveDataInterface>();
  auto* ads = object->AddComponent<ZQAds::Interface::AdsInterface>();
  auto* audio = object->AddComponent<ZQAudio::AudioInterface>();
  auto* gdpr = object->AddComponent<ZQGDPR::GDPRInterface>();
  auto* gameSettings = object->AddComponent<ZQGameSettings::Interface::GameSettingsInterface>();
  auto* rating = object->AddComponent<ZQRating::RatingInterface>();
  auto* market = object->AddComponent<ZQMarket::MarketInterface>();
  auto* crossPromotion = object->AddComponent<ZQCrossPromotion::CrossPromotionInterface>();
  auto* gameCore = object->AddComponent<ZQGameCore::GameCoreInterface>();

  auto* bootstrap = object->AddComponent<ZQCore::Bootstrap>();
  bootstrap->m_coreUIInterface = coreUI;
  bootstrap->m_inputInterface = input;
  bootstrap->m_serverInterface = server;
  bootstrap->m_saveDataInterface = saveData;
  bootstrap->m_adsInterface = ads;
  bootstrap->m_audioInterface = audio;
  bootstrap->m_gdprInterface = gdpr;
  bootstrap->m_gameSettingsInterface = gameSettings;
  bootstrap->m_ratingInterface = rating;
  bootstrap->m_marketInterface = market;
  bootstrap->m_crossPromotionInterface = crossPromotion;
  bootstrap->m_gameCoreInterface = gameCore;
  bootstrap->m_sceneExecutionOrder = {startUpComplete};
}

bool PrepareDataFolder(const Options& options, const RunContext& context) {
  if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
  std::error_code ec;
  for (const auto& folder : {Engine::Application::persistentDataPath(), Engine::Application::temporaryCachePath()}) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Say(context, "cannot create the folder " + folder + ": " + ec.message());
      return false;
    }
  }
  return true;
}

// Sleeps out the rest of the frame when the game asked for a frame rate (the real clock only).
void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
  const int fps = Engine::Application::targetFrameRate();
  const double frame = fps > 0 ? 1.0 / fps : FIXED_FRAME;
  const auto end = frameStart + std::chrono::duration<double>(frame);
  std::this_thread::sleep_until(end);
}

}  // namespace

void RegisterScenes() {
  Engine::Scenes::Register("Boot", &BuildBootScene);
}

void InstallStopSignals(std::atomic<bool>& flag) {
  g_stopFlag = &flag;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int RunGame(const Options& options, const RunContext& context) {
  if (!PrepareDataFolder(options, context)) return 1;
  // A store file that is there but cannot be read stops the game before anything could replace it;
  // the store has logged the file and the reason.
  if (!Engine::PlayerPrefs::Open() || !Engine::ProtectedStore::Open()) return 1;
  Engine::Application::SetInternetReachability(options.online
                                                   ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : Engine::NetworkReachability::NotReachable);

  Engine::WorldOptions worldOptions;
  worldOptions.clock = options.fixedClock ? Engine::ClockSource::Manual : Engine::ClockSource::System;
  int exitCode = 0;
  struct Output {
    explicit Output(std::ostream* out) { g_out = out; }
    ~Output() { g_out = nullptr; }
  } output(context.out);
  {
    Engine::World world(worldOptions);
    if (options.seed) Engine::Random::InitState(static_cast<int>(*options.seed));
    // Generators made without a seed draw theirs from here: a seeded run repeats, others differ.
    Engine::RandomGenerator::SetSeedSource(
        options.seed ? *options.seed : static_cast<uint64_t>(Engine::DeviceClock::UtcNowMilliseconds()));
    Say(context, std::string("data folder ") + Engine::Application::persistentDataPath());
    Say(context, options.online ? "online" : "offline: nothing is sent off this machine");
    if (options.online) ZQServer::Server::Server::SetBaseAddresses(options.backend, options.backend);
    if (options.online && options.ntp) {
      ZQCore::Utils::NTPServerTimeManager::SetServer(options.ntp->host);
      ZQCore::Utils::NTPServerTimeManager::SetServerPort(options.ntp->port);
    }

    if (!Engine::Scenes::Has(context.firstScene)) {
      Say(context, "no scene named " + context.firstScene);
      return 1;
    }
    Engine::Scenes::LoadScene(context.firstScene);
    Say(context, "scene " + Engine::Scenes::activeSceneName() + " loaded");

    int64_t frames = 0;
    while (!world.hasQuit()) {
      const bool stopRequested = context.stop && context.stop->load();
      if (stopRequested || (options.frames && frames >= *options.frames)) {
        Say(context, stopRequested ? "stop requested: quitting" : "quitting after " + std::to_string(frames) + " frames");
        world.Quit();
        break;
      }
      const auto frameStart = std::chrono::steady_clock::now();
      if (options.fixedClock) {
        world.Step(FIXED_FRAME);
      } else {
        world.Step();
        PaceFrame(frameStart);
      }
      ++frames;
    }
    if (world.hasQuit()) Say(context, "quit after " + std::to_string(frames) + " frames, " +
                                          std::to_string(Engine::Time::realtimeSinceStartup()) + " s");
    for (const auto& problem : world.Close()) {
      Engine::Log::Error(problem);
      exitCode = 1;
    }
  }
  return exitCode;
}

}  // namespace Swervix::App
