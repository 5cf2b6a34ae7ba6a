#include "engine/ImageDecoder.h"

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
