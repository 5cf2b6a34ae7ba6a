#pragma once
// A wait in real time on the core routine runner, unaffected by the time scale, owned by a mediation
// loader: its reload after failed loads and its wait for a late reward. At most one wait runs: a new
// one ends the running one, and the owner's destruction ends it too.
#include <functional>
#include <memory>

#include "engine/Routine.h"

namespace ZQAds::Ads {

class ISRealTimeTimer {
 public:
  ISRealTimeTimer() = default;
  ISRealTimeTimer(const ISRealTimeTimer&) = delete;
  ISRealTimeTimer& operator=(const ISRealTimeTimer&) = delete;
  ~ISRealTimeTimer() { Cancel(); }

  // The reload delay after the n-th consecutive failed load: 2^min(6, n) seconds.
  static double RetryDelaySeconds(int failures);

  // Calls `action` once `seconds` of real time have passed.
  void Start(double seconds, std::function<void()> action);
  void Cancel();
  bool running() const { return m_state && static_cast<bool>(m_state->handle); }

 private:
  struct State {
    Engine::RoutineHandle handle;
    std::function<void()> action;
  };

  static Engine::Routine WaitThenRun(double seconds, std::weak_ptr<State> state);

  std::shared_ptr<State> m_state;
};

}  // namespace ZQAds::Ads
