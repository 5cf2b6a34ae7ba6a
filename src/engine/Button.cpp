/*
 * Pointer events keep the pressed and inside flags and select on press, while onClick is reached
 * either by a pointer click or by a direct Click call.
 */
#include "engine/Button.h"

namespace Engine {

void Selectable::Select() {
  if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  Select();
}

void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = false;
}

bool Button::Click() {
  if (!gameObject() || !gameObject()->activeInHierarchy() || !enabled() || !IsInteractable()) return false;
  // Click has no press before it, so it selects here; OnPointerClick leaves that to OnPointerDown.
  Select();
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace Engine
