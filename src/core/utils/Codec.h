#pragma once
// The byte-level primitives behind Compression, Encryption and Crypto, for code that works on raw
// bytes (cache files, request signatures). Safe on any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZQCore::Utils::Codec {

using Bytes = std::vector<uint8_t>;

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// One gzip stream (RFC 1952) at zlib's default level; empty only if zlib itself fails.
std::optional<Bytes> GZip(std::span<const uint8_t> bytes);
// Every gzip member of the input, in order; fails on anything else, on damage and on a cut-off stream.
std::optional<Bytes> GUnzip(std::span<const uint8_t> gzip);

// Standard alphabet with "=" padding and no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
// Strict about the alphabet, the padding and the length; ASCII blanks and line breaks are skipped.
std::optional<Bytes> Base64Decode(std::string_view text);

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);
std::array<uint8_t, 32> HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data);

// UTF-8 text to ASCII as peers encode it: every UTF-16 code unit above 127 becomes one "?", so a
// character beyond the basic plane gives "??"; each malformed UTF-8 sequence gives one "?".
std::string ToAscii(std::string_view utf8);

}  // namespace ZQCore::Utils::Codec
