#include "core/utils/WaitForThreadedTask.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Threads.h"

namespace ZQCore::Utils {
namespace {

struct ClearOnExit {
  std::shared_ptr<std::atomic<bool>> flag;
  ~ClearOnExit() { flag->store(false, std::memory_order_release); }
};

}  // namespace

WaitForThreadedTask::WaitForThreadedTask(std::function<void()> task, ThreadPriority /*priority*/)
    : m_isRunning(std::make_shared<std::atomic<bool>>(true)) {
  if (!task) {
    m_isRunning->store(false);
    return;
  }
  const uint64_t thread = Engine::Threads::StartDedicated(
      "WaitForThreadedTask", [flag = m_isRunning, task = std::move(task)](std::stop_token) {
        ClearOnExit clear{flag};  // also when the task throws: the routine must not wait forever
        try {
          task();
        } catch (const std::exception& e) {
          Engine::Log::Error(std::string("WaitForThreadedTask: the task threw: ") + e.what());
        } catch (...) {
          Engine::Log::Error("WaitForThreadedTask: the task threw an unknown exception");
        }
      });
  if (thread == 0) {
    Engine::Log::Error("WaitForThreadedTask: no thread for the task; it did not run");
    m_isRunning->store(false);
  }
}

}  // namespace ZQCore::Utils
