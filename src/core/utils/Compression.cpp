#include "core/utils/Compression.h"

#include "core/utils/Codec.h"

namespace ZQCore::Utils {

std::optional<std::string> Compression::CompressStringGZip(std::string_view text) {
  auto packed = Codec::GZip(Codec::AsBytes(text));
  if (!packed) return std::nullopt;
  return Codec::Base64Encode(*packed);
}

std::optional<std::string> Compression::DecompressStringGZip(std::string_view base64) {
  auto packed = Codec::Base64Decode(base64);
  if (!packed) return std::nullopt;
  auto bytes = Codec::GUnzip(*packed);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

}  // namespace ZQCore::Utils
