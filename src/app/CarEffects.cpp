/*
 * Builds the car's effect templates in code and fits effects to a car template and the chase
 * camera. The templates are registered under path constants, and AddCarEffects stores the same
 * constants in the car's model fields, so both sides must keep using them. Wheels, skid points and
 * exhaust hang from the tilt node, while the rotator and the leap go on the root.
 * ConfigureChaseCamera gives the controller its resting values and an animator whose curves reach
 * the camera by its object name.
 */
#include "app/CarEffects.h"

#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/LeapDownToStartLine.h"
#include "gameplay/Rotator.h"
#include "gameplay/SkidMark.h"

namespace Swervix::App {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// Behind and above the car, looking down the track's diagonal.
constexpr Vector3 CAMERA_ANGLES{0.6108652f, 0.7853982f, 0};  // radians: 35 degrees down, 45 round
constexpr float CAMERA_DISTANCE = 18;
constexpr float CAMERA_PITCH_OFFSET = -4;  // degrees: the car sits low on a tall screen
// Serves as both the swoop state's length and the end time of its curves, so the motion finishes
// exactly when the state does.
constexpr float SWOOP_SECONDS = 1.5f;

// The position is in the parent's space, which is why it is set after parenting.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 position = {}) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition(position);
  return child;
}

GameObject* BuildParticles(const char* name, float duration, bool loop) {
  GameObject* root = GameObject::Create(name);
  auto* particles = root->AddComponent<Engine::ParticleSystem>();
  particles->SetDuration(duration);
  particles->SetLoop(loop);
  return root;
}

GameObject* BuildSkidMark() {
  GameObject* root = GameObject::Create("SkidMark");
  auto* trail = root->AddComponent<Engine::TrailRenderer>();
  // Takes the trail's time from a default-constructed timer, so a change to that default lifespan
  // carries over to the trail as well.
  trail->SetTime(SkidMarkLifeTimer{}.m_lifespanAfterDetached);
  trail->SetSharedMaterial(Engine::Material::Create("SkidMark"));
  // Has to follow the material's assignment, since the colour goes on the material the trail then
  // holds. The alpha of 0.6 leaves the mark partly see-through.
  trail->material()->SetColor({0.1f, 0.1f, 0.1f, 0.6f});
  root->AddComponent<SkidMarkLifeTimer>();
  return root;
}

}  // namespace

void RegisterCarEffectTemplates() {
  Engine::Templates::Register<Engine::ParticleSystem>(SKID_DUST_TEMPLATE, [] { return BuildParticles("SkidDust", 0.5f, true); });
  Engine::Templates::Register<Engine::ParticleSystem>(CAR_FIRE_TEMPLATE, [] { return BuildParticles("CarFire", 1, true); });
  Engine::Templates::Register<SkidMarkLifeTimer>(SKID_MARK_TEMPLATE, &BuildSkidMark);
}

void AddCarEffects(GameObject* root, GameObject* tilt, Car* car) {
  root->AddComponent<Rotator>();
  root->AddComponent<LeapDownToStartLine>();
  car->m_dustParticleModel = SKID_DUST_TEMPLATE;
  car->m_fireParticleModel = CAR_FIRE_TEMPLATE;
  car->m_skidMarkModel = SKID_MARK_TEMPLATE;
  struct Corner {
    const char* wheel;
    const char* skid;
    Vector3 at;
  };
  // The loop reads x and z from this table but not y, and supplies its own heights. The front left
  // entry becomes a wheel at (-0.3, 0.15, 0.5) and a skid point at (-0.3, 0.05, 0.5).
  const Corner corners[] = {{"WheelFrontLeft", "SkidFrontLeft", {-0.3f, 0, 0.5f}},
                            {"WheelFrontRight", "SkidFrontRight", {0.3f, 0, 0.5f}},
                            {"WheelRearLeft", "SkidRearLeft", {-0.3f, 0, -0.5f}},
                            {"WheelRearRight", "SkidRearRight", {0.3f, 0, -0.5f}}};
  // Skid points are appended in table order: front left, front right, rear left, rear right. A
  // second call on the same car would append four more.
  for (const Corner& corner : corners) {
    GameObject* wheel = Child(tilt, corner.wheel, {corner.at.x, 0.15f, corner.at.z});
    wheel->transform()->SetLocalScale({0.1f, 0.3f, 0.3f});
    wheel->AddComponent<Engine::MeshRenderer>()->SetShape(Engine::PrimitiveShape::Cylinder);
    // Just above the wheel's contact point, so the ground ray starts outside the track.
    car->m_skidMarkContianers.emplace_back(Child(tilt, corner.skid, {corner.at.x, 0.05f, corner.at.z})->transform());
  }
  GameObject* exhaust = Child(tilt, "Exhaust", {0, 0.2f, -0.6f});
  exhaust->AddComponent<Engine::ParticleSystem>();
  car->m_effectsEnabledDuringGameplay = {exhaust};
}

void ConfigureChaseCamera(CameraController* controller) {
  controller->m_defaultEulerAngles = CAMERA_ANGLES;
  controller->m_defaultDistance = CAMERA_DISTANCE;
  controller->m_defaultDXRot = CAMERA_PITCH_OFFSET;
  Engine::Camera* camera = Engine::Object::FindObjectOfType<Engine::Camera>();
  controller->m_camera = camera;
  std::string path;
  if (camera) {
    // Parented and zeroed, the camera takes its pose from the controller, and the animated values
    // below act as offsets from it.
    camera->transform()->SetParent(controller->transform(), false);
    camera->transform()->SetLocalPosition(Vector3::zero());
    camera->transform()->SetLocalRotation(Engine::Quaternion::identity());
    // The camera is a direct child of the animator's object, so its bare name is the curve path.
    // Renaming it later would leave the curves without their target.
    path = camera->gameObject()->name();
  }
  auto* animator = controller->gameObject()->AddComponent<Engine::Animator>();
  using Engine::AnimatedProperty;
  using Engine::AnimationCurve;
  // "null" holds the camera where the controller puts it; the swoop dips it toward the car.
  animator->AddState(CameraController::NULL_STATE, 0)
      .Curve(path, AnimatedProperty::LocalPositionY, AnimationCurve::Constant(0, 0, 0))
      .Curve(path, AnimatedProperty::LocalPositionZ, AnimationCurve::Constant(0, 0, 0))
      .Curve(path, AnimatedProperty::LocalRotationX, AnimationCurve::Constant(0, 0, 0));
  // Each curve starts at 0, the value the null state holds, so the swoop begins without a jump.
  // Over 1.5 seconds it eases to -2 in y, 8 in z and -10 in x rotation.
  animator->AddState(CameraController::FINISH_SWOOP_STATE, SWOOP_SECONDS)
      .Curve(path, AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0, SWOOP_SECONDS, -2))
      .Curve(path, AnimatedProperty::LocalPositionZ, AnimationCurve::EaseInOut(0, 0, SWOOP_SECONDS, 8))
      .Curve(path, AnimatedProperty::LocalRotationX, AnimationCurve::EaseInOut(0, 0, SWOOP_SECONDS, -10));
  controller->m_animator = animator;
}

}  // namespace Swervix::App
