/*
 * Runs background work in two ways: short tasks on a shared pool and long-lived dedicated threads
 * owned by the current world's core. OpenThreads allows posting, the first Post creates the pool,
 * and CloseThreads takes the pool away and stops everything. Pool access is guarded by its own
 * mutex because Post may come from any thread, while the list of dedicated threads has no lock and
 * belongs to the main thread. A dedicated thread reports its end through a shared State, which
 * lets the close wait with a time limit.
 */
#include "engine/Threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/detail/Core.h"
#include "engine/detail/Threads.h"

namespace Engine {
namespace detail {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned count) {
    // Threads start in the constructor body, when the mutex, condition and queue they use are
    // already initialised.
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
  }

  void Enqueue(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  // Drops what has not started and joins the workers (running tasks finish).
  void Shutdown() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that a worker between testing the condition and going to sleep
      // cannot miss it.
      stopping_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
    workers_.clear();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> task;
      {
        // The lock covers only taking the task; it is released before the task runs, so other
        // workers can go on and a task can enqueue more.
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      // An exception that left the thread function would end the process through std::terminate.
      try {
        task();
      } catch (const std::exception& e) {
        Log::Error(std::string("pool task threw: ") + e.what());
      } catch (...) {
        Log::Error("pool task threw: unknown exception");
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

namespace {

// Reached from worker threads too, so it does not go through the current world.
struct PoolAccess {
  std::mutex mutex;
  bool open = false;
  std::unique_ptr<WorkerPool> pool;
};

PoolAccess& Pool() {
  static auto* access = new PoolAccess();  // leaked: reachable from any thread until exit
  return *access;
}

uint64_t g_lastThreadId = 0;

unsigned PoolSize() {
  const unsigned hardware = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, which gives 2 here; 6 gives 3 and
  // 16 gives 4.
  return std::clamp(hardware / 2, 2u, 4u);
}

}  // namespace

void OpenThreads() {
  auto& access = Pool();
  std::lock_guard lock(access.mutex);
  access.open = true;
}

std::vector<std::string> CloseThreads(Core& core) {
  std::vector<std::string> problems;
  std::unique_ptr<WorkerPool> pool;
  {
    auto& access = Pool();
    std::lock_guard lock(access.mutex);
    access.open = false;
    // The pool is moved out under the lock but shut down after it is released. A running task may
    // call Post, which needs this mutex, and joining that worker while holding it would deadlock.
    pool = std::move(access.pool);
  }
  if (pool) pool->Shutdown();

  // All threads are asked to stop before the first wait, and they share one deadline, so five slow
  // threads cost one timeout in total, not five.
  for (auto& thread : core.threads) thread->thread.request_stop();
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(core.options.threadJoinTimeoutSeconds));
  for (auto& thread : core.threads) {
    bool finished;
    {
      std::unique_lock lock(thread->state->mutex);
      // Tests the flag even when the deadline has already passed, so a thread that ended in time
      // is still joined.
      finished = thread->state->ended.wait_until(lock, deadline, [&] { return thread->state->finished; });
    }
    if (finished) {
      thread->thread.join();
    } else {
      problems.push_back("thread '" + thread->name + "' did not end within " +
                         std::to_string(core.options.threadJoinTimeoutSeconds) + " s of its stop request; left detached");
      // Without the detach, the jthread's destructor would join and block with no limit. The
      // thread's lambda holds its own reference to State, which therefore outlives the
      // DedicatedThread.
      thread->thread.detach();
    }
  }
  core.threads.clear();
  return problems;
}

void JoinFinishedThreads(Core& core) {
  if (core.threads.empty()) return;
  std::erase_if(core.threads, [](const std::unique_ptr<DedicatedThread>& thread) {
    if (!thread->finished()) return false;
    // The flag is set near the end of the thread function, so this join waits only for its last
    // few steps.
    thread->thread.join();
    return true;
  });
}

}  // namespace detail

bool Threads::Post(std::function<void()> task) {
  if (!task) return false;
  auto& access = detail::Pool();
  // Held through Enqueue, so CloseThreads cannot take the pool between the open check and the
  // push.
  std::lock_guard lock(access.mutex);
  if (!access.open) return false;
  if (!access.pool) access.pool = std::make_unique<detail::WorkerPool>(detail::PoolSize());
  access.pool->Enqueue(std::move(task));
  return true;
}

uint64_t Threads::StartDedicated(std::string name, std::function<void(std::stop_token)> body) {
  auto* core = detail::CurrentCore();
  if (!core || core->tearingDown) {
    Log::Warning("thread '" + name + "' refused: " + (core ? "the world is shutting down" : "there is no world"));
    return 0;
  }
  auto thread = std::make_unique<detail::DedicatedThread>();
  // Incremented before use, so ids start at 1 and 0 stays free to mean refused.
  thread->id = ++detail::g_lastThreadId;
  thread->name = name;
  thread->state = std::make_shared<detail::DedicatedThread::State>();
  // The lambda owns copies of the state and name and the moved body, so it needs nothing from the
  // DedicatedThread object, which may go away first.
  thread->thread = std::jthread([state = thread->state, body = std::move(body), name](std::stop_token stop) {
    try {
      body(stop);
    } catch (const std::exception& e) {
      Log::Error("thread '" + name + "' threw: " + e.what());
    } catch (...) {
      Log::Error("thread '" + name + "' threw: unknown exception");
    }
    {
      // Changed under the mutex that CloseThreads waits with, so the notification cannot fall
      // between its test and its sleep.
      std::lock_guard lock(state->mutex);
      state->finished = true;
    }
    state->ended.notify_all();
  });
  const uint64_t id = thread->id;
  core->threads.push_back(std::move(thread));
  return id;
}

void Threads::RequestStop(uint64_t id) {
  auto* core = detail::CurrentCore();
  if (!core) return;
  for (auto& thread : core->threads)
    if (thread->id == id) thread->thread.request_stop();
}

bool Threads::Running(uint64_t id) {
  auto* core = detail::CurrentCore();
  if (!core) return false;
  for (auto& thread : core->threads)
    if (thread->id == id) return !thread->finished();
  // An id that was never issued and one already joined both read as not running.
  return false;
}

int Threads::dedicatedCount() {
  auto* core = detail::CurrentCore();
  // Includes threads that have finished but have not yet been removed by JoinFinishedThreads.
  return core ? static_cast<int>(core->threads.size()) : 0;
}

}  // namespace Engine
