#include "core/utils/Encryption.h"

#include "core/utils/Codec.h"

namespace ZQCore::Utils {

std::string Encryption::CalculateMD5Hash(std::string_view input) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto digest = Codec::Md5(Codec::AsBytes(Codec::ToAscii(input)));
  std::string out;
  out.reserve(digest.size() * 2);
  for (uint8_t byte : digest) {
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
  return out;
}

}  // namespace ZQCore::Utils
