#include "gameplay/CameraController.h"

#include "engine/Rendering.h"
#include "gameplay/StaticInstance.h"

void CameraController::Awake() { SetStaticInstance(m_instance, this); }

void CameraController::SetBackgroundColour(Engine::Color colour) {
  if (Engine::Camera* camera = m_camera.Get()) camera->SetBackgroundColor(colour);
}
