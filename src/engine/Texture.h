#pragma once
// Pictures the UI shows, shared by std::shared_ptr: a texture of RGBA8 pixels, a render texture a
// video draws into, and a sprite (a rectangle of a texture with a pivot). Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 protected:
  Texture(int width, int height);

 private:
  int width_;
  int height_;
  std::string name_;
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

class Texture2D final : public Texture {
 public:
  // Transparent black; negative sizes read as 0.
  Texture2D(int width, int height);

  // Rows from the bottom, 4 bytes per pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  Color32 GetPixel(int x, int y) const;  // clamped to the edges; transparent black when empty
  void SetPixel(int x, int y, Color32 color);  // outside: ignored
  // Refused (false, logged) unless the data holds exactly width × height × 4 bytes.
  bool SetPixels(std::vector<uint8_t> rgba);
  // Counts changes of the pixels, so a copy elsewhere (the window's) knows when it is stale.
  uint64_t revision() const { return revision_; }

 private:
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

class RenderTexture final : public Texture {
 public:
  enum class Format { ARGB32 };
  RenderTexture(int width, int height, int depthBits = 0, Format format = Format::ARGB32);

  int depth() const { return depth_; }
  Format format() const { return format_; }
  bool Create();  // false for an empty size
  bool IsCreated() const { return created_; }
  void Release() { created_ = false; }

 private:
  int depth_;
  Format format_;
  bool created_ = false;
};

class Sprite {
 public:
  // `rect` in texture pixels; `pivot` normalised in the rectangle.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  Sprite() = default;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_ = 100;
  std::string name_;
};

}  // namespace Engine
