#pragma once
// The older currency hub: the new balance after every change.
#include <cstdint>

#include "core/events/HubEvent.h"

namespace OldCore::Events {

class CurrencyEvents {
 public:
  CurrencyEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<int32_t> CurrencyUpdated;

  static void SendEventCurrencyUpdate(int32_t newValue) { CurrencyUpdated.Send(newValue); }
};

}  // namespace OldCore::Events
