#pragma once
// The formats a mediated impression is reported under.
#include <cstdint>

namespace ZQAds::Ads {

enum class AdFormat : std::int32_t { INTERSTITIAL = 0, REWARD = 1, BANNER = 2, MREC = 3, NATIVE = 4 };

}  // namespace ZQAds::Ads
