#include "core/utils/Codec.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

namespace ZQCore::Utils::Codec {
namespace {

constexpr int kGzipWindow = 15 + 16;  // 15-bit window, gzip wrapper
constexpr size_t kChunk = 64 * 1024;

// zlib counts in uInt: hand over at most this much input at a time.
constexpr size_t kMaxFeed = 1u << 30;

void Feed(z_stream& stream, std::span<const uint8_t>& input) {
  if (stream.avail_in != 0 || input.empty()) return;
  const size_t piece = std::min(input.size(), kMaxFeed);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(piece);
  input = input.subspan(piece);
}

}  // namespace

std::optional<Bytes> GZip(std::span<const uint8_t> bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  Bytes out;
  int status = Z_OK;
  while (status == Z_OK) {
    Feed(stream, bytes);
    const size_t used = out.size();
    out.resize(used + kChunk);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(kChunk);
    status = deflate(&stream, bytes.empty() ? Z_FINISH : Z_NO_FLUSH);
    out.resize(used + kChunk - stream.avail_out);
    if (status == Z_BUF_ERROR) status = Z_OK;  // no progress possible this round; more room or input follows
  }
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<Bytes> GUnzip(std::span<const uint8_t> gzip) {
  if (gzip.empty()) return std::nullopt;
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) return std::nullopt;
  Bytes out;
  bool ok = false;
  for (;;) {
    Feed(stream, gzip);
    const size_t used = out.size();
    out.resize(used + kChunk);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(kChunk);
    const int status = inflate(&stream, Z_NO_FLUSH);
    out.resize(used + kChunk - stream.avail_out);
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0 && gzip.empty()) {
        ok = true;
        break;
      }
      // Another member follows (what `cat a.gz b.gz` makes).
      if (inflateReset(&stream) != Z_OK) break;
      continue;
    }
    if (status == Z_OK) continue;
    if (status == Z_BUF_ERROR && stream.avail_out == 0) continue;
    break;  // damaged data, or the input ended inside a member
  }
  inflateEnd(&stream);
  if (!ok) return std::nullopt;
  return out;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // EVP_EncodeBlock takes an int length: encode in whole 3-byte groups, straight into the result.
  constexpr size_t kPiece = 3 * 1024 * 1024;
  while (!bytes.empty()) {
    const size_t piece = std::min(bytes.size(), kPiece);
    const size_t used = out.size();
    out.resize(used + (piece + 2) / 3 * 4 + 1);  // EVP_EncodeBlock adds a terminating NUL
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + used), bytes.data(),
                                        static_cast<int>(piece));
    out.resize(used + static_cast<size_t>(written));
    bytes = bytes.subspan(piece);
  }
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/' || c == '=';
    if (!alphabet) return std::nullopt;
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0 || clean.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  size_t padding = 0;
  while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
  if (padding > 2 || clean.find('=') < clean.size() - padding) return std::nullopt;

  Bytes out(clean.size() / 4 * 3);
  if (clean.empty()) return out;
  const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                      static_cast<int>(clean.size()));
  if (written < 0) return std::nullopt;
  out.resize(static_cast<size_t>(written) - padding);  // EVP_DecodeBlock counts padding as zero bytes
  return out;
}

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 16> digest{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
  return digest;
}

std::array<uint8_t, 32> HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data) {
  std::array<uint8_t, 32> digest{};
  unsigned int size = 0;
  // OpenSSL wants a non-null key pointer even for an empty key.
  static const uint8_t kNoKey = 0;
  HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), data.data(), data.size(),
       digest.data(), &size);
  return digest;
}

std::string ToAscii(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Well-formed sequences per Unicode table 3-7: length and the range allowed for the second byte.
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) {
      out.push_back('?');
      ++i;
      continue;
    }
    // Take the longest valid prefix; a cut-off sequence is one malformed unit, as decoders replace it.
    size_t taken = 1;
    while (taken < length && i + taken < utf8.size()) {
      const auto next = static_cast<uint8_t>(utf8[i + taken]);
      const bool fits = taken == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
      if (!fits) break;
      ++taken;
    }
    out.append(taken == length && length == 4 ? "??" : "?");
    i += taken;
  }
  return out;
}

}  // namespace ZQCore::Utils::Codec
