/*
 * Turns text into textures and keeps them while they are in use. Get looks an entry up or renders,
 * converts and uploads it, and stamps it with the current frame; EndFrame advances the frame and
 * deletes entries whose stamp is too old. Fonts are opened on demand, one per pixel size, and stay
 * open until the cache is destroyed.
 */
#include "engine/window/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"

namespace Engine::Window {
namespace {
// Frames an unused text keeps its texture: a blinking or counting label is not rendered anew.
constexpr int64_t KEEP_UNUSED_FRAMES = 120;
constexpr int MAX_PIXEL_SIZE = 512;
}  // namespace

// The GL context and SDL_ttf must both still be alive here.
TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (fontMissing_) return nullptr;
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!font) {
    // One failure stops further attempts at any size; texts already cached are still served.
    fontMissing_ = true;
    Log::Warning("window: cannot open the font " + fontPath_ + " (" + TTF_GetError() +
                 "): text is drawn as placeholders");
    return nullptr;
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty()) return nullptr;
  // Clamped before the key is made, so sizes 600 and 700 share one entry.
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  wrapWidth = std::max(wrapWidth, 0);
  const auto key = std::make_tuple(text, pixelSize, wrapWidth);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  // Failures are not cached, so the next call tries again.
  if (!rendered) return nullptr;
  // Bytes R, G, B, A in memory whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  // Surface rows may be padded to the pitch; the upload expects them packed.
  std::vector<uint8_t> rows(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* source = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(source, source + static_cast<size_t>(rgba->w) * 4, rows.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
  }
  TextTexture entry;
  entry.width = rgba->w;
  entry.height = rgba->h;
  entry.lastUsed = frame_;
  entry.texture = UploadTexture(rgba->w, rgba->h, rows.data());
  SDL_FreeSurface(rgba);
  // Map nodes do not move, so the pointer holds until EndFrame drops the entry.
  return &entries_.emplace(key, entry).first->second;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Text last used in frame 10 goes when the counter reaches 131.
    if (frame_ - it->second.lastUsed > KEEP_UNUSED_FRAMES) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Engine::Window
