#pragma once
// What the editor authored around the race's car and camera: the car's effect templates (dust,
// fire, skid-mark trail), its skid containers, wheels, gameplay-only effects, leap and rotator, and
// the chase camera's angles, distance, pitch offset and swoop.
class CameraController;
class Car;

namespace Engine {
class GameObject;
}

namespace Swervix::App {

inline constexpr const char* SKID_DUST_TEMPLATE = "Prefabs/Effects/SkidDust";
inline constexpr const char* CAR_FIRE_TEMPLATE = "Prefabs/Effects/CarFire";
inline constexpr const char* SKID_MARK_TEMPLATE = "Prefabs/Effects/SkidMark";

void RegisterCarEffectTemplates();
// On a car template's root, below its tilt node.
void AddCarEffects(Engine::GameObject* root, Engine::GameObject* tilt, Car* car);
// Puts the scene camera below the controller, which moves it.
void ConfigureChaseCamera(CameraController* controller);

}  // namespace Swervix::App
