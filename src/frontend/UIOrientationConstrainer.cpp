/*
 * Awake stores the rectangle and the orientation, then has FitToSafeArea turn the safe area from
 * pixels into anchor fractions of the screen.
 */
#include "frontend/UIOrientationConstrainer.h"

#include "engine/RectTransform.h"

namespace UI {

void UIOrientationConstrainer::Awake() {
  m_rectTransform = gameObject()->GetComponent<Engine::RectTransform>();
  m_currentOrientation = Engine::Application::screenOrientation();
  if (m_currentOrientation == Engine::ScreenOrientation::LandscapeLeft ||
      m_currentOrientation == Engine::ScreenOrientation::LandscapeRight) {
    FitToSafeArea();
  }
}

void UIOrientationConstrainer::FitToSafeArea() {
  Engine::RectTransform* rect = m_rectTransform.Get();
  const float width = static_cast<float>(Engine::Application::screenWidth());
  const float height = static_cast<float>(Engine::Application::screenHeight());
  // A screen without a size has no proportions to fit to.
  if (!rect || width == 0 || height == 0) return;
  const Engine::SafeArea area = Engine::Application::safeArea();
  // Both corners are divided by the screen size: on a screen 2000 wide, a safe area at x 100 and
  // 1800 wide gives horizontal anchors of 0.05 and 0.95.
  rect->SetAnchors({area.x / width, area.y / height},
                   {(area.x + area.width) / width, (area.y + area.height) / height});
}

}  // namespace UI
