/*
 * Imitates calls into Android: scripted fakes give the answers, dispatched calls are recorded, and
 * UI-thread tasks wait until RunUiThreadTasks is called. Field reads, static calls and instance
 * calls meet in Dispatch, which finds the fake, records the call and then runs the fake. One mutex
 * guards the shared state, and it is released before foreign code, a fake or a task, is run. A
 * reset clears the calls, the tasks and the fakes stored while a core was current; other fakes
 * stay.
 */
#include "engine/AndroidBridge.h"

#include <deque>
#include <exception>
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
  // Keeps a static and an instance method of the same name apart.
  bool instance;
  Fake fake;
  // True when the fake was stored while a core was current; such a fake goes at the next reset.
  bool scoped;
};

struct State {
  std::mutex mutex;
  std::vector<FakeEntry> fakes;
  std::deque<Call> calls;
  // Numbers start at 1, as 0 stands for no object or a static call.
  int lastObjectId = 0;
  int activityId = 0;
  int playerViewId = 0;
  std::vector<std::function<void()>> uiTasks;
};

State& TheState() {
  static auto* state = new State();  // leaked on purpose: no work in static destructors
  return *state;
}

// Called before the state's mutex is taken, since the hook locks that same mutex and it is not
// recursive.
void RegisterReset() {
  Statics::RegisterReset(&TheState(), [] {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.fakes, [](const FakeEntry& entry) { return entry.scoped; });
    state.calls.clear();
    state.activityId = 0;
    state.playerViewId = 0;
    state.uiTasks.clear();
    // Object numbers never restart, so an object kept from an earlier world is never taken for a new one.
  });
}

void Store(std::string className, std::string method, bool instance, Fake fake) {
  const bool scoped = detail::CurrentCore() != nullptr;
  State& state = TheState();
  if (scoped) RegisterReset();
  std::lock_guard lock(state.mutex);
  // Removing the old entry first leaves at most one fake for each class, method and kind. An empty
  // fake therefore just deletes the existing one.
  std::erase_if(state.fakes, [&](const FakeEntry& entry) {
    return entry.className == className && entry.method == method && entry.instance == instance;
  });
  if (fake) state.fakes.push_back({std::move(className), std::move(method), instance, std::move(fake), scoped});
}

AndroidValue Dispatch(std::string_view className, std::string_view method, std::vector<AndroidValue> args,
                      int objectId) {
  State& state = TheState();
  RegisterReset();
  // Copied out under the lock, so it can run afterwards even if it replaces or removes its own
  // entry.
  Fake fake;
  {
    std::lock_guard lock(state.mutex);
    for (const auto& entry : state.fakes) {
      if (entry.instance == (objectId != 0) && entry.className == className && entry.method == method) {
        fake = entry.fake;
        break;
      }
    }
    // Recorded before the fake runs and whether or not there is one, so a call that throws is
    // still on the list.
    state.calls.push_back({std::string(className), std::string(method), args, objectId});
    // Beyond the limit the oldest call is dropped.
    if (state.calls.size() > MAX_RECORDED_CALLS) state.calls.pop_front();
  }
  // Outside the lock: a fake may call the bridge itself.
  return fake ? fake(args) : AndroidValue();
}

}  // namespace

void SetFake(std::string className, std::string method, Fake fake) {
  Store(std::move(className), std::move(method), false, std::move(fake));
}

void SetInstanceFake(std::string className, std::string method, Fake fake) {
  Store(std::move(className), std::move(method), true, std::move(fake));
}

// The exception is thrown when the fake is called, not here, and passes through Dispatch to the
// caller of the bridge.
Fake Failing(std::string message) {
  return [message = std::move(message)](const std::vector<AndroidValue>&) -> AndroidValue {
    throw AndroidException(message);
  };
}

AndroidObject NewObject(std::string className) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return {std::move(className), ++state.lastObjectId};
}

AndroidObject CurrentActivity() {
  State& state = TheState();
  RegisterReset();
  std::lock_guard lock(state.mutex);
  // Numbered on first use and then stable until a reset. If the activity took 1 and the player
  // view 2, the activity asked for after a reset gets 3.
  if (state.activityId == 0) state.activityId = ++state.lastObjectId;
  return {ACTIVITY_CLASS, state.activityId};
}

AndroidObject PlayerView() {
  State& state = TheState();
  RegisterReset();
  std::lock_guard lock(state.mutex);
  if (state.playerViewId == 0) state.playerViewId = ++state.lastObjectId;
  return {PLAYER_VIEW_CLASS, state.playerViewId};
}

// A field read is a dispatch without arguments, so its fake is set with SetFake under the field's
// name and it appears among the recorded calls.
AndroidValue GetStaticField(std::string_view className, std::string_view field) {
  return Dispatch(className, field, {}, 0);
}

AndroidValue CallStatic(std::string_view className, std::string_view method, std::vector<AndroidValue> args) {
  return Dispatch(className, method, std::move(args), 0);
}

AndroidValue CallInstance(const AndroidObject& object, std::string_view method, std::vector<AndroidValue> args) {
  // Refused before the dispatch, so such a call is not recorded.
  if (object.id == 0) throw AndroidException("call of " + std::string(method) + " on no object");
  return Dispatch(object.className, method, std::move(args), object.id);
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

void RunOnUiThread(std::function<void()> task) {
  if (!task) return;
  State& state = TheState();
  RegisterReset();
  std::lock_guard lock(state.mutex);
  state.uiTasks.push_back(std::move(task));
}

size_t PendingUiThreadTasks() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.uiTasks.size();
}

void RunUiThreadTasks() {
  State& state = TheState();
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(state.mutex);
    // The list is taken in one swap and run without the lock. A task that posts another one puts
    // it in the emptied list, where it waits for the next run.
    due.swap(state.uiTasks);
  }
  for (auto& task : due) {
    // Caught for each task, so one that throws does not keep the rest from running.
    try {
      task();
    } catch (const std::exception& error) {
      Log::Error(std::string("Android UI-thread task threw: ") + error.what());
    } catch (...) {
      Log::Error("Android UI-thread task threw");
    }
  }
}

}  // namespace AndroidBridge

namespace detail {

void WrongAndroidAnswer(std::string_view className, std::string_view method) {
  Log::Warning("Android call " + std::string(className) + "." + std::string(method) +
               " answered another type than asked for");
}

}  // namespace detail

}  // namespace Engine
