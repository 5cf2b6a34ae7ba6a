// Cameras and shared materials.
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestWorld.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"

namespace EngineTest {
namespace {

using Engine::Camera;
using Engine::Color;
using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::World;

// Turned 90 degrees about up, the camera looks along +x and its right side points to -z. The
// viewport's x and y run from 0 to 1 with the centre at 0.5, while z is the distance along the
// view in world units, negative behind the camera.
TEST(Camera, WorldToViewportPointProjectsAlongTheCamerasForwardAxis) {
  World world;
  auto* camera = GameObject::Create("Chase Camera")->AddComponent<Camera>();
  camera->transform()->SetPosition({1, 2, 3});
  camera->transform()->SetRotation(Quaternion::AngleAxis(90, Vector3::up()));  // looks along +x
  camera->SetAspect(2);
  // 10 * tan(30°) is about 5.77, so y = 7.77 lies on the top edge. With aspect 2 the half width is
  // about 11.55, which puts the right edge at z = -8.55.
  const float edge = 10 * std::tan(30 * 3.14159265f / 180);  // half the view at 10 units, 60 degrees
  struct Case {
    const char* name;
    Vector3 world, viewport;
  };
  const Case cases[] = {
      {"straight ahead", {11, 2, 3}, {0.5f, 0.5f, 10}},
      {"top edge", {11, 2 + edge, 3}, {0.5f, 1, 10}},
      {"right edge, twice as wide", {11, 2, 3 - 2 * edge}, {1, 0.5f, 10}},
      {"behind", {-9, 2, 3}, {0.5f, 0.5f, -10}},
  };
  for (const Case& c : cases) {
    const Vector3 v = camera->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-5) << c.name;
    EXPECT_NEAR(v.y, c.viewport.y, 1e-5) << c.name;
    EXPECT_NEAR(v.z, c.viewport.z, 1e-5) << c.name;
  }

  // Zero drops the explicit aspect, which then follows the screen: 1920 / 1080 = 16 / 9.
  camera->SetAspect(0);
  Engine::Application::SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9);
}

TEST(Material, SharedByItsRenderersWithTheMainColourAsColorProperty) {
  World world;
  auto gradient = Material::Create("Gradient");
  auto* a = GameObject::Create("Track A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("Track B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(gradient);
  // Uses the other setter, so both ways of assigning must end up at the same shared object.
  b->SetMaterials({gradient});

  EXPECT_EQ(a->material(), gradient) << "never an instance copy";
  // SetColor without a name writes the "_Color" property, which is read back through the other
  // renderer below.
  a->material()->SetColor(Color{1, 0, 0, 1});
  a->material()->SetColor("_ColorHigh", Color{0, 1, 0, 1});
  EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(b->sharedMaterial()->GetColor("_ColorHigh"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(Material::Create("Fresh")->color(), Color::white());

  EXPECT_FALSE(gradient->HasProperty("_ColorLow"));
  // Reading a missing property gives transparent black and a warning, not a failure.
  EXPECT_EQ(gradient->GetColor("_ColorLow"), (Color{0, 0, 0, 0}));
  world.ExpectLog(Engine::Log::Level::Warning, "no colour property '_ColorLow'");
}

}  // namespace
}  // namespace EngineTest
