#pragma once
// The gate between the player's touches and the game, per finger index. It samples the pointers in
// a frame hook ahead of every update, so any component reads this frame's press in its update, and
// clears the edges at the end of the frame. It answers false while a full-screen ad shows or a
// popup of a listed kind is open. Main thread.
#include <string>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ZQCore {
class PopUpBase;
}
namespace ZQCore::Interface {
class CoreInputInterface;
}

namespace ZQCore::Input {

class ZQInputController : public Engine::Component {
 public:
  // The interface must exist.
  void Initialise(Interface::CoreInputInterface* inputInterface);

  bool GetMouseButtonDown(int fingerIndex) const { return AllowInput(m_mouseDownThisFrame, fingerIndex); }
  bool GetMouseButton(int fingerIndex) const { return AllowInput(m_mouseDown, fingerIndex); }
  bool GetMouseButtonUp(int fingerIndex) const { return AllowInput(m_mouseUpThisFrame, fingerIndex); }

  bool AllowInput(const std::vector<bool>& buttonArray, int button) const;
  bool ShowingPopUp() const { return !m_showingPopUps.empty(); }
  bool InterstitialShowing() const { return m_interstitialShowing; }

 protected:
  void OnDestroy() override;

 private:
  void Sample();
  Engine::Routine ClearEdgesAtFrameEnd();
  void OnAdStartedShow();
  void OnAdShown(const std::string& location);
  void OnAdFailedShow();
  void OnPopupShown(PopUpBase* popup);
  void OnPopupClosed(PopUpBase* popup);
  bool Blocks(PopUpBase* popup) const;

  std::vector<bool> m_mouseDown, m_mouseDownThisFrame, m_mouseUpThisFrame;
  bool m_interstitialShowing = false;
  std::vector<Engine::Ref<PopUpBase>> m_showingPopUps;
  int m_maxFingerCount = 1;
  bool m_stopInputDuringAds = true;
  std::vector<std::string> m_popUpsToStopInput;  // template paths
  Engine::FrameHooks::Id m_sampleHook = 0;
};

}  // namespace ZQCore::Input
