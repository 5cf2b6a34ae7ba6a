#pragma once
// The back-end client's save bucket: the player's segment identifiers.
#include <array>

#include "core/savedata/BucketBase.h"

namespace ZQServer::Buckets {

class ServerBucket final : public ZQCore::SaveData::FixedKeysBucket<ServerBucket> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_SERVER";
  // The segment identifiers joined by ",".
  static constexpr const char* GAME_SEGMENT_ID = "game_segment_id";
  static constexpr std::array KEYS{GAME_SEGMENT_ID};
};

}  // namespace ZQServer::Buckets
