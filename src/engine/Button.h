#pragma once
// Selectable controls and the button. A press on an interactable selectable selects it; a button's
// click (from the event system or the test entry Click) runs its onClick listeners in order, only
// while it is enabled on an active object and interactable. Main thread.
#include "engine/Event.h"
#include "engine/EventSystem.h"
#include "engine/UIBehaviour.h"

namespace Engine {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Enabled on an active object and interactable.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  // Makes it the event system's selected object (when there is one).
  void Select();

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool isSelected() const { return selected_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

 protected:
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  // What a tap does: selects the button and runs onClick, only when it is active in the hierarchy,
  // enabled and interactable. Returns whether it acted.
  bool Click();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
