/*
 * Builds the matrices, shader programs and textures that the window's passes draw with, and
 * batches their flat triangles. Create must succeed, with a GL context current, before anything is
 * drawn. After Begin, vertices collect in CPU memory; a change of texture, clip or matrix flushes
 * the pending ones first, so they are drawn under the state they were added with. Blend, depth and
 * viewport state are not tracked here, so a caller must flush before changing those.
 */
#include "engine/window/Gl.h"

#include <cmath>
#include <cstddef>

namespace Engine::Window {

// The right operand acts on a point first: Perspective * View takes a world point to camera space,
// then to clip space.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
      out.at(row, column) = sum;
    }
  }
  return out;
}

Vector3 Mat4::TransformPoint(Vector3 p) const {
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // The perspective divide. A w within 1e-12 of zero is not divided by. TRS and View keep the
  // bottom row 0 0 0 1, so for them w is 1 and nothing changes.
  const float inv = std::fabs(w) > 1e-12f ? 1 / w : 1;
  return {(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3)) * inv,
          (at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3)) * inv,
          (at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)) * inv};
}

Mat4 Mat4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Mat4 out;
  const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
  const float scales[3] = {scale.x, scale.y, scale.z};
  for (int column = 0; column < 3; ++column) {
    // Each column is where a unit axis lands, rotated and then stretched. Without rotation, scale
    // (2, 1, 1) makes column 0 (2, 0, 0).
    out.at(0, column) = axes[column].x * scales[column];
    out.at(1, column) = axes[column].y * scales[column];
    out.at(2, column) = axes[column].z * scales[column];
  }
  out.at(0, 3) = position.x;
  out.at(1, 3) = position.y;
  out.at(2, 3) = position.z;
  return out;
}

Mat4 Mat4::View(Vector3 position, Quaternion rotation) {
  // The inverse of a rotation and translation: the transposed axes, then the moved origin.
  const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
  Mat4 out;
  for (int row = 0; row < 3; ++row) {
    out.at(row, 0) = axes[row].x;
    out.at(row, 1) = axes[row].y;
    out.at(row, 2) = axes[row].z;
    // An unrotated camera at z = -10 gets 10 in the z row, so the world origin lies 10 in front of
    // it.
    out.at(row, 3) = -Vector3::Dot(axes[row], position);
  }
  return out;
}

Mat4 Mat4::Perspective(float verticalFov, float aspect, float nearPlane, float farPlane) {
  // One factor turns degrees into radians and halves the angle: 90 degrees gives tan 45, so f is
  // 1.
  const float f = 1.0f / std::tan(verticalFov * 3.14159265358979f / 360.0f);
  Mat4 out;
  // A new Mat4 is the identity. Its 1 at (3, 3) has to go, or w would be the distance plus one.
  out.m.fill(0);
  out.at(0, 0) = f / (aspect > 0 ? aspect : 1);
  out.at(1, 1) = f;
  // z forward: near maps to -1, far to 1, and w is the distance in front of the camera.
  out.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  // With near 1 and far 3 the z row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  // The two planes must differ, or this divides by zero.
  out.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  out.at(3, 2) = 1;
  return out;
}

Mat4 Mat4::Ortho(float width, float height) {
  Mat4 out;
  // x = 0 lands on -1 and x = width on 2 - 1 = 1. Neither size may be zero.
  out.at(0, 0) = 2 / width;
  out.at(1, 1) = 2 / height;
  out.at(2, 2) = -1.0f / 1000;  // UI depth only orders nothing: the depth test is off
  out.at(0, 3) = -1;
  out.at(1, 3) = -1;
  return out;
}

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    // A longer log is cut to 1023 characters and a terminator. The error string is written only on
    // failure.
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

const char* FLAT_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = uv;
  v_color = color;
  gl_Position = mvp * vec4(position, 1.0);
}
)";

const char* FLAT_FRAGMENT = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D tex;
out vec4 fragment;
void main() { fragment = texture(tex, v_uv) * v_color; }
)";

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return 0;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool FlatBatch::Create(std::string& error) {
  program_ = LinkProgram(FLAT_VERTEX, FLAT_FRAGMENT, error);
  if (!program_) return false;
  mvpLocation_ = glGetUniformLocation(program_, "mvp");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the attribute layout and the buffer it reads from, so Flush need not
  // set up attributes again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, r)));
  glBindVertexArray(0);
  return true;
}

void FlatBatch::Destroy() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  // Zeroed names make a second call do nothing.
  vbo_ = vao_ = program_ = 0;
}

void FlatBatch::Begin(const Mat4& mvp, GLuint white) {
  // Pending vertices belong to the previous matrix, so they go out before the uniform is replaced.
  // The clip, unlike the texture, carries over from one Begin to the next.
  Flush();
  glUseProgram(program_);
  glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m.data());
  glUniform1i(glGetUniformLocation(program_, "tex"), 0);
  texture_ = white;
}

void FlatBatch::SetTexture(GLuint texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void FlatBatch::SetClip(const std::array<int, 4>* clip) {
  const bool clipped = clip != nullptr;
  // While clipping is off, clip_ still holds the last box, so boxes are compared only when
  // clipping is on before and after. The box is copied below, so the caller's may go away after
  // the call.
  if (clipped == clipped_ && (!clipped || *clip == clip_)) return;
  Flush();
  clipped_ = clipped;
  if (clip) clip_ = *clip;
}

void FlatBatch::Quad(const std::array<Vector3, 4>& c, Color color, float u0, float v0, float u1, float v1) {
  auto vertex = [&](int corner, float u, float v) {
    return FlatVertex{c[corner].x, c[corner].y, c[corner].z, u, v, color.r, color.g, color.b, color.a};
  };
  // Corners run lower left, upper left, upper right, lower right; both triangles share the
  // diagonal from the first to the third.
  const FlatVertex ll = vertex(0, u0, v0), ul = vertex(1, u0, v1), ur = vertex(2, u1, v1), lr = vertex(3, u1, v0);
  Triangle(ll, ul, ur);
  Triangle(ll, ur, lr);
}

void FlatBatch::Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

// Draws what is pending with the current texture and clip, then empties the list. An empty list
// issues no draw and is not counted.
void FlatBatch::Flush() {
  if (vertices_.empty()) return;
  glUseProgram(program_);
  if (clipped_) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip_[0], clip_[1], clip_[2], clip_[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(FlatVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // Left on, the scissor would also cut a later glClear to this clip.
  glDisable(GL_SCISSOR_TEST);
  vertices_.clear();
  ++draws_;
}

GLuint UploadTexture(int width, int height, const void* rgba, GLuint reuse) {
  GLuint texture = reuse;
  if (!texture) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 is filled, while GL's default minifying filter expects mipmaps; without this line
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace Engine::Window
