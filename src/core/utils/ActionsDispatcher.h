#pragma once
// Hands work from any thread to the main thread, which runs it once per frame, and work from the
// main thread to the shared worker pool.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Threads.h"

namespace ZQCore::Utils {

class ActionsDispatcher final : public Engine::Component {
 public:
  using Action = std::function<void()>;

  // The engine's load-time hook: creates the dispatcher ("ActionsDispatcher", survives scene loads)
  // unless one exists.
  static void Initialize();
  // Main thread.
  static ActionsDispatcher* Instance();

  // Any thread. The action runs on the main thread at the next per-frame pass, after the actions
  // posted before it; one posted while a pass runs waits for the next frame. False (dropped, logged)
  // when there is no dispatcher to run it.
  static bool RunOnMainThread(Action action);
  // Actions posted and not yet taken for a pass. Any thread.
  static size_t PendingCount();

  // On the shared worker pool, returning at once. False when the pool takes no work (no world, or
  // the world is shutting down).
  static bool RunAsync(Action action);
  template <class State>
  static bool RunAsync(std::type_identity_t<std::function<void(State)>> action, State state) {
    if (!action) return false;
    return Engine::Threads::Post([action = std::move(action), state = std::move(state)]() mutable { action(state); });
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RunBatch();

  std::vector<Action> m_actions;  // this frame's batch; main thread only
  Engine::FrameHooks::Id m_hook = 0;
};

}  // namespace ZQCore::Utils
