#include "engine/CrashReporter.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/Statics.h"

namespace Engine::CrashReporter {
namespace {

struct State {
  std::mutex mutex;
  std::deque<std::string> lines;
  std::deque<std::string> exceptions;
};

State& TheState() {
  static auto* state = new State();  // leaked on purpose: no work in static destructors
  return *state;
}

void Keep(std::deque<std::string> State::*list, std::string entry) {
  State& state = TheState();
  Statics::RegisterReset(&state, [] {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.exceptions.clear();
  });
  std::lock_guard lock(state.mutex);
  (state.*list).push_back(std::move(entry));
  if ((state.*list).size() > MAX_ENTRIES) (state.*list).pop_front();
}

std::vector<std::string> Copy(std::deque<std::string> State::*list) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return {(state.*list).begin(), (state.*list).end()};
}

}  // namespace

void Log(std::string line) { Keep(&State::lines, std::move(line)); }
void RecordException(std::string message) { Keep(&State::exceptions, std::move(message)); }
std::vector<std::string> Lines() { return Copy(&State::lines); }
std::vector<std::string> Exceptions() { return Copy(&State::exceptions); }

}  // namespace Engine::CrashReporter
