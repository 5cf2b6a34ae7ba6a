#include "analytics/FirehoseProvider.h"

#include <string>

#include "analytics/BaseSchema.h"
#include "engine/Log.h"

namespace ZQAnalytics::Analytics {

void FirehoseProvider::LogEventInternal(BaseSchema& schema) { m_eventCache.push_back(schema.GetDataHastable()); }

void FirehoseProvider::FlushSession() {
  if (m_eventCache.empty()) return;
  Engine::Log::Info("FirehoseProvider: no collector upload; " + std::to_string(m_eventCache.size()) +
                    " events dropped");
  m_eventCache.clear();
}

}  // namespace ZQAnalytics::Analytics
