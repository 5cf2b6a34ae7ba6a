/*
 * Stores pixel data and sizes for textures, and the plain descriptions of render textures and
 * sprites. Texture fixes the size at construction, and Texture2D keeps a buffer that matches it,
 * raising its revision on each accepted write.
 */
#include "engine/Texture.h"

#include <algorithm>

#include "engine/Log.h"

namespace Engine {

Texture::Texture(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

// Reads the size back through the base class, where negatives are already 0; a raw negative would
// become a huge size_t.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()) * 4, 0) {}

Color32 Texture2D::GetPixel(int x, int y) const {
  // Must come before the clamps, whose upper bound would be -1 for an empty texture.
  if (pixels_.empty()) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
  pixels_[at] = color.r;
  pixels_[at + 1] = color.g;
  pixels_[at + 2] = color.b;
  pixels_[at + 3] = color.a;
  ++revision_;
}

bool Texture2D::SetPixels(std::vector<uint8_t> rgba) {
  // A wrong size leaves both the pixels and the revision untouched.
  if (rgba.size() != pixels_.size()) {
    Log::Error("Texture2D.SetPixels: " + std::to_string(rgba.size()) + " bytes for a " + std::to_string(width()) + "x" +
               std::to_string(height()) + " texture");
    return false;
  }
  pixels_ = std::move(rgba);
  ++revision_;
  return true;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, Format format)
    : Texture(width, height), depth_(depthBits), format_(format) {}

bool RenderTexture::Create() {
  created_ = width() > 0 && height() > 0;
  return created_;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  return sprite;
}

}  // namespace Engine
