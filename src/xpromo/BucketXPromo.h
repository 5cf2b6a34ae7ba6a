#pragma once
// The cross-promotion campaigns' save bucket. Both prefixes always take a sub-key: the campaign id,
// or the campaign id, "_" and the entry index.
#include <array>

#include "core/savedata/BucketBase.h"

namespace ZQXPromo {

class BucketXPromo final : public ZQCore::SaveData::FixedKeysBucket<BucketXPromo> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_XPROMO";
  static constexpr const char* IMPRESSIONS_COUNT = "impressions_count";
  static constexpr const char* CAMPAIGN_INDEX = "campaign_index_";
  static constexpr const char* CAMPAIGN_INDEX_TIMESTAMP = "campaign_index_timestamp_";
  static constexpr std::array KEYS{IMPRESSIONS_COUNT, CAMPAIGN_INDEX, CAMPAIGN_INDEX_TIMESTAMP};
};

}  // namespace ZQXPromo
