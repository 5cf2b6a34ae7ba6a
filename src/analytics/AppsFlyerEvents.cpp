/*
 * Hands work between threads: actions are queued under a lock and drained by the component's
 * Update, while RunAsync posts through Engine::Threads. Two vectors trade places, s_backlog
 * collecting and s_actions running, so the lock is held only briefly.
 */
#include "analytics/AppsFlyerEvents.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Statics.h"
#include "engine/Threads.h"

namespace ZQAttribution::Attribution {

void AppsFlyerActionsDispatcher::RegisterReset() {
  Engine::Statics::RegisterReset(&s_backlog, [] {
    s_instance = {};
    s_queued = false;
    s_backlog.clear();
    s_actions.clear();
  });
}

void AppsFlyerActionsDispatcher::Initialize() {
  if (s_instance.Get()) return;
  RegisterReset();
  Engine::GameObject* object = Engine::GameObject::Create(OBJECT_NAME);
  Engine::Object::DontDestroyOnLoad(object);
  s_instance = object->AddComponent<AppsFlyerActionsDispatcher>();
  Engine::Log::Info("Initialised AppsFlyerActionsDispatcher");
}

void AppsFlyerActionsDispatcher::RunOnMainThread(std::function<void()> action) {
  RegisterReset();
  std::lock_guard lock(s_lock);
  s_backlog.push_back(std::move(action));
  s_queued = true;
}

void AppsFlyerActionsDispatcher::RunAsync(std::function<void()> action) { Engine::Threads::Post(std::move(action)); }

void AppsFlyerActionsDispatcher::RunAsync(std::function<void(void*)> action, void* state) {
  // The state is a raw pointer, so it must outlive the posted call.
  Engine::Threads::Post([action = std::move(action), state] { action(state); });
}

size_t AppsFlyerActionsDispatcher::QueuedCount() {
  std::lock_guard lock(s_lock);
  return s_backlog.size();
}

void AppsFlyerActionsDispatcher::Update() {
  {
    std::lock_guard lock(s_lock);
    if (!s_queued) return;
    // Running the actions outside the lock lets one call RunOnMainThread without deadlocking on
    // the non-recursive mutex; what it queues waits for the next Update.
    std::swap(s_backlog, s_actions);
    s_queued = false;
  }
  for (auto& action : s_actions) {
    if (action) action();
  }
  // Must be empty before the next swap, or old actions would return to the backlog.
  s_actions.clear();
}

}  // namespace ZQAttribution::Attribution
