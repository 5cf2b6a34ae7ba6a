/*
 * Counts down a second in Update, then closes the popup if airplane mode is off; repeated Close
 * calls are ignored.
 */
#include "core/ui/PopUpForceConnection.h"

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Time.h"

namespace ZQCore {

void PopUpForceConnection::Update() {
  m_timer -= Engine::Time::deltaTime();
  if (m_timer > 0) return;
  if (!Umbrella::Core().IsAirplaneMode()) Close(true);
  m_timer = CHECK_TIME;
}

}  // namespace ZQCore
