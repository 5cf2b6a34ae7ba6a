#pragma once
// OpenGL 3.3 core for the window's passes: the entry points (Mesa's libGL exports them all), a
// column-major 4x4 matrix in the engine's left-handed convention (x right, y up, z forward), shader
// programs and the shared vertex layout of flat (unlit, optionally textured) geometry.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"

namespace Engine::Window {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vector3 TransformPoint(Vector3 p) const;

  // Translation, rotation, then scale applied to a point first.
  static Mat4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // World to camera space: x right, y up, z forward.
  static Mat4 View(Vector3 position, Quaternion rotation);
  // Camera space (z forward) to clip space; `verticalFov` in degrees.
  static Mat4 Perspective(float verticalFov, float aspect, float nearPlane, float farPlane);
  // Pixels, y up, to clip space.
  static Mat4 Ortho(float width, float height);
};

// Linked from vertex and fragment sources; 0 (and the log in `error`) when either does not compile.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// A vertex of flat geometry: UI quads, text quads, trail strips.
struct FlatVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// Batches flat triangles that share one texture, clip and matrix into one draw.
class FlatBatch {
 public:
  bool Create(std::string& error);
  void Destroy();

  // Starts a run of draws under a matrix; `white` is the texture untextured quads sample.
  void Begin(const Mat4& mvp, GLuint white);
  void SetTexture(GLuint texture);
  // Pixels (lower-left origin); empty: no clip.
  void SetClip(const std::array<int, 4>* clip);
  // Two triangles from four corners (lower left, upper left, upper right, lower right) and their
  // texture coordinates (u0, v0) at the lower left to (u1, v1) at the upper right.
  void Quad(const std::array<Vector3, 4>& corners, Color color, float u0, float v0, float u1, float v1);
  void Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c);
  void Vertex(const FlatVertex& v) { vertices_.push_back(v); }
  void Flush();
  int draws() const { return draws_; }
  void ResetDrawCount() { draws_ = 0; }

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint mvpLocation_ = -1;
  GLuint texture_ = 0;
  bool clipped_ = false;
  std::array<int, 4> clip_{};
  std::vector<FlatVertex> vertices_;
  int draws_ = 0;
};

// A texture of RGBA8 rows, first row at v = 0; `reuse` (when not 0) is filled again.
GLuint UploadTexture(int width, int height, const void* rgba, GLuint reuse = 0);

}  // namespace Engine::Window
