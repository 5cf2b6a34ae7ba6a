#include "engine/window/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Engine::Window {
namespace {

const char* MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 normalMatrix;
uniform vec2 yRange;
out vec3 v_normal;
out float v_height;
void main() {
  v_normal = mat3(normalMatrix) * normal;
  v_height = clamp((position.y - yRange.x) / (yRange.y - yRange.x), 0.0, 1.0);
  gl_Position = mvp * vec4(position, 1.0);
}
)";

const char* MESH_FRAGMENT = R"(#version 330 core
in vec3 v_normal;
in float v_height;
uniform vec4 color;
uniform vec4 high;
uniform vec4 low;
uniform int gradient;
uniform int lit;
uniform vec3 lightDirection;
uniform vec3 lightColor;
out vec4 fragment;
void main() {
  vec4 base = gradient == 1 ? mix(low, high, v_height) : color;
  if (lit == 1) {
    float diffuse = max(dot(normalize(v_normal), -lightDirection), 0.0);
    base.rgb *= min(vec3(0.4) + lightColor * diffuse, vec3(1.0));
  }
  fragment = base;
}
)";

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

void AddQuad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  for (Vector3 p : {a, b, c, a, c, d}) out.push_back({p, normal});
}

std::vector<MeshVertex> BoxVertices() {
  std::vector<MeshVertex> out;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vector3 n, u, v;
      if (axis == 0) n = {side, 0, 0}, u = {0, 1, 0}, v = {0, 0, 1};
      if (axis == 1) n = {0, side, 0}, u = {0, 0, 1}, v = {1, 0, 0};
      if (axis == 2) n = {0, 0, side}, u = {1, 0, 0}, v = {0, 1, 0};
      const Vector3 c = n * h;
      AddQuad(out, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
  }
  return out;
}

// A profile of (radius, height) points with their normals, turned around the y axis.
struct ProfilePoint {
  float radius, y, normalRadius, normalY;
};

std::vector<MeshVertex> Lathe(const std::vector<ProfilePoint>& profile, int segments = 24) {
  std::vector<MeshVertex> out;
  const float step = 2 * 3.14159265358979f / static_cast<float>(segments);
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    const ProfilePoint& p = profile[j];
    const ProfilePoint& q = profile[j + 1];
    for (int k = 0; k < segments; ++k) {
      const float a0 = step * static_cast<float>(k), a1 = step * static_cast<float>(k + 1);
      auto at = [](const ProfilePoint& point, float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        return MeshVertex{{point.radius * c, point.y, point.radius * s}, {point.normalRadius * c, point.normalY, point.normalRadius * s}};
      };
      const MeshVertex v00 = at(p, a0), v01 = at(p, a1), v10 = at(q, a0), v11 = at(q, a1);
      for (const MeshVertex& v : {v00, v10, v11, v00, v11, v01}) out.push_back(v);
    }
  }
  return out;
}

// A half sphere of radius 0.5 around height `centre`, from its equator up (top) or down.
void Hemisphere(std::vector<ProfilePoint>& out, float centre, bool top, int rings = 8) {
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
    const float angle = t * 3.14159265358979f / 2 * (top ? 1.0f : -1.0f);
    out.push_back({0.5f * std::cos(angle), centre + 0.5f * std::sin(angle), std::cos(angle), std::sin(angle)});
  }
}

std::vector<MeshVertex> SphereVertices() {
  std::vector<ProfilePoint> profile;
  Hemisphere(profile, 0, false);
  profile.pop_back();  // the equator once
  Hemisphere(profile, 0, true);
  return Lathe(profile);
}

std::vector<MeshVertex> CapsuleVertices() {
  std::vector<ProfilePoint> profile;
  Hemisphere(profile, -0.5f, false);
  Hemisphere(profile, 0.5f, true);
  return Lathe(profile);
}

std::vector<MeshVertex> CylinderVertices() {
  return Lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}});
}

