#pragma once
// The can-track decision: sent at once, and again 2 s of scaled time later.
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
