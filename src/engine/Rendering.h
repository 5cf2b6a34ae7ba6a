#pragma once
// Render state the game reads and writes: cameras, shared materials with named colours, mesh and
// trail renderers, lights and 3D text. Held, never drawn here (a window may read them). Main thread.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

class Camera : public Component {
 public:
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  // Width over height: the one set, else the screen's (1 while the screen size is unknown).
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }

  // Perspective projection along the camera's forward axis: x and y run 0..1 across the view
  // (0.5, 0.5 straight ahead), z is the distance in front of the camera (negative behind it).
  Vector3 WorldToViewportPoint(Vector3 world) const;

 private:
  Color background_{0.192f, 0.302f, 0.475f, 0};
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float aspect_ = 0;
};

// Shared by every renderer that holds it: a change shows on all of them, and nothing copies it.
class Material {
 public:
  static constexpr const char* MAIN_COLOR = "_Color";

  explicit Material(std::string name = "Material");
  static std::shared_ptr<Material> Create(std::string name) { return std::make_shared<Material>(std::move(name)); }

  const std::string& name() const { return name_; }
  // The main colour, the "_Color" property (white in a new material).
  Color color() const { return GetColor(MAIN_COLOR); }
  void SetColor(Color color) { SetColor(MAIN_COLOR, color); }
  bool HasProperty(std::string_view property) const;
  // A property the material lacks reads as transparent black (logged warning).
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color color);

 private:
  std::string name_;
  std::vector<std::pair<std::string, Color>> colors_;
};

enum class PrimitiveShape { Box, Capsule, Sphere, Cylinder, Quad };

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
  // The first material; the same object as sharedMaterial() (never an instance copy).
  std::shared_ptr<Material> material() const { return sharedMaterial(); }
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

 private:
  std::vector<std::shared_ptr<Material>> materials_;
};

class MeshRenderer : public Renderer {
 public:
  PrimitiveShape shape() const { return shape_; }
  void SetShape(PrimitiveShape shape) { shape_ = shape; }

 private:
  PrimitiveShape shape_ = PrimitiveShape::Box;
};

class TrailRenderer : public Renderer {
 public:
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float width) { widthMultiplier_ = width; }
  float time() const { return time_; }  // seconds a trail point lives
  void SetTime(float seconds) { time_ = seconds; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }

 private:
  float widthMultiplier_ = 1;
  float time_ = 5;
  bool emitting_ = true;
};

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::white();
  float intensity_ = 1;
};

class TextMesh : public Component, public ColorTarget {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color color() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }

 private:
  std::string text_;
  Color color_ = Color::white();
};

}  // namespace Engine
