#include "engine/AndroidBridge.h"

#include <deque>
#include <mutex>

#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/detail/Core.h"

namespace Engine {
namespace AndroidBridge {
namespace {

struct FakeEntry {
  std::string className;
  std::string method;
  Fake fake;
  bool scoped;
};

struct State {
  std::mutex mutex;
  std::vector<FakeEntry> fakes;
  std::deque<Call> calls;
};

State& TheState() {
  static auto* state = new State();  // leaked on purpose: no work in static destructors
  return *state;
}

void RegisterReset() {
  Statics::RegisterReset(&TheState(), [] {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.fakes, [](const FakeEntry& entry) { return entry.scoped; });
    state.calls.clear();
  });
}

}  // namespace

void SetFake(std::string className, std::string method, Fake fake) {
  const bool scoped = detail::CurrentCore() != nullptr;
  State& state = TheState();
  if (scoped) RegisterReset();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.fakes, [&](const FakeEntry& entry) { return entry.className == className && entry.method == method; });
  if (fake) state.fakes.push_back({std::move(className), std::move(method), std::move(fake), scoped});
}

AndroidValue CallStatic(std::string_view className, std::string_view method, std::vector<AndroidValue> args) {
  State& state = TheState();
  RegisterReset();
  Fake fake;
  {
    std::lock_guard lock(state.mutex);
    for (const auto& entry : state.fakes) {
      if (entry.className == className && entry.method == method) {
        fake = entry.fake;
        break;
      }
    }
    state.calls.push_back({std::string(className), std::string(method), args});
    if (state.calls.size() > MAX_RECORDED_CALLS) state.calls.pop_front();
  }
  // Outside the lock: a fake may call the bridge itself.
  return fake ? fake(args) : AndroidValue();
}

std::vector<Call> Calls() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return {state.calls.begin(), state.calls.end()};
}

std::vector<Call> Calls(std::string_view className, std::string_view method) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  std::vector<Call> out;
  for (const auto& call : state.calls)
    if (call.className == className && call.method == method) out.push_back(call);
  return out;
}

}  // namespace AndroidBridge

void AndroidClass::WrongAnswer(std::string_view method) const {
  Log::Warning("Android call " + className_ + "." + std::string(method) + " answered another type than asked for");
}

}  // namespace Engine
