#pragma once
// A development sink: keeps the tables of the latest events and raises DebugAnalyticSent with each.
#include <cstddef>
#include <deque>

#include "analytics/BaseProvider.h"
#include "core/events/HubEvent.h"
#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

class DebugProvider : public BaseProvider {
 public:
  // The list keeps the latest tables only, so that a long session does not grow it without end.
  static constexpr size_t MAX_EVENTS = 256;

  static inline constinit ZQCore::Events::HubEvent<const ZQCore::Json::Table&> DebugAnalyticSent;

  // Oldest first.
  const std::deque<ZQCore::Json::Table>& EventList() const { return m_eventList; }

 protected:
  void LogEventInternal(BaseSchema& schema) override;

 private:
  std::deque<ZQCore::Json::Table> m_eventList;
};

}  // namespace ZQAnalytics::Analytics
