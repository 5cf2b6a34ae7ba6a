#pragma once
// PNG and JPEG bytes into a Texture2D. The bytes usually come from the network or a cache file, so
// the size is read from the header and checked before any pixel is allocated. Any thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Texture.h"

namespace Engine::ImageDecoder {

// Wider or taller images are refused; textures of this size are what every device can show.
inline constexpr int DEFAULT_MAX_SIDE = 4096;

struct Result {
  std::shared_ptr<Texture2D> texture;  // set exactly when the bytes decoded
  std::string error;                   // one line, set exactly when they did not
};

// RGBA8 pixels, rows from the bottom as Texture2D keeps them; grey and RGB images get opaque alpha.
Result Decode(std::span<const uint8_t> bytes, int maxSide = DEFAULT_MAX_SIDE);
inline Result Decode(std::string_view bytes, int maxSide = DEFAULT_MAX_SIDE) {
  return Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), maxSide);
}

}  // namespace Engine::ImageDecoder
