#pragma once
// The UI pass: every enabled canvas drawn over the 3D pass, by sorting layer and order, each tree
// parents before children and siblings in order: images as coloured or textured quads (filled ones
// cut to their fill amount), raw images, and text, with the viewports of scroll views as scissor
// rectangles. Screen-space canvases are in pixels; world-space ones use the camera's projection.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Texture.h"
#include "engine/window/Gl.h"
#include "engine/window/TextCache.h"

namespace Engine {
class GameObject;
class Canvas;
}  // namespace Engine

namespace Engine::Window {

// The engine's textures as GL textures, uploaded again when their pixels change.
class TextureCache {
 public:
  ~TextureCache();
  // 0 when the texture has no pixels to show.
  GLuint Get(const std::shared_ptr<Texture2D>& texture);
  void EndFrame();

 private:
  struct Entry {
    std::weak_ptr<Texture2D> owner;
    GLuint texture = 0;
    uint64_t revision = 0;
    int64_t lastUsed = 0;
  };
  std::map<const Texture2D*, Entry> entries_;
  int64_t frame_ = 0;
};

class UiPass {
 public:
  void Draw(int width, int height, const std::optional<Mat4>& sceneViewProjection, FlatBatch& flat, GLuint white,
            TextCache& text, TextureCache& textures);
  int draws() const { return draws_; }

 private:
  using Clip = std::optional<std::array<int, 4>>;
  void Walk(GameObject* object, const Canvas* entry, Clip clip, bool screenSpace);
  void DrawGraphic(GameObject* object, bool screenSpace);
  void MissingTexture(const std::string& what);

  FlatBatch* flat_ = nullptr;
  GLuint white_ = 0;
  TextCache* text_ = nullptr;
  TextureCache* textures_ = nullptr;
  std::set<std::string> reportedMissing_;
  int draws_ = 0;
};

}  // namespace Engine::Window
