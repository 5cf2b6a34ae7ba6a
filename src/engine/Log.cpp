/*
 * Passes lines to the installed sink or, without one, to stderr. One mutex covers both the sink
 * and its calls, so lines from several threads go out one at a time.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine::Log {
namespace {

struct SinkState {
  std::mutex mutex;
  Sink sink;
};

SinkState& State() {
  static auto* state = new SinkState();  // leaked: usable from any thread until exit
  return *state;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void Write(Level level, std::string_view line) {
  auto& state = State();
  // Still held while the sink runs, and std::mutex is not recursive: a sink must not log or call
  // SetSink.
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(level, line);
    return;
  }
  // A string_view need not end in a null, so its length goes in as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Info(std::string_view line) { Write(Level::Info, line); }
void Warning(std::string_view line) { Write(Level::Warning, line); }
void Error(std::string_view line) { Write(Level::Error, line); }

void SetSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

}  // namespace Engine::Log
