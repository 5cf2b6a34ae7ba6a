#pragma once
// The closed event "hashed_ad_id": the MD5 of a newly known advertising identifier.
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class AdvertisingIDSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "hashed_ad_id";

  // 32 upper-case hexadecimal digits.
  explicit AdvertisingIDSchema(const std::string& hashedAdvertisingID) {
    m_eventName = EVENT_NAME;
    SetDictValue<AnalyticParameterTypes::GameAdvertiserID>(hashedAdvertisingID);
  }
};

}  // namespace ZQAnalytics::Analytics
