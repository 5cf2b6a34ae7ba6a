#pragma once
// The advertising hub: a full-screen ad about to show, finished (with its location) or failed to
// show. Input and audio listen to these to block and restore themselves around an ad.
#include <string>

#include "core/events/HubEvent.h"

namespace ZQAds::Ads {

class AdEvents {
 public:
  AdEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<> AdStartedShow;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> AdShown;
  static inline constinit ZQCore::Events::HubEvent<> AdFailedShow;

  static void SendAdStartedShowEvent() { AdStartedShow.Send(); }
  static void SendAdShownEvent(const std::string& location) { AdShown.Send(location); }
  static void SendAdFailedShowEvent() { AdFailedShow.Send(); }
};

}  // namespace ZQAds::Ads
