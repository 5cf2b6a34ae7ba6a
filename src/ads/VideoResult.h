#pragma once
// The outcome of a rewarded video handed to the game's callback.
#include <cstdint>

namespace ZQAds::Ads {

enum class VideoResult : int32_t { Failed = 0, FailedNoInternet = 1, Skipped = 2, Finished = 3 };

}  // namespace ZQAds::Ads
