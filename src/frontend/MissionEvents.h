#pragma once
// The missions' hub: a mission's coin reward, which the start screen credits. Never instantiated.
#include "core/events/HubEvent.h"

class MissionEvents {
 public:
  MissionEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<int> MissionRewarded;  // the coins won

  static void SendMissionRewarded(int amount) { MissionRewarded.Send(amount); }
};
