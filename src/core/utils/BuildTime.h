#pragma once
#include <cstdint>

namespace ZQCore::Utils {

class BuildTime {
 public:
  // Epoch milliseconds: 2023-11-29 02:34:59.631 UTC.
  static constexpr int64_t BUILD_TIME = 1701225299631;
};

}  // namespace ZQCore::Utils
