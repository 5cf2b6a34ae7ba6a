#pragma once
// Fits its panel to the screen's safe area in landscape, once, when it wakes; portrait keeps the
// template's anchors. Main thread.
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class RectTransform;
}

namespace UI {

class UIOrientationConstrainer : public Engine::Component {
 protected:
  void Awake() override;

 private:
  void FitToSafeArea();

  Engine::Ref<Engine::RectTransform> m_rectTransform;
  Engine::ScreenOrientation m_currentOrientation = Engine::ScreenOrientation::Portrait;
};

}  // namespace UI
