/*
 * Draws the 3D part of a frame and returns the matrix it used. The primitive shapes are built once
 * as plain triangle lists; each frame their vertices are moved to world space and coloured on the
 * CPU, then handed to the shared FlatBatch. Solid meshes go first with depth writes on, then
 * trails and text with depth writes off. Trail points persist between frames, keyed by object id,
 * and are aged and extended once per Draw.
 */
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

using MeshVertex = ScenePass::MeshVertex;

// Corners go around the edge; the triangles a b c and a c d share the diagonal a to c and one flat
// normal.
void AddQuad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  for (Vector3 p : {a, b, c, a, c, d}) out.push_back({p, normal});
}

// Six faces of two triangles each, 36 vertices. u and v span the face around its centre c and are
// the same for both sides, so opposite faces wind in opposite directions seen from outside.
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

// Each pair of neighbouring profile points makes a band of quads, 6 vertices per segment: n points
// give (n - 1) * 24 * 6 vertices by default. Where a point has radius 0, one triangle of each quad
// collapses and covers nothing.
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
    // Points come out from low to high in both cases, so two halves join into one rising profile.
    // For the lower half i = 0 gives t = 1 and angle -90 degrees, its pole; the last i gives the
    // equator.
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
  // Both equators stay, one at -0.5 and one at 0.5, and the band between them is the straight
  // side. With the caps the capsule reaches from -1 to 1.
  Hemisphere(profile, -0.5f, false);
  Hemisphere(profile, 0.5f, true);
  return Lathe(profile);
}

std::vector<MeshVertex> CylinderVertices() {
  // The rims at (0.5, -1) and (0.5, 1) appear twice, once with the cap's normal and once with the
  // side's, which keeps the edge hard. The band between two equal points has no area.
  return Lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}});
}

