#include "core/umbrella/AnalyticsAccess.h"

#include <utility>

namespace ZQCore {

using Detail::ForwardPresent;
using Services::IAnalyticsManager;

void AnalyticsAccess::FlushSession() {
  ForwardPresent(m_analyticsManager, "AnalyticsAccess.FlushSession",
                 [](IAnalyticsManager& manager) { manager.FlushSession(); });
}

void AnalyticsAccess::AddEvent(Closed baseSchema) {
  ForwardPresent(m_analyticsManager, "AnalyticsAccess.AddEvent",
                 [&](IAnalyticsManager& manager) { manager.AddInstantEvent(std::move(baseSchema)); });
}

void AnalyticsAccess::AddEvent(Open openSchema) {
  ForwardPresent(m_analyticsManager, "AnalyticsAccess.AddEvent",
                 [&](IAnalyticsManager& manager) { manager.AddOpenEvent(std::move(openSchema)); });
}

void AnalyticsAccess::AddDebugEvent(Open openSchema) {
  ForwardPresent(m_analyticsManager, "AnalyticsAccess.AddDebugEvent",
                 [&](IAnalyticsManager& manager) { manager.AddOpenDebugEvent(std::move(openSchema)); });
}

int AnalyticsAccess::AddEventWithKey(Open baseSchema) {
  return ForwardPresent(
      m_analyticsManager, "AnalyticsAccess.AddEventWithKey",
      [&](IAnalyticsManager& manager) { return manager.AddOpenEventWithKey(std::move(baseSchema)); });
}

int AnalyticsAccess::AddDebugEventWithKey(Open baseSchema) {
  return ForwardPresent(
      m_analyticsManager, "AnalyticsAccess.AddDebugEventWithKey",
      [&](IAnalyticsManager& manager) { return manager.AddOpenDebugEventWithKey(std::move(baseSchema)); });
}

}  // namespace ZQCore
