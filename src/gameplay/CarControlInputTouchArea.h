#pragma once
// A steering touch area: reports a pointer entering (DOWN) and leaving (UP) it, with its side.
// Nothing in the level loop listens.
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "gameplay/GameEvents.h"

class CarControlInputTouchArea : public Engine::Component,
                                 public Engine::IPointerEnterHandler,
                                 public Engine::IPointerExitHandler {
 public:
  InputEvents::InputType m_type = InputEvents::InputType::LEFT;

  void OnPointerEnter(Engine::PointerEventData& /*eventData*/) override {
    InputEvents::SendInputEvent(InputEvents::PressType::DOWN, m_type);
  }
  void OnPointerExit(Engine::PointerEventData& /*eventData*/) override {
    InputEvents::SendInputEvent(InputEvents::PressType::UP, m_type);
  }
};
