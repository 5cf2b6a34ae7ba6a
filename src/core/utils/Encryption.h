#pragma once
#include <string>
#include <string_view>

namespace ZQCore::Utils {

class Encryption {
 public:
  // MD5 of the text's ASCII form (Codec::ToAscii: "?" per UTF-16 unit above 127) as 32 upper-case
  // hexadecimal digits. Peers compute the same digests, so the "?" rule is part of the contract.
  static std::string CalculateMD5Hash(std::string_view input);
};

}  // namespace ZQCore::Utils
