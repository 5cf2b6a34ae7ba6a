/*
 * Keeps a count of pending requests and switches the spinner's objects on or off to match it.
 */
#include "core/ui/LoadingSpinnerWidget.h"

namespace ZQCore {

void LoadingSpinnerWidget::AddRequest() {
  ++m_numPendingRequests;
  SetState(true);
}

void LoadingSpinnerWidget::RemoveRequest() {
  --m_numPendingRequests;
  if (m_numPendingRequests > 0) return;
  // An extra removal takes the count from 0 to -1; putting it back to 0 lets the next AddRequest
  // count as 1.
  m_numPendingRequests = 0;
  SetState(false);
}

void LoadingSpinnerWidget::Clear() {
  m_numPendingRequests = 0;
  SetState(false);
}

void LoadingSpinnerWidget::SetState(bool active) {
  for (const Engine::Ref<Engine::GameObject>& object : m_turnOnObjects) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(active);
  }
  gameObject()->SetActive(active);
}

}  // namespace ZQCore
