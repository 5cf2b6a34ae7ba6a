#pragma once
// Handle to an engine operation that completes over frames (a scene load). Trivially copyable;
// a routine waits for it with `co_await operation;`. Main thread.
#include <cstdint>

namespace Engine {

class AsyncOperation {
 public:
  AsyncOperation() = default;
  explicit AsyncOperation(uint64_t id) : id_(id) {}

  // 0 until loaded, 0.9 while activation is held back, 1 when done. An unknown or empty operation
  // (also one from an earlier world) reads as done.
  float progress() const;
  bool isDone() const;
  bool allowSceneActivation() const;
  void SetAllowSceneActivation(bool allow);

  uint64_t id() const { return id_; }
  friend bool operator==(AsyncOperation, AsyncOperation) = default;

 private:
  uint64_t id_ = 0;
};

}  // namespace Engine
