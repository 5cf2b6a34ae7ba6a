#pragma once
// An older revenue event that nothing raises or listens to; the advertising hub's paid event is the
// one in use.
#include "ads/CoreMediatorImpressionData.h"
#include "core/events/HubEvent.h"

namespace ZQAds::Ads {

class AdImpressionEvents {
 public:
  AdImpressionEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<const CoreMediatorImpressionData&> OnAdRevenuePaidEvent;

  static void SendAdRevenuePaidEvent(const CoreMediatorImpressionData& data) { OnAdRevenuePaidEvent.Send(data); }
};

}  // namespace ZQAds::Ads
