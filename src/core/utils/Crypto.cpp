#include "core/utils/Crypto.h"

#include "core/utils/Codec.h"

namespace ZQCore::Utils {

std::string Crypto::GetHMAC(std::string_view key, std::string_view data) {
  const std::string asciiKey = Codec::ToAscii(key);
  const std::string asciiData = Codec::ToAscii(data);
  return Codec::Base64Encode(Codec::HmacSha256(Codec::AsBytes(asciiKey), Codec::AsBytes(asciiData)));
}

}  // namespace ZQCore::Utils
