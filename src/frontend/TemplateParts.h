#pragma once
// The pieces the front end's screen templates are built from: a named child, its rectangle and a
// centred white label across its parent's width. Main thread.
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace UI::TemplateParts {

inline Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

inline Engine::RectTransform* Rect(Engine::GameObject* object, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                   Engine::Vector2 size) {
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta(size);
  return rect;
}

inline Engine::Text* Label(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor, const char* text,
                           int size) {
  Engine::GameObject* object = Child(parent, name);
  Rect(object, {0, anchor.y}, {1, anchor.y}, {0, static_cast<float>(size) * 1.5f});
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace UI::TemplateParts
