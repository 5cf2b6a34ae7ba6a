#include "core/input/ZQInputController.h"

#include <algorithm>
#include <typeinfo>

#include "ads/AdEvents.h"
#include "core/events/CoreEvents.h"
#include "core/interface/CoreInputInterface.h"
#include "core/ui/PopUpBase.h"
#include "engine/Input.h"
#include "engine/Templates.h"
#include "engine/TypeName.h"

namespace ZQCore::Input {

using ZQAds::Ads::AdEvents;
using Events::CoreEvents;

void ZQInputController::Initialise(Interface::CoreInputInterface* inputInterface) {
  m_maxFingerCount = inputInterface->GetMaxFingerCount();
  m_stopInputDuringAds = inputInterface->GetStopInputDuringAds();
  m_popUpsToStopInput = inputInterface->GetPopUpsToStopInput();
  m_showingPopUps.clear();
  const size_t count = static_cast<size_t>(std::max(m_maxFingerCount, 0));
  m_mouseDown.assign(count, false);
  m_mouseDownThisFrame.assign(count, false);
  m_mouseUpThisFrame.assign(count, false);

  AdEvents::AdStartedShow.Add(this, &ZQInputController::OnAdStartedShow);
  AdEvents::AdShown.Add(this, &ZQInputController::OnAdShown);
  AdEvents::AdFailedShow.Add(this, &ZQInputController::OnAdFailedShow);
  CoreEvents::PopupShown.Add(this, &ZQInputController::OnPopupShown);
  CoreEvents::PopupClosed.Add(this, &ZQInputController::OnPopupClosed);

  if (m_sampleHook == 0) {
    const Engine::Ref<ZQInputController> self(this);
    m_sampleHook = Engine::FrameHooks::AddMainThread([self] {
      if (ZQInputController* controller = self.Get()) controller->Sample();
    });
    StartRoutine(ClearEdgesAtFrameEnd());
  }
}

void ZQInputController::OnDestroy() {
  AdEvents::AdStartedShow.Remove(this, &ZQInputController::OnAdStartedShow);
  AdEvents::AdShown.Remove(this, &ZQInputController::OnAdShown);
  AdEvents::AdFailedShow.Remove(this, &ZQInputController::OnAdFailedShow);
  CoreEvents::PopupShown.Remove(this, &ZQInputController::OnPopupShown);
  CoreEvents::PopupClosed.Remove(this, &ZQInputController::OnPopupClosed);
  if (m_sampleHook != 0) Engine::FrameHooks::Remove(m_sampleHook);
  m_sampleHook = 0;
}

bool ZQInputController::AllowInput(const std::vector<bool>& buttonArray, int button) const {
  if (button < 0 || static_cast<size_t>(button) >= buttonArray.size()) return false;
  if (!buttonArray[static_cast<size_t>(button)]) return false;
  if (m_interstitialShowing) return false;
  return !ShowingPopUp();
}

void ZQInputController::Sample() {
  for (size_t i = 0; i < m_mouseDown.size(); ++i) {
    const int finger = static_cast<int>(i);
    m_mouseDownThisFrame[i] = Engine::Input::GetPointerDown(finger);
    m_mouseDown[i] = Engine::Input::GetPointer(finger);
    m_mouseUpThisFrame[i] = Engine::Input::GetPointerUp(finger);
  }
}

Engine::Routine ZQInputController::ClearEdgesAtFrameEnd() {
  while (true) {
    co_await Engine::EndOfFrame();
    std::fill(m_mouseDownThisFrame.begin(), m_mouseDownThisFrame.end(), false);
    std::fill(m_mouseUpThisFrame.begin(), m_mouseUpThisFrame.end(), false);
  }
}

void ZQInputController::OnAdStartedShow() {
  if (m_stopInputDuringAds) m_interstitialShowing = true;
}

void ZQInputController::OnAdShown(const std::string& /*location*/) {
  // A touch made on the ad must not reach the game.
  Engine::Input::Reset();
  m_interstitialShowing = false;
}

void ZQInputController::OnAdFailedShow() { m_interstitialShowing = false; }

bool ZQInputController::Blocks(PopUpBase* popup) const {
  const std::string type = Engine::TypeName(typeid(*popup));
  return std::any_of(m_popUpsToStopInput.begin(), m_popUpsToStopInput.end(),
                     [&](const std::string& path) { return Engine::Templates::RootTypeName(path) == type; });
}

void ZQInputController::OnPopupShown(PopUpBase* popup) {
  if (!popup || !Blocks(popup)) return;
  const Engine::Ref<PopUpBase> ref(popup);
  if (std::find(m_showingPopUps.begin(), m_showingPopUps.end(), ref) == m_showingPopUps.end()) {
    m_showingPopUps.push_back(ref);
  }
}

void ZQInputController::OnPopupClosed(PopUpBase* popup) {
  std::erase(m_showingPopUps, Engine::Ref<PopUpBase>(popup));
  // Any popup closing ends the ad block: a full-screen creative shown as a popup unblocks input.
  m_interstitialShowing = false;
}

}  // namespace ZQCore::Input
