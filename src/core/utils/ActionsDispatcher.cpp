#include "core/utils/ActionsDispatcher.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>

#include "engine/Log.h"
#include "engine/Statics.h"

namespace ZQCore::Utils {
namespace {

// The backlog lives outside the component: a worker may post while the world tears the dispatcher
// down, and must then find a closed backlog, not freed memory.
struct Backlog {
  std::mutex lock;
  std::vector<ActionsDispatcher::Action> actions;
  std::atomic<bool> queued{false};
  bool open = false;  // a dispatcher exists to run what is posted
};

Backlog& TheBacklog() {
  static auto* backlog = new Backlog();  // leaked: workers may reach it until exit
  return *backlog;
}

constexpr size_t INITIAL_CAPACITY = 8;

Engine::Ref<ActionsDispatcher> s_instance;

}  // namespace

void ActionsDispatcher::Initialize() {
  if (s_instance.alive()) return;
  Engine::GameObject* object = Engine::GameObject::Create("ActionsDispatcher");
  if (!object) return;
  object->AddComponent<ActionsDispatcher>();
}

ActionsDispatcher* ActionsDispatcher::Instance() { return s_instance.Get(); }

bool ActionsDispatcher::RunOnMainThread(Action action) {
  if (!action) return false;
  Backlog& backlog = TheBacklog();
  {
    std::lock_guard guard(backlog.lock);
    if (backlog.open) {
      backlog.actions.push_back(std::move(action));
      backlog.queued.store(true, std::memory_order_release);
      return true;
    }
  }
  Engine::Log::Warning("ActionsDispatcher: no dispatcher exists; an action posted to the main thread was dropped");
  return false;
}

size_t ActionsDispatcher::PendingCount() {
  Backlog& backlog = TheBacklog();
  std::lock_guard guard(backlog.lock);
  return backlog.actions.size();
}

bool ActionsDispatcher::RunAsync(Action action) {
  if (!action) return false;
  return Engine::Threads::Post(std::move(action));
}

void ActionsDispatcher::Awake() {
  if (s_instance.alive()) {
    Engine::Log::Warning("ActionsDispatcher: a second dispatcher removed itself");
    Engine::Object::DestroyImmediate(this);
    return;
  }
  Engine::Statics::RegisterReset(&s_instance, [] {
    s_instance = nullptr;
    Backlog& backlog = TheBacklog();
    std::lock_guard guard(backlog.lock);
    backlog.actions.clear();
    backlog.queued.store(false);
    backlog.open = false;
  });
  s_instance = this;
  Engine::Object::DontDestroyOnLoad(this);
  m_actions.reserve(INITIAL_CAPACITY);
  {
    Backlog& backlog = TheBacklog();
    std::lock_guard guard(backlog.lock);
    backlog.actions.clear();
    backlog.actions.reserve(INITIAL_CAPACITY);
    backlog.queued.store(false);
    backlog.open = true;
  }
  // Before the update hooks, so what workers handed over is there for this frame's updates.
  Engine::Ref<ActionsDispatcher> self = this;
  m_hook = Engine::FrameHooks::AddMainThread([self] {
    if (ActionsDispatcher* dispatcher = self.Get()) dispatcher->RunBatch();
  });
}

void ActionsDispatcher::OnDestroy() {
  Engine::FrameHooks::Remove(m_hook);
  m_hook = 0;
  std::vector<Action> dropped;
  {
    Backlog& backlog = TheBacklog();
    std::lock_guard guard(backlog.lock);
    backlog.open = false;
    backlog.queued.store(false);
    dropped.swap(backlog.actions);
  }
  // `dropped` dies here, outside the lock: an action's captures may post in their destructors.
}

void ActionsDispatcher::RunBatch() {
  Backlog& backlog = TheBacklog();
  if (!backlog.queued.load(std::memory_order_acquire)) return;
  {
    std::lock_guard guard(backlog.lock);
    m_actions.swap(backlog.actions);
    backlog.queued.store(false, std::memory_order_relaxed);
  }
  for (size_t i = 0; i < m_actions.size(); ++i) {
    try {
      m_actions[i]();
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("ActionsDispatcher: an action threw: ") + e.what());
    } catch (...) {
      Engine::Log::Error("ActionsDispatcher: an action threw an unknown exception");
    }
  }
  m_actions.clear();
}

}  // namespace ZQCore::Utils
