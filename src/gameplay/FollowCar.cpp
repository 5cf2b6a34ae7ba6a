/*
 * Finds the chase camera and the root canvas once at the start, then each frame projects the car's
 * world position onto the canvas and moves its own element there. The car is asked from
 * GameController every frame, so a replaced car is followed without further wiring.
 */
#include "gameplay/FollowCar.h"

#include <limits>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"

using Engine::Vector2;

Vector2 FollowCar::WorldToCanvasPosition(const Engine::RectTransform& canvas, const Engine::Camera& camera,
                                         Engine::Vector3 position) {
  const Engine::Vector3 v = camera.WorldToViewportPoint(position);
  const Vector2 size = canvas.sizeDelta();
  const Vector2 pivot = canvas.pivot();
  // On a canvas 1000 wide with pivot 0.5, viewport x 0.5 gives 500 - 500 = 0, and viewport x 1
  // gives 500.
  return {v.x * size.x - size.x * pivot.x, v.y * size.y - size.y * pivot.y};
}

void FollowCar::Start() {
  if (CameraController* chase = CameraController::Instance()) m_camera = chase->Camera();
  for (Engine::Canvas* canvas : Engine::Object::FindObjectsOfType<Engine::Canvas>(true)) {
    if (canvas->gameObject()->name() == ROOT_CANVAS) {
      m_canvas = canvas;
      break;
    }
  }
  if (!m_canvas.Get()) Engine::Log::Warning("FollowCar: no canvas named RootCanvas; the element stays where it is");
}

void FollowCar::Update() {
  auto* rect = GetComponent<Engine::RectTransform>();
  if (!rect) return;
  const GameController* game = GameController::m_instance.Get();
  const Car* car = game ? game->GetCar() : nullptr;
  if (!car) {
    constexpr float FAR = std::numeric_limits<float>::max();
    rect->SetAnchoredPosition({FAR, FAR});
    return;
  }
  const Engine::Camera* camera = m_camera.Get();
  const Engine::Canvas* canvas = m_canvas.Get();
  const Engine::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
  // Checked after the car, so the element still leaves the screen when the car is gone; with a car
  // but no camera or canvas it keeps its last position.
  if (!camera || !canvasRect) return;
  rect->SetAnchoredPosition(WorldToCanvasPosition(*canvasRect, *camera, car->transform()->position()));
}
