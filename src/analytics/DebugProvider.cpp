/*
 * Stores a copy of each event's table in a bounded queue, then sends listeners a reference to the
 * stored entry.
 */
#include "analytics/DebugProvider.h"

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

void DebugProvider::LogEventInternal(BaseSchema& schema) {
  if (m_eventList.size() == MAX_EVENTS) m_eventList.pop_front();
  m_eventList.push_back(schema.GetDataHastable());
  if (!DebugAnalyticSent.empty()) DebugAnalyticSent.Send(m_eventList.back());
}

}  // namespace ZQAnalytics::Analytics
