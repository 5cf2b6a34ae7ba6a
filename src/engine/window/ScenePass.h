#pragma once
// The 3D pass: every active mesh renderer of the loaded scenes from the active camera, shaded by the
// first directional light, then trails and 3D text. Shapes are the engine's primitives; a material is
// its main colour, or a vertical gradient (high at the top) when it has "_ColorHigh" and "_ColorLow".
// All meshes share one draw, so a track of many pieces costs what a few do.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/window/Gl.h"
#include "engine/window/TextCache.h"

namespace Engine::Window {

class ScenePass {
 public:
  struct MeshVertex {
    Vector3 position;
    Vector3 normal;
  };

  ScenePass();  // builds the primitive shapes

  // Clears with the camera's background colour (black without a camera) and draws. Returns the
  // camera's view-projection, which world-space canvases share; empty without a camera.
  std::optional<Mat4> Draw(int width, int height, FlatBatch& flat, GLuint white, TextCache& text);
  int draws() const { return draws_; }

 private:
  struct TrailPoint {
    Vector3 position;
    double time = 0;
  };
  void SampleTrails();

  // The primitive shapes in their own space, and half the height each spans along y.
  std::vector<MeshVertex> shapes_[5];
  float heights_[5] = {};
  std::map<uint64_t, std::vector<TrailPoint>> trails_;
  int draws_ = 0;
};

}  // namespace Engine::Window
