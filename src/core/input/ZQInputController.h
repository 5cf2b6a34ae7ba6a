#pragma once
// The gate between the player's touches and the game, per finger index. It samples nothing yet, so
// every answer is false.
#include <vector>

#include "engine/GameObject.h"

namespace ZQCore::Interface {
class CoreInputInterface;
}

namespace ZQCore::Input {

class ZQInputController : public Engine::Component {
 public:
  // The interface must exist.
  void Initialise(Interface::CoreInputInterface* inputInterface);

  bool GetMouseButtonDown(int fingerIndex) const { return At(m_mouseDownThisFrame, fingerIndex); }
  bool GetMouseButton(int fingerIndex) const { return At(m_mouseDown, fingerIndex); }
  bool GetMouseButtonUp(int fingerIndex) const { return At(m_mouseUpThisFrame, fingerIndex); }

 private:
  static bool At(const std::vector<bool>& buttons, int index) {
    return index >= 0 && static_cast<size_t>(index) < buttons.size() && buttons[static_cast<size_t>(index)];
  }

  std::vector<bool> m_mouseDown, m_mouseDownThisFrame, m_mouseUpThisFrame;
  int m_maxFingerCount = 1;
  bool m_stopInputDuringAds = true;
};

}  // namespace ZQCore::Input