std::vector<MeshVertex> QuadVertices() {
  std::vector<MeshVertex> out;
  // The normal points to -z, towards a viewer looking along z forward.
  AddQuad(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  return out;
}

// The share of a colour that shows where the light does not reach.
constexpr float AMBIENT = 0.4f;

Vector3 SafeInverse(Vector3 s) {
  // A flattened axis, scale 0, yields 0 instead of infinity, which keeps NaN out of the normals.
  auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1 / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

bool Shown(const Component* component) {
  return component->isActiveAndEnabled() && component->gameObject()->activeInHierarchy();
}

uint64_t Key(const Object* object) {
  const ObjectId id = object->instanceId();
  // Index 2 with generation 3 becomes 0x200000003. Ids that share an index but differ in
  // generation get different keys, so they do not share trail points.
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

ScenePass::ScenePass() {
  // Shapes are looked up by the enum's number, so the slots below must follow its order. This pins
  // the first and last at compile time.
  static_assert(static_cast<int>(PrimitiveShape::Box) == 0 && static_cast<int>(PrimitiveShape::Quad) == 4);
  shapes_[0] = BoxVertices();
  shapes_[1] = CapsuleVertices();
  shapes_[2] = SphereVertices();
  shapes_[3] = CylinderVertices();
  shapes_[4] = QuadVertices();
  for (int i = 0; i < 5; ++i) {
    const bool tall = i == static_cast<int>(PrimitiveShape::Capsule) || i == static_cast<int>(PrimitiveShape::Cylinder);
    // Capsule and cylinder span -1 to 1 along y, the box and sphere -0.5 to 0.5. The gradient in
    // Draw uses this to find how far up a vertex lies.
    heights_[i] = tall ? 1.0f : 0.5f;
  }
}

// Builds a fresh map from the trails that are shown now. A trail that is hidden, gone or out of
// points is not carried over, so it starts empty when it returns.
void ScenePass::SampleTrails() {
  const double now = Time::timeAsDouble();
  std::map<uint64_t, std::vector<TrailPoint>> kept;
  for (TrailRenderer* trail : Object::FindObjectsOfType<TrailRenderer>()) {
    if (!Shown(trail)) continue;
    std::vector<TrailPoint> points;
    if (auto it = trails_.find(Key(trail)); it != trails_.end()) points = std::move(it->second);
    const double life = trail->time();
    // With a life of 2 at time 10, a point from 7.5 goes and one from 8.5 stays. This runs for
    // trails that have stopped emitting too, so they fade from the oldest end.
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
  // glClear obeys the scissor, so it has to be off for the whole window to be cleared.
  glDisable(GL_SCISSOR_TEST);
  Camera* camera = nullptr;
  for (Camera* candidate : Object::FindObjectsOfType<Camera>()) {
    if (Shown(candidate)) {
      camera = candidate;
      break;
    }
  }
  // Before the return for a missing camera, so trails keep ageing and growing while nothing is
  // drawn.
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
    // The way the light travels, from the light into the scene. Only the first shown directional
    // light counts.
    lightDirection = light->transform()->rotation() * Vector3::forward();
    const Color c = light->color();
    lightColor = Vector3{c.r, c.g, c.b} * light->intensity();
    lit = true;
    break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The box's faces do not share one winding, so culling would drop some that face the camera.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  flat.ResetDrawCount();
  flat.Begin(viewProjection, white);
  // Every mesh goes into one draw: its vertices moved into the world on the CPU and coloured there.
  // Faces are flat and the gradient runs linearly up each shape, so colouring per vertex shows what
  // colouring per pixel would (spheres and capsules shade smoothly between their vertices).
  for (MeshRenderer* renderer : Object::FindObjectsOfType<MeshRenderer>()) {
    if (!Shown(renderer)) continue;
    const Transform* t = renderer->transform();
    const Mat4 model = Mat4::TRS(t->position(), t->rotation(), t->lossyScale());
    // Normals take the inverse scale, then the rotation, to stay perpendicular to a stretched
    // surface: with scale (2, 1, 1) the normal (0.7, 0.7, 0) becomes (0.35, 0.7, 0). The length
    // changes, which the shading divides out.
    const Mat4 normals = Mat4::TRS({}, t->rotation(), SafeInverse(t->lossyScale()));
    const int shape = static_cast<int>(renderer->shape());
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    const bool gradient = material && material->HasProperty("_ColorHigh") && material->HasProperty("_ColorLow");
    const Color color = material ? material->color() : Color::white();
    const Color high = gradient ? material->GetColor("_ColorHigh") : color;
    const Color low = gradient ? material->GetColor("_ColorLow") : color;
    // A backdrop gradient is its own light.
    const bool shaded = lit && !gradient;
    const float height = heights_[shape];
    const std::vector<MeshVertex>& vertices = shapes_[shape];
    for (const MeshVertex& v : vertices) {
      const Vector3 p = model.TransformPoint(v.position);
      // Maps the shape's own y to 0 at the bottom and 1 at the top: on a box, y = -0.5 gives 0, y
      // = 0 gives 0.5. Using the untransformed y makes the gradient turn and stretch with the
      // object.
      Color c = gradient ? Color::Lerp(low, high, (v.position.y + height) / (2 * height)) : color;
      if (shaded) {
        Vector3 n = normals.TransformPoint(v.normal);
        const float length = n.magnitude();
        // The light direction points away from the light, hence the minus sign. Faces turned away
        // are cut to 0, and a zero-length normal gets no diffuse light instead of a division by
        // zero.
        const float diffuse = length > 0 ? std::max(0.0f, -Vector3::Dot(n, lightDirection) / length) : 0;
        // Under a white light of intensity 1, diffuse 0 leaves 0.4 of the colour, 0.5 gives 0.9,
        // and 1 would give 1.4 but is capped at 1.
        c.r *= std::min(1.0f, AMBIENT + lightColor.x * diffuse);
        c.g *= std::min(1.0f, AMBIENT + lightColor.y * diffuse);
        c.b *= std::min(1.0f, AMBIENT + lightColor.z * diffuse);
      }
      flat.Vertex({p.x, p.y, p.z, 0.5f, 0.5f, c.r, c.g, c.b, c.a});
    }
  }
  // The meshes must go out while depth writes are still on; a flush uses the GL state of its own
  // moment.
  flat.Flush();
  draws_ += flat.draws();

  // Trails and text blend over the solid geometry without hiding each other.
  glDepthMask(GL_FALSE);
  // The mesh draws are already in draws_, so counting starts again to avoid adding them twice.
  flat.ResetDrawCount();
  const Vector3 eye = view->position();
  for (TrailRenderer* trail : Object::FindObjectsOfType<TrailRenderer>()) {
    auto it = trails_.find(Key(trail));
    // A ribbon needs two points to have a segment.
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
      // The cross product vanishes when both points coincide or the segment runs straight at the
      // eye, and then there is no direction to widen in.
      if (length < 1e-6f) continue;
      side = side * (half / length);
      // No SetTexture has run since Begin, so the ribbon samples the white texture and shows its
      // plain colour.
      flat.Quad({a - side, b - side, b + side, a + side}, color, 0, 0, 1, 1);
    }
  }
  for (TextMesh* mesh : Object::FindObjectsOfType<TextMesh>()) {
    if (!Shown(mesh) || mesh->text().empty()) continue;
    const Transform* t = mesh->transform();
    const Mat4 model = Mat4::TRS(t->position(), t->rotation(), t->lossyScale());
    constexpr int PIXELS = 64;  // per world unit of line height
    const TextTexture* texture = text.Get(mesh->text(), PIXELS, 0);
    // A texture 128 pixels wide spans 2 world units. Without one the width is estimated at 0.6 per
    // byte of text, so "abcd" takes 2.4.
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
  // glClear writes depth only while the mask is on, so the next frame's clear depends on this.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  return viewProjection;
}

}  // namespace Engine::Window
