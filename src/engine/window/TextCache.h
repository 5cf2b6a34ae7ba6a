#pragma once
// Text drawn with SDL2_ttf into textures, cached by text, size and wrap width so that unchanged text
// costs no rendering: an entry unused for a while is dropped. A font that cannot be opened is logged
// once; its text then has no texture and the passes draw a placeholder.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/window/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine::Window {

struct TextTexture {
  GLuint texture = 0;
  int width = 0;   // pixels
  int height = 0;
  int64_t lastUsed = 0;
};

class TextCache {
 public:
  explicit TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // White text on transparent pixels, rows from the top; `wrapWidth` 0 keeps each line whole.
  // Null when the font is missing or the text is empty.
  const TextTexture* Get(const std::string& text, int pixelSize, int wrapWidth);
  // Drops what was not used for a while.
  void EndFrame();
  bool fontMissing() const { return fontMissing_; }

 private:
  TTF_Font* Font(int pixelSize);

  std::string fontPath_;
  bool fontMissing_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, TextTexture> entries_;
  int64_t frame_ = 0;
};

}  // namespace Engine::Window
