#pragma once
// The closed event "hashed_ad_id": the MD5 of a newly known advertising identifier.
#include <string>
#include <utility>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class AdvertisingIDSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "hashed_ad_id";
  static constexpr const char* ADVERTISER_ID_PARAMETER = "game_advertiser_id";

  explicit AdvertisingIDSchema(std::string hashedAdvertisingID) : m_hashedAdvertisingID(std::move(hashedAdvertisingID)) {}

  // 32 upper-case hexadecimal digits.
  const std::string& hashedAdvertisingID() const { return m_hashedAdvertisingID; }

 private:
  std::string m_hashedAdvertisingID;
};

}  // namespace ZQAnalytics::Analytics
