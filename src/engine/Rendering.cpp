/*
 * Projects world points into a camera's view and keeps the named colours and material lists of
 * renderers. Colours sit in a small list searched in order, where SetColor overwrites a name or
 * appends it, so a name occurs once.
 */
#include "engine/Rendering.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace Engine {

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  const int width = Application::screenWidth(), height = Application::screenHeight();
  return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform* view = transform();
  // Only rotation and position are undone, so the camera's own scale does not affect the
  // projection.
  const Vector3 local = view->rotation().Inverse() * (world - view->position());
  const float halfHeight = std::tan(fieldOfView_ * 3.14159265358979f / 360.0f);
  // A point in the camera's own plane has no projection; keep it finite.
  const float depth = std::abs(local.z) > 1e-6f ? local.z : (local.z < 0 ? -1e-6f : 1e-6f);
  // The view is 2 * depth * halfHeight high: at 60 degrees halfHeight is about 0.577, so a point
  // 10 ahead and 5.77 up gives y = 1, the top edge.
  return {0.5f + local.x / (2 * depth * halfHeight * aspect()), 0.5f + local.y / (2 * depth * halfHeight), local.z};
}

Material::Material(std::string name) : name_(std::move(name)) { colors_.emplace_back(MAIN_COLOR, Color::white()); }

bool Material::HasProperty(std::string_view property) const {
  for (const auto& [name, color] : colors_)
    if (name == property) return true;
  return false;
}

Color Material::GetColor(std::string_view property) const {
  for (const auto& [name, color] : colors_)
    if (name == property) return color;
  Log::Warning("Material '" + name_ + "' has no colour property '" + std::string(property) + "'");
  return {0, 0, 0, 0};
}

void Material::SetColor(std::string_view property, Color color) {
  for (auto& [name, value] : colors_) {
    if (name == property) {
      value = color;
      return;
    }
  }
  colors_.emplace_back(std::string(property), color);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    // Only the first slot changes; further materials stay.
    materials_.front() = std::move(material);
  }
}

}  // namespace Engine
