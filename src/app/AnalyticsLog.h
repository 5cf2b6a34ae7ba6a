#pragma once
// `swervix --analytics-log`: a sink that prints each analytics event on one line, its name and its
// own parameters as compact JSON (the envelope and the send-time stamps left out).
#include <iosfwd>

#include "analytics/BaseProvider.h"

namespace Swervix::App {

class AnalyticsLogProvider final : public ZQAnalytics::Analytics::BaseProvider {
 public:
  explicit AnalyticsLogProvider(std::ostream& out) : m_out(out) {}

 protected:
  void LogEventInternal(ZQAnalytics::Analytics::BaseSchema& schema) override;

 private:
  std::ostream& m_out;
};

// Where the analytics manager's creator points a printing sink; none (the default) for no sink.
// Set for one run of the game, reset with the world's statics.
void SetAnalyticsLog(std::ostream* out);
std::ostream* AnalyticsLog();

}  // namespace Swervix::App
