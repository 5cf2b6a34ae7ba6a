#include "app/Game.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <thread>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace Swervix::App {
namespace {

std::atomic<bool>* g_stopFlag = nullptr;

extern "C" void OnStopSignal(int) {
  if (g_stopFlag) g_stopFlag->store(true);
}

constexpr double FIXED_FRAME = 1.0 / 60.0;

void Say(const RunContext& context, const std::string& line) {
  if (context.out) *context.out << "swervix: " << line << std::endl;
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
  Engine::Scenes::Register("Boot", [] { Engine::GameObject::Create("Boot"); });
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
  Engine::Application::SetInternetReachability(options.online
                                                   ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : Engine::NetworkReachability::NotReachable);

  Engine::WorldOptions worldOptions;
  worldOptions.clock = options.fixedClock ? Engine::ClockSource::Manual : Engine::ClockSource::System;
  int exitCode = 0;
  {
    Engine::World world(worldOptions);
    if (options.seed) Engine::Random::InitState(static_cast<int>(*options.seed));
    Say(context, std::string("data folder ") + Engine::Application::persistentDataPath());
    Say(context, options.online ? "online" : "offline: nothing is sent off this machine");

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
