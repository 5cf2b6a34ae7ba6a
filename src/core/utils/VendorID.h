#pragma once
// The install's vendor identifier: made once, kept in save data. Main thread.
#include <string>

namespace ZQCore::Utils {

class VendorID {
 public:
  // Put before the digest when the device has no identifier of its own.
  static constexpr const char* RANDOM_ID_PREFIX = "com.quorvo.swervix:";

  // The stored identifier (an empty one included); otherwise a new one, stored with the next save.
  static std::string get();
};

}  // namespace ZQCore::Utils
