#pragma once
// The 3D pass: every active mesh renderer of the loaded scenes from the active camera, shaded by the
// first directional light, then trails and 3D text. Shapes are the engine's primitives; a material is
// its main colour, or a vertical gradient (high at the top) when it has "_ColorHigh" and "_ColorLow".
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/Gl.h"
#include "engine/window/TextCache.h"

namespace Engine::Window {

class ScenePass {
 public:
  bool Create(std::string& error);
  void Destroy();

  // Clears with the camera's background colour (black without a camera) and draws. Returns the
  // camera's view-projection, which world-space canvases share; empty without a camera.
  std::optional<Mat4> Draw(int width, int height, FlatBatch& flat, GLuint white, TextCache& text);
  int draws() const { return draws_; }

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    float yMin = -0.5f, yMax = 0.5f;
  };
  struct TrailPoint {
    Vector3 position;
    double time = 0;
  };
  void SampleTrails();

  GLuint program_ = 0;
  GLint mvp_ = -1, normalMatrix_ = -1, yRange_ = -1, color_ = -1, high_ = -1, low_ = -1, gradient_ = -1, lit_ = -1,
        lightDirection_ = -1, lightColor_ = -1;
  Mesh meshes_[5];
  std::map<uint64_t, std::vector<TrailPoint>> trails_;
  int draws_ = 0;
};

}  // namespace Engine::Window
