#pragma once
// The consent hub: whether the player may be tracked, once at once and once 2 s later.
#include "core/events/HubEvent.h"

namespace ZQGDPR {

class GDPREvents {
 public:
  GDPREvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<bool> GDPRCanTrackEvent;
  static inline constinit ZQCore::Events::HubEvent<bool> DelayedGDPRCanTrackEvent;

  static void SendGDPRCanTrackEvent(bool canTrack) { GDPRCanTrackEvent.Send(canTrack); }
  static void SendDelayedGDPRCanTrackEvent(bool canTrack) { DelayedGDPRCanTrackEvent.Send(canTrack); }
};

}  // namespace ZQGDPR