std::vector<MeshVertex> QuadVertices() {
  std::vector<MeshVertex> out;
  AddQuad(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  return out;
}

Vector3 SafeInverse(Vector3 s) {
  auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1 / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

bool Shown(const Component* component) {
  return component->isActiveAndEnabled() && component->gameObject()->activeInHierarchy();
}

uint64_t Key(const Object* object) {
  const ObjectId id = object->instanceId();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

bool ScenePass::Create(std::string& error) {
  program_ = LinkProgram(MESH_VERTEX, MESH_FRAGMENT, error);
  if (!program_) return false;
  mvp_ = glGetUniformLocation(program_, "mvp");
  normalMatrix_ = glGetUniformLocation(program_, "normalMatrix");
  yRange_ = glGetUniformLocation(program_, "yRange");
  color_ = glGetUniformLocation(program_, "color");
  high_ = glGetUniformLocation(program_, "high");
  low_ = glGetUniformLocation(program_, "low");
  gradient_ = glGetUniformLocation(program_, "gradient");
  lit_ = glGetUniformLocation(program_, "lit");
  lightDirection_ = glGetUniformLocation(program_, "lightDirection");
  lightColor_ = glGetUniformLocation(program_, "lightColor");

  const std::vector<MeshVertex> shapes[5] = {BoxVertices(), CapsuleVertices(), SphereVertices(), CylinderVertices(),
                                             QuadVertices()};
  static_assert(static_cast<int>(PrimitiveShape::Box) == 0 && static_cast<int>(PrimitiveShape::Quad) == 4);
  for (int i = 0; i < 5; ++i) {
    Mesh& mesh = meshes_[i];
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapes[i].size() * sizeof(MeshVertex)), shapes[i].data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    mesh.count = static_cast<GLsizei>(shapes[i].size());
    const bool tall = i == static_cast<int>(PrimitiveShape::Capsule) || i == static_cast<int>(PrimitiveShape::Cylinder);
    mesh.yMin = tall ? -1.0f : -0.5f;
    mesh.yMax = tall ? 1.0f : 0.5f;
  }
  glBindVertexArray(0);
  return true;
}

void ScenePass::Destroy() {
  for (Mesh& mesh : meshes_) {
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    mesh = Mesh{};
  }
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

void ScenePass::SampleTrails() {
  const double now = Time::timeAsDouble();
  std::map<uint64_t, std::vector<TrailPoint>> kept;
  for (TrailRenderer* trail : Object::FindObjectsOfType<TrailRenderer>()) {
    if (!Shown(trail)) continue;
    std::vector<TrailPoint> points;
    if (auto it = trails_.find(Key(trail)); it != trails_.end()) points = std::move(it->second);
    const double life = trail->time();
    std::erase_if(points, [&](const TrailPoint& point) { return now - point.time > life; });
    if (trail->emitting()) {
      const Vector3 position = trail->transform()->position();
      // A car standing still adds nothing but the newest time.
      if (!points.empty() && (points.back().position - position).magnitude() < 1e-4f) {
        points.back().time = now;
      } else {
        points.push_back({position, now});
      }
    }
    if (!points.empty()) kept.emplace(Key(trail), std::move(points));
  }
  trails_ = std::move(kept);
}

std::optional<Mat4> ScenePass::Draw(int width, int height, FlatBatch& flat, GLuint white, TextCache& text) {
  draws_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  Camera* camera = nullptr;
  for (Camera* candidate : Object::FindObjectsOfType<Camera>()) {
    if (Shown(candidate)) {
      camera = candidate;
      break;
    }
  }
  SampleTrails();
  const Color background = camera ? camera->backgroundColor() : Color::black();
  glClearColor(background.r, background.g, background.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return std::nullopt;

  const Transform* view = camera->transform();
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  const Mat4 viewProjection = Mat4::Perspective(camera->fieldOfView(), aspect, camera->nearClipPlane(),
                                                camera->farClipPlane()) *
                              Mat4::View(view->position(), view->rotation());

  Vector3 lightDirection{0, 0, 1};
  Vector3 lightColor;
  bool lit = false;
  for (Light* light : Object::FindObjectsOfType<Light>()) {
    if (!Shown(light) || light->type() != LightType::Directional) continue;
    lightDirection = light->transform()->rotation() * Vector3::forward();
    const Color c = light->color();
    lightColor = Vector3{c.r, c.g, c.b} * light->intensity();
    lit = true;
    break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform3f(lightDirection_, lightDirection.x, lightDirection.y, lightDirection.z);
  glUniform3f(lightColor_, lightColor.x, lightColor.y, lightColor.z);
  for (MeshRenderer* renderer : Object::FindObjectsOfType<MeshRenderer>()) {
    if (!Shown(renderer)) continue;
    const Transform* t = renderer->transform();
    const Mat4 model = Mat4::TRS(t->position(), t->rotation(), t->lossyScale());
    const Mat4 normal = Mat4::TRS({}, t->rotation(), SafeInverse(t->lossyScale()));
    const Mat4 mvp = viewProjection * model;
    const Mesh& mesh = meshes_[static_cast<int>(renderer->shape())];
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    const bool gradient = material && material->HasProperty("_ColorHigh") && material->HasProperty("_ColorLow");
    const Color color = material ? material->color() : Color::white();
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m.data());
    glUniformMatrix4fv(normalMatrix_, 1, GL_FALSE, normal.m.data());
    glUniform2f(yRange_, mesh.yMin, mesh.yMax);
    glUniform4f(color_, color.r, color.g, color.b, color.a);
    if (gradient) {
      const Color high = material->GetColor("_ColorHigh"), low = material->GetColor("_ColorLow");
      glUniform4f(high_, high.r, high.g, high.b, high.a);
      glUniform4f(low_, low.r, low.g, low.b, low.a);
    }
    glUniform1i(gradient_, gradient ? 1 : 0);
    // A backdrop gradient is its own light.
    glUniform1i(lit_, lit && !gradient ? 1 : 0);
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    ++draws_;
  }
  glBindVertexArray(0);

  // Trails and text blend over the solid geometry without hiding each other.
  glDepthMask(GL_FALSE);
  flat.ResetDrawCount();
  flat.Begin(viewProjection, white);
  const Vector3 eye = view->position();
  for (TrailRenderer* trail : Object::FindObjectsOfType<TrailRenderer>()) {
    auto it = trails_.find(Key(trail));
    if (!Shown(trail) || it == trails_.end() || it->second.size() < 2) continue;
    const std::vector<TrailPoint>& points = it->second;
    const std::shared_ptr<Material> material = trail->sharedMaterial();
    const Color color = material ? material->color() : Color::white();
    const float half = trail->widthMultiplier() / 2;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vector3 a = points[i].position, b = points[i + 1].position;
      // A ribbon facing the camera.
      Vector3 side = Vector3::Cross(b - a, eye - a);
      const float length = side.magnitude();
      if (length < 1e-6f) continue;
      side = side * (half / length);
      flat.Quad({a - side, b - side, b + side, a + side}, color, 0, 0, 1, 1);
    }
  }
  for (TextMesh* mesh : Object::FindObjectsOfType<TextMesh>()) {
    if (!Shown(mesh) || mesh->text().empty()) continue;
    const Transform* t = mesh->transform();
    const Mat4 model = Mat4::TRS(t->position(), t->rotation(), t->lossyScale());
    constexpr int PIXELS = 64;  // per world unit of line height
    const TextTexture* texture = text.Get(mesh->text(), PIXELS, 0);
    const float w = texture ? static_cast<float>(texture->width) / PIXELS : 0.6f * static_cast<float>(mesh->text().size());
    const float h = texture ? static_cast<float>(texture->height) / PIXELS : 1.0f;
    const std::array<Vector3, 4> corners = {model.TransformPoint({-w / 2, -h / 2, 0}), model.TransformPoint({-w / 2, h / 2, 0}),
                                            model.TransformPoint({w / 2, h / 2, 0}), model.TransformPoint({w / 2, -h / 2, 0})};
    Color color = mesh->color();
    if (!texture) color.a *= 0.25f;  // placeholder: the text's extent, faint
    flat.SetTexture(texture ? texture->texture : white);
    // Text rows start at the top.
    flat.Quad(corners, color, 0, 1, 1, 0);
  }
  flat.Flush();
  draws_ += flat.draws();
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  return viewProjection;
}

}  // namespace Engine::Window
