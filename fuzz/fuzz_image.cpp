// Decodes arbitrary bytes as an image, under the download bound and a tiny one. Whatever decodes must
// be a whole RGBA texture within the bound; anything else must be refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/ImageDecoder.h"

namespace {

void Check(std::span<const uint8_t> bytes, int maxSide) {
  const Engine::ImageDecoder::Result result = Engine::ImageDecoder::Decode(bytes, maxSide);
  if (!result.texture) {
    if (result.error.empty()) std::abort();
    return;
  }
  const Engine::Texture2D& texture = *result.texture;
  if (!result.error.empty() || texture.width() <= 0 || texture.height() <= 0 || texture.width() > maxSide ||
      texture.height() > maxSide ||
      texture.pixels().size() != static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Check(bytes, Engine::ImageDecoder::DEFAULT_MAX_SIDE);
  Check(bytes, 8);
  return 0;
}
