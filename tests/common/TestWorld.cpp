/*
 * Gives a test its own engine world with temporary folders, a captured log, fixed seeds,
 * hand-driven clocks and a fake HTTP client. The test moves time with the frame methods and checks
 * the log through HasLog and ExpectLog. Destruction is a check of its own: teardown problems, and
 * error lines that no ExpectLog claimed, fail the test. logMutex_ guards the captured lines
 * wherever they are read or written.
 */
#include "common/TestWorld.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/Identifiers.h"
#include "engine/Random.h"

namespace Engine::Testing {

World::World(Options options) {
  // mkdtemp replaces the six X characters in place, so `pattern` holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "swervix-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot create a temporary folder";
  }
  root_ = pattern;
  dataPath_ = root_ + "/data";
  cachePath_ = root_ + "/cache";
  std::error_code ignored;
  std::filesystem::create_directories(dataPath_, ignored);
  std::filesystem::create_directories(cachePath_, ignored);

  // The sink captures `this`, so it has to be removed before the object goes, in the destructor
  // and when construction fails.
  Log::SetSink([this](Log::Level level, std::string_view line) {
    std::lock_guard lock(logMutex_);
    log_.push_back({level, std::string(line), false});
  });
  Application::SetPersistentDataPath(dataPath_);
  Application::SetTemporaryCachePath(cachePath_);
  // One seed feeds all three sources. They, the paths and the device clock are set before the
  // world is made, so its start already sees them.
  Random::InitState(options.seed);
  RandomGenerator::SetSeedSource(static_cast<uint32_t>(options.seed));
  Identifiers::Seed(static_cast<uint64_t>(options.seed));
  DeviceClock::UseManual(options.deviceUtcMilliseconds, options.localUtcOffsetSeconds);

  WorldOptions worldOptions;
  worldOptions.clock = ClockSource::Manual;
  worldOptions.threadJoinTimeoutSeconds = options.threadJoinTimeoutSeconds;
  // A constructor that throws never gets its destructor run, so the sink and the folder are
  // cleaned up here before the exception goes on.
  try {
    world_.emplace(worldOptions);
  } catch (...) {
    Log::SetSink(nullptr);  // the sink points at this half-built object
    std::error_code ignoredToo;
    std::filesystem::remove_all(root_, ignoredToo);
    throw;
  }
  // Nothing leaves the process unless a test installs the real client.
  http_ = std::make_shared<Http::FakeClient>();
  Http::SetClient(http_);
}

World::~World() {
  // The world is closed and destroyed while the sink is still in place, so errors logged during
  // teardown are checked as well.
  std::vector<std::string> problems = world_->Close();
  world_.reset();
  Log::SetSink(nullptr);
  for (const std::string& problem : problems) ADD_FAILURE() << "world teardown: " << problem;
  std::string unexpected;
  {
    std::lock_guard lock(logMutex_);
    for (const LogLine& line : log_)
      if (line.level == Log::Level::Error && !line.expected) unexpected += "\n  " + line.text;
  }
  if (!unexpected.empty()) ADD_FAILURE() << "unexpected error lines:" << unexpected;
  // True for a failure anywhere in the test, including those just added; only then is the whole
  // log printed.
  if (::testing::Test::HasFailure()) {
    std::lock_guard lock(logMutex_);
    for (const LogLine& line : log_)
      std::fprintf(stderr, "[%s] %s\n", Log::LevelName(line.level), line.text.c_str());
  }
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

void World::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) world_->Step(dt);
}

void World::RunFor(double seconds, double dt) {
  // Rounds up, so at least `seconds` pass: 1 second at 0.3 gives 3.33 and runs 4 frames. The small
  // subtraction keeps a quotient such as 3.0000000000000004 from costing an extra frame.
  const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
  Frames(frames, dt);
}

// The predicate is asked before each step and once after the last. If it already holds, no frame
// runs; with maxFrames 0 it is asked once.
bool World::RunUntil(const std::function<bool()>& predicate, int maxFrames, double dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    world_->Step(dt);
  }
  return predicate();
}

// This and the next two change only the device clock and run no frame.
void World::SetDeviceTime(int64_t utcMilliseconds) { DeviceClock::SetUtcNowMilliseconds(utcMilliseconds); }
void World::AdvanceDeviceTime(double seconds) { DeviceClock::Advance(seconds); }
void World::SetLocalUtcOffset(int64_t seconds) { DeviceClock::SetLocalUtcOffsetSeconds(seconds); }

std::vector<LogLine> World::logLines() const {
  std::lock_guard lock(logMutex_);
  return log_;
}

// Only looks: an error line found here is not marked as expected and still fails the test at
// teardown.
bool World::HasLog(Log::Level level, std::string_view substring) const {
  std::lock_guard lock(logMutex_);
  for (const LogLine& line : log_)
    if (line.level == level && line.text.find(substring) != std::string::npos) return true;
  return false;
}

// Marks every matching line logged so far, not just the first. An error logged after this call
// needs a call of its own.
void World::ExpectLog(Log::Level level, std::string_view substring, std::source_location where) {
  bool found = false;
  {
    std::lock_guard lock(logMutex_);
    for (LogLine& line : log_) {
      if (line.level == level && line.text.find(substring) != std::string::npos) {
        line.expected = true;
        found = true;
      }
    }
  }
  if (!found) {
    // Reported at the position in `where`, so the failure can point to the test instead of this
    // helper.
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "no " << Log::LevelName(level) << " line containing \"" << substring << "\"";
  }
}

}  // namespace Engine::Testing
