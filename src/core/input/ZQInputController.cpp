#include "core/input/ZQInputController.h"

#include <algorithm>

#include "core/interface/CoreInputInterface.h"

namespace ZQCore::Input {

void ZQInputController::Initialise(Interface::CoreInputInterface* inputInterface) {
  m_maxFingerCount = inputInterface->GetMaxFingerCount();
  m_stopInputDuringAds = inputInterface->GetStopInputDuringAds();
  size_t count = static_cast<size_t>(std::max(m_maxFingerCount, 0));
  m_mouseDown.assign(count, false);
  m_mouseDownThisFrame.assign(count, false);
  m_mouseUpThisFrame.assign(count, false);
}

}  // namespace ZQCore::Input
