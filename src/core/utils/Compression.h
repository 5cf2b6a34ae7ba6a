#pragma once
// Text packed as Base64 of gzip (the stored form of save buckets) and back. Any thread.
#include <optional>
#include <string>
#include <string_view>

namespace ZQCore::Utils {

class Compression {
 public:
  // The UTF-8 bytes in one gzip stream, as standard Base64 without line breaks. Empty only when the
  // compressor itself fails.
  static std::optional<std::string> CompressStringGZip(std::string_view text);
  // Empty when the text is not Base64 or does not hold a gzip stream. A leading UTF-8 byte-order mark
  // is dropped.
  static std::optional<std::string> DecompressStringGZip(std::string_view base64);
};

}  // namespace ZQCore::Utils
