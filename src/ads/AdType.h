#pragma once
// The advertising subsystem's ad type; cross-promotion ad types map onto it.
#include <cstdint>

namespace ZQAds {

enum class AdType : std::int32_t { UNKNOWN = 0, INTERSTITIAL = 1, REWARD = 2, BANNER = 3 };

}  // namespace ZQAds
