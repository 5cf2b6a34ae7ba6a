#pragma once
// The collector sink. It keeps the tables it takes until the session is flushed; there is no upload
// yet, so a flush drops them and says how many.
#include <vector>

#include "analytics/BaseProvider.h"
#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

class FirehoseProvider : public BaseProvider {
 public:
  void FlushSession() override;
  void AppSuspendHasBegun(bool suspend) override { m_suspendHasBegun = suspend; }

  const std::vector<ZQCore::Json::Table>& EventCache() const { return m_eventCache; }
  bool SuspendHasBegun() const { return m_suspendHasBegun; }

 protected:
  void LogEventInternal(BaseSchema& schema) override;

 private:
  std::vector<ZQCore::Json::Table> m_eventCache;
  bool m_suspendHasBegun = false;
};

}  // namespace ZQAnalytics::Analytics
