// The game's own frame during a level: the executable's session, headless, fixed 1/60 s frames, the
// autopilot driving, on a fresh data folder. Every frame is timed from one main-thread hook to the
// next; the frames between "car driving" and the level's end (or the run's) count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "core/Register.h"
#include "engine/FrameHooks.h"
#include "engine/Register.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Clock::time_point> g_frameMarks;  // one per frame, at the same point of the loop
std::vector<std::pair<size_t, size_t>> g_levels;  // [first, end) frame marks while a car drives
size_t g_levelStart = 0;
bool g_driving = false;

void AddFrameTimer() {
  Engine::FrameHooks::AddMainThread([] { g_frameMarks.push_back(Clock::now()); });
}

// Marks where the game says a level's drive starts and ends.
class LineWatch : public std::streambuf {
 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (c != '\n') {
      line_.push_back(static_cast<char>(c));
      return c;
    }
    if (line_.find("car driving") != std::string::npos && !g_driving) {
      g_driving = true;
      g_levelStart = g_frameMarks.size();
    } else if (g_driving && (line_.find("finished") != std::string::npos ||
                             line_.find("fell off") != std::string::npos ||
                             line_.find("quitting") != std::string::npos)) {
      g_driving = false;
      g_levels.emplace_back(g_levelStart, g_frameMarks.size());
    }
    line_.clear();
    return c;
  }

 private:
  std::string line_;
};

void BM_GameLevelFrame(benchmark::State& state) {
  static const bool registered = [] {
    Engine::Register();
    Swervix::Register();
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    Engine::LoadHooks::Add(&AddFrameTimer);
    return true;
  }();
  (void)registered;

  const auto folder = std::filesystem::temp_directory_path() / ("swervix-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "cache");
  ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);

  std::vector<double> frames;
  for (auto _ : state) {
    g_frameMarks.clear();
    g_levels.clear();
    g_driving = false;
    Swervix::App::Options options;
    options.fixedClock = true;
    options.frames = state.range(0);
    options.seed = 1;
    options.dataDir = (folder / "data").string();
    LineWatch watch;
    std::ostream out(&watch);
    Swervix::App::RunContext context;
    context.out = &out;
    context.err = &out;
    if (Swervix::App::RunGame(options, context) != 0) state.SkipWithError("the game did not run");
    double seconds = 0;
    for (const auto& [first, end] : g_levels) {
      for (size_t i = first + 1; i < end && i < g_frameMarks.size(); ++i) {
        const double frame = std::chrono::duration<double>(g_frameMarks[i] - g_frameMarks[i - 1]).count();
        frames.push_back(frame);
        seconds += frame;
      }
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(folder);
  if (frames.empty()) {
    state.SkipWithError("no level was driven");
    return;
  }
  std::sort(frames.begin(), frames.end());
  double total = 0;
  for (double f : frames) total += f;
  state.counters["level_frames"] = static_cast<double>(frames.size());
  state.counters["mean_ms"] = total / static_cast<double>(frames.size()) * 1e3;
  state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1e3;
  state.counters["worst_ms"] = frames.back() * 1e3;
}

// Two minutes: the tutorial and the first level, both driven to the finish by the autopilot.
BENCHMARK(BM_GameLevelFrame)->Arg(7200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
