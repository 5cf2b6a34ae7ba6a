#pragma once
// Building blocks of UI tests: a screen-space canvas over the default 1080 x 1920 screen (scale 1, so
// canvas units are pixels from the lower left), boxes placed in their parent's lower-left space, and
// a tap through the input sample.
#include <string>

#include "common/TestWorld.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"

namespace EngineTest {

inline Engine::Canvas* MakeCanvas(const std::string& name, bool raycaster = true) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  auto* canvas = object->AddComponent<Engine::Canvas>();
  if (raycaster) object->AddComponent<Engine::GraphicRaycaster>();
  return canvas;
}

inline Engine::EventSystem* MakeEventSystem() {
  return Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

// A child whose rectangle spans [x, x + width] × [y, y + height] of its parent's rectangle.
inline Engine::RectTransform* Box(Engine::Component* parent, const std::string& name, float x, float y, float width,
                                  float height) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  object->transform()->SetParent(parent->transform(), false);
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return rect;
}

// A box with an image (a raycast target) and a T.
template <class T = Engine::Button, class... Args>
T* BoxWith(Engine::Component* parent, const std::string& name, float x, float y, float width, float height,
           Args&&... args) {
  Engine::RectTransform* rect = Box(parent, name, x, y, width, height);
  rect->gameObject()->AddComponent<Engine::Image>();
  return rect->gameObject()->AddComponent<T>(std::forward<Args>(args)...);
}

inline void Tap(Engine::Testing::World& world, float x, float y) {
  Engine::Input::PressPointer(0, x, y);
  world.Step();
  Engine::Input::ReleasePointer(0);
  world.Step();
}

}  // namespace EngineTest
