#include "core/ui/CoreUI.h"

namespace ZQCore {

void CoreUI::ShowInfoPopUp(std::function<void()> /*closedCallback*/,
                           std::optional<std::string> /*overrideBodyText*/) {}

Engine::Ref<Engine::GameObject> CoreUI::GetCanvas() { return m_delegate ? m_delegate->GetCanvas() : nullptr; }

void CoreUI::SetCanvas(Engine::Ref<Engine::GameObject> canvas) {
  if (m_delegate) m_delegate->SetCanvas(canvas);
}

void CoreUI::SetCanvasDontDestroy() {
  if (m_delegate) m_delegate->SetCanvasToDontDestroy();
}

}  // namespace ZQCore
