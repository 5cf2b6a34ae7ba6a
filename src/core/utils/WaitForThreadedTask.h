#pragma once
// Runs one task on a dedicated thread while a routine waits for it, frame by frame:
//
//   ZQCore::Utils::WaitForThreadedTask wait(task);
//   co_await wait;   // resumes on the first frame on which the task has returned
//
// Name it first (g++ 12: no temporaries with non-trivial members in a co_await statement). Only the
// flag is shared with the thread, so stopping the waiting routine while the task runs is safe; the
// thread finishes on its own and the world joins it. A task that throws is logged and still ends
// the wait.
#include <atomic>
#include <functional>
#include <memory>

#include "engine/Routine.h"

namespace ZQCore::Utils {

// The engine's threads all run at the default priority; the others are accepted as it.
enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

class WaitForThreadedTask {
 public:
  explicit WaitForThreadedTask(std::function<void()> task, ThreadPriority priority = ThreadPriority::Normal);

  // Until the task has returned (or thrown). Any thread.
  bool isRunning() const { return m_isRunning->load(std::memory_order_acquire); }
  bool keepWaiting() const { return isRunning(); }

  operator Engine::Wait() const { return Engine::WaitWhileSet(m_isRunning); }

 private:
  std::shared_ptr<std::atomic<bool>> m_isRunning;
};

}  // namespace ZQCore::Utils
