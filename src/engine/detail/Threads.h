#pragma once
// The world's side of Engine::Threads.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine::detail {

struct Core;

struct DedicatedThread {
  struct State {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
  };
  uint64_t id = 0;
  std::string name;
  std::shared_ptr<State> state;
  std::jthread thread;

  bool finished() const {
    std::lock_guard lock(state->mutex);
    return state->finished;
  }
};

void OpenThreads();  // the pool accepts work
// Requests stop and joins every thread; drops queued pool work. Returns threads that did not end.
std::vector<std::string> CloseThreads(Core& core);
void JoinFinishedThreads(Core& core);

}  // namespace Engine::detail
