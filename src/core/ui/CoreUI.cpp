/*
 * Forwards canvas and info-popup requests to the delegate given to Initialise; until one is set,
 * nothing is shown and GetCanvas returns null.
 */
#include "core/ui/CoreUI.h"

#include <utility>

#include "core/ui/PopUpInfo.h"

namespace ZQCore {

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, std::optional<std::string> overrideBodyText) {
  if (!m_delegate) return;
  PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(m_delegate->GetInfoPopUp(), std::move(closedCallback));
  // An unknown template path or a missing canvas gives null, and the override is then dropped.
  if (popup) popup->Init(std::move(overrideBodyText));
}

Engine::Ref<Engine::GameObject> CoreUI::GetCanvas() { return m_delegate ? m_delegate->GetCanvas() : nullptr; }

void CoreUI::SetCanvas(Engine::Ref<Engine::GameObject> canvas) {
  if (m_delegate) m_delegate->SetCanvas(canvas);
}

void CoreUI::SetCanvasDontDestroy() {
  if (m_delegate) m_delegate->SetCanvasToDontDestroy();
}

}  // namespace ZQCore
