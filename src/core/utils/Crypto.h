#pragma once
#include <string>
#include <string_view>

namespace ZQCore::Utils {

class Crypto {
 public:
  // HMAC-SHA256 keyed with the ASCII form of `key` over the ASCII form of `data` (Codec::ToAscii),
  // as standard Base64: always 44 characters. Back-end signatures depend on this exact form.
  static std::string GetHMAC(std::string_view key, std::string_view data);
};

}  // namespace ZQCore::Utils
