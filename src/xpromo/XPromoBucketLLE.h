/*
 * Names a save bucket and its entry keys, which are passed on as one array; a new key constant has
 * to be added to KEYS as well to be part of that list.
 */
#pragma once
// The low-latency counters' save bucket.
#include <array>

#include "core/savedata/BucketBase.h"

namespace ZQXPromo {

class XPromoBucketLLE final : public ZQCore::SaveData::FixedKeysBucket<XPromoBucketLLE> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_XPROMO_LLE";
  static constexpr const char* IMPRESSIONS_COUNTER = "impressions_counter";
  static constexpr const char* PLAYER_CREATIVES_COUNTER = "player_creatives_counter";
  static constexpr const char* LAST_STORED_DAY = "last_stored_day";
  static constexpr std::array KEYS{IMPRESSIONS_COUNTER, PLAYER_CREATIVES_COUNTER, LAST_STORED_DAY};
};

}  // namespace ZQXPromo
