#pragma once
// The advertising layer's hub: an ad about to show, shown, or failed to show. Senders call the
// listeners only when there are any (the hub template's rule).
#include <string>

#include "core/events/HubEvent.h"

namespace ZQAds::Ads {

class AdEvents {
 public:
  AdEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<const std::string&> AdShown;
  static inline constinit ZQCore::Events::HubEvent<> AdStartedShow;
  static inline constinit ZQCore::Events::HubEvent<> AdFailedShow;

  static void SendAdShownEvent(const std::string& location) { AdShown.Send(location); }
  static void SendAdStartedShowEvent() { AdStartedShow.Send(); }
  static void SendAdFailedShowEvent() { AdFailedShow.Send(); }
};

}  // namespace ZQAds::Ads
