#pragma once
// The hub between mission cards and their handler: a completion animation done, a swap asked for
// (the rewarded video watched) and a mission's reward.
#include "core/events/HubEvent.h"

class MissionEvents {
 public:
  using BasicDelgate = Engine::Callback<>;
  using IntDelegate = Engine::Callback<int>;

  MissionEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<> MissionCompleteAnimationDone;
  static inline constinit ZQCore::Events::HubEvent<> RequestedSwapMission;
  static inline constinit ZQCore::Events::HubEvent<int> MissionRewarded;

  static void SendMissionCompleteAnimationDoneEvent() { MissionCompleteAnimationDone.Send(); }
  static void SendSwapMissionRequestEvent() { RequestedSwapMission.Send(); }
  static void SendMissionRewardedEventEvent(int reward) { MissionRewarded.Send(reward); }
};
