/*
 * Tells UTC time and the local offset from either the system clock or a manual one. Manual time is
 * a stored base plus the world's last reported real time, so it moves with each OnRealtime call
 * and jumps with Advance. Setters go through Changed, whose registered reset returns the clock to
 * system mode.
 */
#include "engine/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/Statics.h"

namespace Engine::DeviceClock {
namespace {

// Read by worker threads (network time), so everything is atomic.
struct State {
  std::atomic<bool> manual{false};
  std::atomic<int64_t> epochMs{0};      // device time at realtime 0, plus advances
  std::atomic<double> realtime{0};      // the world's real time, reported each frame
  std::atomic<int64_t> offsetSeconds{0};
};

State& TheState() {
  static auto* state = new State();
  return *state;
}

State& Changed() {
  State& state = TheState();
  Statics::RegisterReset(&state, [] {
    State& s = TheState();
    s.manual = false;
    s.epochMs = 0;
    s.realtime = 0;
    s.offsetSeconds = 0;
  });
  return state;
}

}  // namespace

int64_t UtcNowMilliseconds() {
  const State& state = TheState();
  if (state.manual.load()) {
    return state.epochMs.load() + static_cast<int64_t>(std::llround(state.realtime.load() * 1000.0));
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t LocalUtcOffsetSeconds() {
  const State& state = TheState();
  if (state.manual.load()) return state.offsetSeconds.load();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own buffer, so threads do not share a result. tm_gmtoff
  // includes any daylight saving in force now.
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

void UseManual(int64_t utcEpochMilliseconds, int64_t localOffsetSeconds) {
  State& state = Changed();
  state.offsetSeconds = localOffsetSeconds;
  state.epochMs = utcEpochMilliseconds - static_cast<int64_t>(std::llround(state.realtime.load() * 1000.0));
  // Set last, so a thread that sees manual mode also sees the offset and base stored above.
  state.manual = true;
}

void UseSystem() { Changed().manual = false; }

bool manual() { return TheState().manual.load(); }

// Subtracts the real time already counted: setting 1000000 at realtime 2.5 stores 997500, which
// reads 1000000 now and 1000500 at realtime 3.0.
void SetUtcNowMilliseconds(int64_t utcEpochMilliseconds) {
  State& state = Changed();
  state.epochMs = utcEpochMilliseconds - static_cast<int64_t>(std::llround(state.realtime.load() * 1000.0));
}

void SetLocalUtcOffsetSeconds(int64_t seconds) { Changed().offsetSeconds = seconds; }

// Rounds to whole milliseconds on each call, so 0.0004 adds nothing however often it is repeated.
void Advance(double seconds) { Changed().epochMs += static_cast<int64_t>(std::llround(seconds * 1000.0)); }

void OnRealtime(double realtimeSinceStartup) {
  State& state = TheState();
  if (state.manual.load()) state.realtime = realtimeSinceStartup;
}

}  // namespace Engine::DeviceClock
