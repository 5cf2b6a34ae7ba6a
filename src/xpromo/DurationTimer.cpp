/*
 * Takes each frame's unscaled time off a running countdown and, on the frame that reaches zero,
 * stops it and raises the ended event.
 */
#include "xpromo/DurationTimer.h"

#include "engine/Time.h"
#include "xpromo/XPromoDisplayDriverEvents.h"

namespace ZQXPromo::UI {

void DurationTimer::StartTimer() {
  m_startTime = true;
  m_timeRemaining = m_fullTime;
}

void DurationTimer::Update() {
  if (!m_startTime || m_timeRemaining <= 0) return;
  m_timeRemaining -= Engine::Time::unscaledDeltaTime();
  if (m_timeRemaining > 0) return;
  m_timeRemaining = 0;
  // Cleared before the event, so a StartTimer call made by a handler holds.
  m_startTime = false;
  Events::XPromoDisplayDriverEvents::SendOnDurationTimerEndedEvent();
}

}  // namespace ZQXPromo::UI
