#pragma once
// The test world: a manual-clock Engine::World in a fresh temporary data and cache folder, with a
// seeded random generator and identifier source, the device clock on a fixed date, the load-time
// hooks run and the log captured, and the scripted HTTP client installed. Teardown destroys all (no quit unless the test
// asked), joins threads, drops queued pool work, resets every static, and fails the test on leftovers
// or on error lines it did not expect.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HttpFake.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace Engine::Testing {

struct Options {
  int seed = 1;
  int64_t deviceUtcMilliseconds = 1709294400000;  // 2024-03-01 12:00:00 UTC
  int64_t localUtcOffsetSeconds = 0;
  double threadJoinTimeoutSeconds = 5.0;
};

struct LogLine {
  Log::Level level;
  std::string text;
  bool expected = false;
};

class World {
 public:
  static constexpr double FRAME = 1.0 / 64;  // binary-exact

  explicit World(Options options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine::World& engine() { return *world_; }
  // The world's HTTP client, installed as Engine::Http::Client() until a test installs another.
  Http::FakeClient& http() { return *http_; }

  void Step(double dt = FRAME) { world_->Step(dt); }
  void Frames(int count, double dt = FRAME);
  // Steps ceil(seconds / dt) frames.
  void RunFor(double seconds, double dt = FRAME);
  // Steps until the predicate holds (checked before each frame); false when maxFrames ran out.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 10000, double dt = FRAME);

  void SetFocus(bool focused) { world_->SetFocus(focused); }
  void SetPaused(bool paused) { world_->SetPaused(paused); }
  void Quit() { world_->Quit(); }

  void SetDeviceTime(int64_t utcMilliseconds);
  void AdvanceDeviceTime(double seconds);  // time spent in the background: device time only
  void SetLocalUtcOffset(int64_t seconds);

  const std::string& dataPath() const { return dataPath_; }
  const std::string& cachePath() const { return cachePath_; }

  // Lines logged so far (any thread).
  std::vector<LogLine> logLines() const;
  bool HasLog(Log::Level level, std::string_view substring) const;
  // Fails the test unless a line of that level contains the substring; matching lines count as
  // expected, so an expected error does not fail the teardown.
  void ExpectLog(Log::Level level, std::string_view substring,
                 std::source_location where = std::source_location::current());

 private:
  std::string root_, dataPath_, cachePath_;
  mutable std::mutex logMutex_;
  std::vector<LogLine> log_;
  std::optional<Engine::World> world_;
  std::shared_ptr<Http::FakeClient> http_;
};

}  // namespace Engine::Testing
