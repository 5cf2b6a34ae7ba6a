#include "engine/ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// The one place stb_image is compiled: only the two formats the game downloads, from memory only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A second bound inside the library, in case a format's header and body disagree on the size.
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Engine::ImageDecoder {
namespace {

Result Failed(std::string why) { return {nullptr, std::move(why)}; }

// stb_image 2.27 decodes a scan with a Huffman table the file never defined, reading memory it does
// not own (found by fuzzing). Walk the markers first and refuse such a scan: a DC table is used by a
// first DC pass (start 0, no refinement), an AC table by every scan that codes AC (end above 0).
std::string CheckJpegTables(std::span<const uint8_t> bytes) {
  const size_t n = bytes.size();
  if (n < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
  bool defined[2][4] = {};
  size_t pos = 2;
  while (pos + 1 < n) {
    // Bytes between markers are skipped, as the decoder skips them, so both see the same markers.
    if (bytes[pos] != 0xFF) {
      ++pos;
      continue;
    }
    const uint8_t marker = bytes[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == 0xD9) return {};
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (pos + 2 > n) return {};
    const size_t length = (static_cast<size_t>(bytes[pos]) << 8) | bytes[pos + 1];
    if (length < 2 || pos + length > n) return {};  // cut short: the decoder says so
    const std::span<const uint8_t> segment = bytes.subspan(pos + 2, length - 2);
    pos += length;
    if (marker == 0xC4) {
      for (size_t at = 0; at < segment.size();) {
        const uint8_t tableClass = segment[at] >> 4, id = segment[at] & 15;
        if (tableClass > 1 || id > 3 || at + 17 > segment.size()) return "bad JPEG Huffman table";
        size_t symbols = 0;
        for (size_t i = 1; i <= 16; ++i) symbols += segment[at + i];
        at += 17 + symbols;
        if (at > segment.size()) return "bad JPEG Huffman table";
        defined[tableClass][id] = true;
      }
    } else if (marker == 0xDA) {
      if (segment.empty()) return "bad JPEG scan";
      const size_t components = segment[0];
      if (segment.size() < 1 + 2 * components + 3) return "bad JPEG scan";
      const uint8_t start = segment[1 + 2 * components], end = segment[2 + 2 * components];
      const uint8_t refinement = segment[3 + 2 * components] >> 4;
      for (size_t c = 0; c < components; ++c) {
        const uint8_t tables = segment[2 + 2 * c];
        const uint8_t dc = tables >> 4, ac = tables & 15;
        if (dc > 3 || ac > 3) return "bad JPEG scan";
        if (start == 0 && refinement == 0 && !defined[0][dc]) return "JPEG scan uses an undefined Huffman table";
        if (end > 0 && !defined[1][ac]) return "JPEG scan uses an undefined Huffman table";
      }
      // The coded data runs to the next marker that is not a stuffed zero or a restart.
      while (pos + 1 < n && !(bytes[pos] == 0xFF && bytes[pos + 1] != 0x00 &&
                              !(bytes[pos + 1] >= 0xD0 && bytes[pos + 1] <= 0xD7)))
        ++pos;
    }
  }
  return {};
}

// stb_image reserves the length a PNG chunk announces before it reads the chunk, so ten bytes could
// claim 2 GiB (found by fuzzing). Every chunk must fit in the bytes that are there.
std::string CheckPngChunks(std::span<const uint8_t> bytes) {
  static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return {};
  for (size_t pos = 8; pos + 8 <= bytes.size();) {
    const uint64_t length = (static_cast<uint64_t>(bytes[pos]) << 24) | (static_cast<uint64_t>(bytes[pos + 1]) << 16) |
                            (static_cast<uint64_t>(bytes[pos + 2]) << 8) | bytes[pos + 3];
    if (length + 12 > bytes.size() - pos) return "a PNG chunk runs past the end of the data";
    if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(pos + 4), bytes.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                   "IEND"))
      return {};
    pos += static_cast<size_t>(length) + 12;
  }
  return {};
}

std::string Reason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown";
}

}  // namespace

Result Decode(std::span<const uint8_t> bytes, int maxSide) {
  if (bytes.empty()) return Failed("not an image: no bytes");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return Failed("not an image: too many bytes");
  const int length = static_cast<int>(bytes.size());

  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    return Failed("not a PNG or JPEG image: " + Reason());
  if (width <= 0 || height <= 0) return Failed("image has no pixels");
  if (width > maxSide || height > maxSide)
    return Failed("image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                  std::to_string(maxSide) + " x " + std::to_string(maxSide));

  for (std::string problem : {CheckPngChunks(bytes), CheckJpegTables(bytes)})
    if (!problem.empty()) return Failed("image does not decode: " + problem);

  int decodedWidth = 0, decodedHeight = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &decodedWidth, &decodedHeight, &channels, 4);
  if (!pixels) return Failed("image does not decode: " + Reason());
  if (decodedWidth != width || decodedHeight != height) {
    stbi_image_free(pixels);
    return Failed("image size changed while decoding");
  }

  // stb gives the top row first; textures keep the bottom row first.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> rgba(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(height - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
  stbi_image_free(pixels);

  auto texture = std::make_shared<Texture2D>(width, height);
  texture->SetPixels(std::move(rgba));
  return {std::move(texture), {}};
}

}  // namespace Engine::ImageDecoder
