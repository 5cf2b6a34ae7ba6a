/*
 * Records crash and analytics calls in one process-wide state and answers dependency checks
 * through the engine's workers. Writers enter through Changing, which registers the world reset
 * and returns the held lock; readers lock the mutex directly and return copies. A check is either
 * posted at once with the current status or parked in held until ReleaseChecks. User callbacks are
 * posted only after the mutex has been released.
 */
#include "engine/CrashReporter.h"

#include <charconv>
#include <deque>
#include <map>
#include <mutex>
#include <type_traits>
#include <utility>

#include "engine/Statics.h"
#include "engine/Threads.h"

namespace Engine::CrashReporter {
namespace {

using Check = std::function<void(DependencyStatus)>;

// The mutex guards every other field, and it is not recursive: code holding it must not call a
// function here that locks again.
struct State {
  std::mutex mutex;
  std::deque<std::string> lines;
  std::deque<std::string> exceptions;
  std::deque<std::pair<std::string, std::string>> keyWrites;
  // Holds the last value per key and has no size limit, while keyWrites keeps the capped history,
  // repeats included.
  std::map<std::string, std::string> keys;
  std::deque<LoggedEvent> events;
  std::optional<bool> collection;
  std::string userId;
  DependencyStatus status = DependencyStatus::Missing;
  bool hold = false;
  std::vector<Check> held;
  int requested = 0;
};

State& TheState() {
  static auto* state = new State();  // leaked on purpose: workers may reach it until exit
  return *state;
}

// Locks the state, registering its reset the first time anything changes.
std::unique_lock<std::mutex> Changing(State& state) {
  // Registration comes before the lock, so Statics is not entered with this mutex held. The caller
  // must keep the returned lock in a named variable; a discarded one would unlock at once.
  Statics::RegisterReset(&state, [] {
    State& s = TheState();
    // Declared outside the locked block so that the dropped callbacks are destroyed after the
    // unlock: destroying their captures can run foreign code that might call back into this
    // module.
    std::vector<Check> dropped;
    {
      std::lock_guard lock(s.mutex);
      dropped.swap(s.held);
      s.lines.clear();
      s.exceptions.clear();
      s.keyWrites.clear();
      s.keys.clear();
      s.events.clear();
      s.collection.reset();
      s.userId.clear();
      s.status = DependencyStatus::Missing;
      s.hold = false;
      s.requested = 0;
    }
  });
  return std::unique_lock(state.mutex);
}

// The caller holds the lock. The entry is added before the size test, so the list briefly reaches
// 1001 and then loses its oldest.
template <class T>
void Keep(std::deque<T>& list, T entry) {
  list.push_back(std::move(entry));
  if (list.size() > MAX_ENTRIES) list.pop_front();
}

// The member pointer selects which list to read. The result is a snapshot, so later writes do not
// affect it.
template <class T>
std::vector<T> Copy(const std::deque<T> State::*list) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return {(state.*list).begin(), (state.*list).end()};
}

// The status is captured by value: a change scripted after this call does not reach a check
// already posted.
void Complete(Check onComplete, DependencyStatus status) {
  Threads::Post([onComplete = std::move(onComplete), status] { onComplete(status); });
}

}  // namespace

// An empty callback is ignored and not counted; a held request is counted when it is made, not
// when it is released.
void CheckAndFixDependenciesAsync(Check onComplete) {
  if (!onComplete) return;
  State& state = TheState();
  DependencyStatus status;
  {
    // This block ends the lock before Complete posts the callback.
    std::unique_lock lock = Changing(state);
    ++state.requested;
    if (state.hold) {
      state.held.push_back(std::move(onComplete));
      return;
    }
    status = state.status;
  }
  Complete(std::move(onComplete), status);
}

void SetCrashCollectionEnabled(bool enabled) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  state.collection = enabled;
}

void SetUserId(std::string id) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  state.userId = std::move(id);
}

void SetCustomKey(std::string key, std::string value) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  // Copies both strings, since the next line moves them into the history.
  state.keys[key] = value;
  Keep(state.keyWrites, std::pair(std::move(key), std::move(value)));
}

void Log(std::string line) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  Keep(state.lines, std::move(line));
}

void RecordException(std::string message) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  Keep(state.exceptions, std::move(message));
}

void LogEvent(std::string name) { LogEvent(std::move(name), {}); }

void LogEvent(std::string name, std::vector<Parameter> parameters) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  Keep(state.events, LoggedEvent{std::move(name), std::move(parameters)});
}

void SetDependencyStatus(DependencyStatus status) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  state.status = status;
}

// Turning the hold off affects new checks only; those already parked still wait for ReleaseChecks.
void HoldChecks(bool hold) {
  State& state = TheState();
  std::unique_lock lock = Changing(state);
  state.hold = hold;
}

// Parked checks get the status in force now, not the one at their request. The hold flag stays as
// it is, so with it on, later checks are parked again.
void ReleaseChecks() {
  State& state = TheState();
  std::vector<Check> released;
  DependencyStatus status;
  {
    std::unique_lock lock = Changing(state);
    released.swap(state.held);
    status = state.status;
  }
  for (Check& check : released) Complete(std::move(check), status);
}

size_t heldChecks() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.held.size();
}

int checksRequested() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.requested;
}

std::vector<std::string> Lines() { return Copy(&State::lines); }
std::vector<std::string> Exceptions() { return Copy(&State::exceptions); }
std::vector<std::pair<std::string, std::string>> KeyWrites() { return Copy(&State::keyWrites); }
std::vector<LoggedEvent> Events() { return Copy(&State::events); }

std::optional<bool> collectionEnabled() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.collection;
}

std::string userId() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.userId;
}

std::optional<std::string> CustomKey(const std::string& key) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  const auto found = state.keys.find(key);
  if (found == state.keys.end()) return std::nullopt;
  return found->second;
}

std::string Describe(const LoggedEvent& event) {
  std::string out = event.name;
  if (event.parameters.empty()) return out;
  out += " {";
  for (size_t i = 0; i < event.parameters.size(); ++i) {
    if (i > 0) out += ",";
    out += event.parameters[i].name + "=";
    std::visit(
        [&out](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            out += value;
          } else {
            // 32 characters are enough: an int64_t needs at most 20 and a shortest-form double at
            // most 24. A double of 2.0 prints as "2", just like the integer.
            char buffer[32];
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
          }
        },
        event.parameters[i].value);
  }
  return out + "}";
}

}  // namespace Engine::CrashReporter
