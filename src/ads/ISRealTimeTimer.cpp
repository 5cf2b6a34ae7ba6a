/*
 * Runs a delayed action as a routine that holds only a weak reference to the timer's state, so
 * dropping that state is enough to keep a waiting action from running.
 */
#include "ads/ISRealTimeTimer.h"

#include <algorithm>
#include <utility>

#include "core/utils/CoroutineHelper.h"

namespace ZQAds::Ads {

// One failure waits 2 seconds, three wait 8, and six or more wait 64.
double ISRealTimeTimer::RetryDelaySeconds(int failures) {
  return static_cast<double>(int64_t{1} << std::clamp(failures, 0, 6));
}

void ISRealTimeTimer::Start(double seconds, std::function<void()> action) {
  Cancel();
  auto* host = ZQCore::Utils::CoroutineHelper::Instance();
  // Without a runner the action is dropped and running() stays false.
  if (!host) return;
  m_state = std::make_shared<State>();
  m_state->action = std::move(action);
  m_state->handle = host->Run(WaitThenRun(seconds, m_state));
}

void ISRealTimeTimer::Cancel() {
  if (!m_state) return;
  if (m_state->handle && ZQCore::Utils::CoroutineHelper::Exist()) {
    ZQCore::Utils::CoroutineHelper::Instance()->Stop(m_state->handle);
  }
  m_state.reset();
}

Engine::Routine ISRealTimeTimer::WaitThenRun(double seconds, std::weak_ptr<State> state) {
  co_await Engine::WaitSecondsRealtime(seconds);
  // Holding the state here keeps it valid even if the action destroys the timer.
  std::shared_ptr<State> alive = state.lock();
  if (!alive) co_return;
  // Over before the action runs, so a Cancel or Start from the action leaves this frame alone.
  alive->handle = {};
  std::function<void()> action = std::move(alive->action);
  if (action) action();
}

}  // namespace ZQAds::Ads
