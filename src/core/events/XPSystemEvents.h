/*
 * Links experience changes to the displays through independent static events: sending an
 * experience value does not raise LevelUp, so the sender decides whether and when a level-up
 * follows.
 */
#pragma once
// The experience hub between the experience manager, the experience bar and the reward screens.
#include <cstdint>

#include "core/events/HubEvent.h"

namespace Core::Events {

class XPSystemEvents {
 public:
  using LevelUpEventDelegate = Engine::Callback<>;

  XPSystemEvents() = delete;

  // The ZQCore qualifier is needed, since this hub lives in Core::Events.
  static inline constinit ZQCore::Events::HubEvent<int32_t> XPUpdated;
  static inline constinit ZQCore::Events::HubEvent<> LevelUp;
  static inline constinit ZQCore::Events::HubEvent<bool> DoubleXPLevelUp;
  static inline constinit ZQCore::Events::HubEvent<bool> XPBarFinishedFilling;

  static void SendXPEarnedEvent(int32_t xp) { XPUpdated.Send(xp); }
  static void SendLevelUpEvent() { LevelUp.Send(); }
  static void SendDoubleXPLevelUp(bool flash) { DoubleXPLevelUp.Send(flash); }
  static void SendXPBarFinishedFilling(bool goingToRewardScreen) { XPBarFinishedFilling.Send(goingToRewardScreen); }
};

}  // namespace Core::Events
