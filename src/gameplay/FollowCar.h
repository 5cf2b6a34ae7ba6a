#pragma once
// Keeps a screen element over the level's car; without a car the element waits off screen.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace Engine

class FollowCar : public Engine::Component {
 public:
  static constexpr const char* ROOT_CANVAS = "RootCanvas";

  // The position's viewport point scaled to the canvas's size, measured from its pivot.
  static Engine::Vector2 WorldToCanvasPosition(const Engine::RectTransform& canvas, const Engine::Camera& camera,
                                               Engine::Vector3 position);

  Engine::Ref<Engine::Camera> m_camera;
  Engine::Ref<Engine::Canvas> m_canvas;

 protected:
  void Start() override;
  void Update() override;
};
