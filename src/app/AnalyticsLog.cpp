/*
 * Writes analytics events as text lines to a stream and keeps the process-wide pointer to the
 * stream set for that, which this code does not own.
 */
#include "app/AnalyticsLog.h"

#include <ostream>

#include "analytics/BaseSchema.h"
#include "core/utils/JsonSerializer.h"
#include "engine/Statics.h"

namespace Swervix::App {
namespace {

std::ostream* g_analyticsLog = nullptr;

}  // namespace

void AnalyticsLogProvider::LogEventInternal(ZQAnalytics::Analytics::BaseSchema& schema) {
  m_out << "swervix: analytics: " << schema.EventName() << ' '
        << ZQCore::Utils::JsonSerializer::JsonEncode(ZQCore::Json::Value(schema.OwnParameters())) << std::endl;
}

void SetAnalyticsLog(std::ostream* out) {
  // Ties the pointer to the statics reset, which puts it back to null.
  Engine::Statics::RegisterReset(&g_analyticsLog, [] { g_analyticsLog = nullptr; });
  g_analyticsLog = out;
}

std::ostream* AnalyticsLog() { return g_analyticsLog; }

}  // namespace Swervix::App
