#pragma once
// Resumable timed routines as C++20 coroutines, hosted on a component (Component::StartRoutine).
//
// A Routine is lazy: StartRoutine registers it and runs it to its first wait, in place. Only the
// scheduler resumes frames, from one place and never recursively, so a chain of nested routines that
// finish at once costs no stack. Waits (only these are accepted by `co_await`):
//   co_await NextFrame();              after the update hooks of the next frame
//   co_await EndOfFrame();             after late update (this frame when awaited before it)
//   co_await NextPhysicsStep();        after the next physics step
//   co_await WaitSeconds(s);           scaled time; s <= 0 means the next frame
//   co_await WaitSecondsRealtime(s);   real time
//   co_await WaitUntil(pred); co_await WaitWhile(pred);   polled once per frame
//   co_await WaitWhileSet(flag);       polled once per frame; a worker thread clears the shared flag
//   co_await handle;                   another routine ends (finished, stopped, host gone, failed)
//   co_await Nested(args);             runs a nested routine on the same host and waits for it;
//                                      its exception is rethrown here
//   co_await operation;                an AsyncOperation is done
// g++ 12: take routine parameters by value; write no capturing lambda, braced temporary, &&, || or
// ?: in a statement holding co_await (name it in a variable first). scripts/check-routines.sh checks.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/AsyncOperation.h"

namespace Engine {

namespace detail {
class Scheduler;
class RoutineAwait;
bool RoutineRunning(uint64_t id);
}  // namespace detail

// Identity of a started routine. Ids never restart, so a stale handle reads as ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  // Started and not yet ended. Main thread.
  bool running() const { return detail::RoutineRunning(id); }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Wait {
 public:
  enum class Kind : uint8_t {
    None, NextFrame, EndOfFrame, PhysicsStep, ScaledSeconds, RealSeconds, Until, While, WhileSet, Routine, Nested, Operation
  };
  Kind kind() const { return kind_; }

 private:
  explicit Wait(Kind kind, double seconds = 0) : kind_(kind), seconds_(seconds) {}
  Wait(Kind kind, std::function<bool()> predicate) : kind_(kind), predicate_(std::move(predicate)) {}

  friend class detail::Scheduler;
  friend struct RoutinePromise;
  friend Wait NextFrame();
  friend Wait EndOfFrame();
  friend Wait NextPhysicsStep();
  friend Wait WaitSeconds(double seconds);
  friend Wait WaitSecondsRealtime(double seconds);
  friend Wait WaitWhileSet(const std::shared_ptr<const std::atomic<bool>>& keepWaiting);
  friend Wait WaitWhileSet(const std::shared_ptr<std::atomic<bool>>& keepWaiting);
  template <class F>
  friend Wait WaitUntil(F&& predicate);
  template <class F>
  friend Wait WaitWhile(F&& predicate);

  Kind kind_ = Kind::None;
  double seconds_ = 0;
  uint64_t target_ = 0;  // awaited routine or operation id
  std::function<bool()> predicate_;
  std::shared_ptr<const std::atomic<bool>> flag_;
};

inline Wait NextFrame() { return Wait(Wait::Kind::NextFrame); }
inline Wait EndOfFrame() { return Wait(Wait::Kind::EndOfFrame); }
inline Wait NextPhysicsStep() { return Wait(Wait::Kind::PhysicsStep); }
inline Wait WaitSeconds(double seconds) { return Wait(Wait::Kind::ScaledSeconds, seconds); }
inline Wait WaitSecondsRealtime(double seconds) { return Wait(Wait::Kind::RealSeconds, seconds); }

// The worker clears the flag when done; the frame never shares more than the flag with the thread,
// so stopping the routine while the thread still runs is safe. Taken by reference so that a named
// flag leaves no converted temporary in the co_await statement.
inline Wait WaitWhileSet(const std::shared_ptr<const std::atomic<bool>>& keepWaiting) {
  Wait wait(Wait::Kind::WhileSet);
  wait.flag_ = keepWaiting;
  return wait;
}
inline Wait WaitWhileSet(const std::shared_ptr<std::atomic<bool>>& keepWaiting) {
  Wait wait(Wait::Kind::WhileSet);
  wait.flag_ = keepWaiting;
  return wait;
}

template <class F>
Wait WaitUntil(F&& predicate) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "WaitUntil: name the predicate first (g++ 12 miscompiles a co_await holding a lambda with "
                "non-trivial captures)");
  return Wait(Wait::Kind::Until, std::function<bool()>(std::forward<F>(predicate)));
}

template <class F>
Wait WaitWhile(F&& predicate) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "WaitWhile: name the predicate first (g++ 12 miscompiles a co_await holding a lambda with "
                "non-trivial captures)");
  return Wait(Wait::Kind::While, std::function<bool()>(std::forward<F>(predicate)));
}

struct RoutinePromise;

class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(frame_); }

 private:
  friend struct RoutinePromise;
  friend class detail::Scheduler;
  explicit Routine(Handle frame) : frame_(frame) {}
  void Reset() {
    if (frame_) std::exchange(frame_, {}).destroy();  // never started: only parameters to destroy
  }
  Handle Release() { return std::exchange(frame_, {}); }

  Handle frame_;
};

namespace detail {

// The awaiter behind every engine wait: trivial, it records nothing (the promise holds the wait and
// the scheduler reads it once the frame has suspended).
class RoutineAwait {
 public:
  RoutineAwait(RoutinePromise* promise, bool ready) : promise_(promise), ready_(ready) {}
  bool await_ready() const noexcept { return ready_; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const;

 private:
  RoutinePromise* promise_;
  bool ready_;
};

}  // namespace detail

struct RoutinePromise {
  // Frames come from one pool, side by side in the order they start, so a pass that resumes many
  // routines reads memory in order instead of hopping across the heap. Any thread.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // The wait's data is moved into the promise, so the temporary left in the co_await statement is
  // hollow.
  detail::RoutineAwait await_transform(Wait&& wait) {
    if (wait.predicate_ || wait.flag_ || pending.predicate_ || pending.flag_) {
      pending = std::move(wait);
    } else {
      // The frequent timed waits own nothing: copying their fields is the whole move.
      pending.kind_ = wait.kind_;
      pending.seconds_ = wait.seconds_;
      pending.target_ = wait.target_;
    }
    return detail::RoutineAwait(this, false);
  }
  detail::RoutineAwait await_transform(const Wait& wait) {
    pending = wait;
    return detail::RoutineAwait(this, false);
  }
  detail::RoutineAwait await_transform(Routine&& nestedRoutine) {
    if (nested) std::exchange(nested, {}).destroy();
    nested = nestedRoutine.Release();
    pending = Wait(Wait::Kind::Nested);
    return detail::RoutineAwait(this, !nested);
  }
  detail::RoutineAwait await_transform(RoutineHandle handle);
  detail::RoutineAwait await_transform(AsyncOperation operation);

  RoutinePromise() = default;
  RoutinePromise(const RoutinePromise&) = delete;
  ~RoutinePromise() {
    if (nested) nested.destroy();
  }

  uint64_t id = 0;
  Wait pending{Wait::Kind::None};
  Routine::Handle nested;
  std::exception_ptr error;
  std::exception_ptr nestedError;
};

inline void detail::RoutineAwait::await_resume() const {
  if (promise_->nestedError) std::rethrow_exception(std::exchange(promise_->nestedError, nullptr));
}

}  // namespace Engine
