#include "core/ui/QuorvoCanvas.h"

#include <cmath>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"

namespace ZQCore {

void QuorvoCanvas::Start() {
  Engine::Canvas* canvas = m_canvas.Get();
  if (canvas) m_rect = canvas->rectTransform();
  if (m_overrideCanvas && canvas && Umbrella::IsRegistered(Umbrella::Entry::Core)) {
    Umbrella::Core().SetCanvas(canvas->gameObject());
  }
  if (Engine::Image* background = m_backgroundImage.Get()) {
    if (m_bgSprite) {
      background->SetSprite(m_bgSprite);
    } else {
      background->gameObject()->SetActive(false);
    }
  }
  UpdateSafeArea();
}

void QuorvoCanvas::UpdateSafeArea() {
  Engine::RectTransform* rect = m_rect.Get();
  if (!rect) return;
  rect->SetAnchors({0, 0}, {1, 1});

  const Engine::SafeArea area = Engine::Application::safeArea();
  const float lower = std::isnan(area.y) ? 0.0f : area.y;
  const float upper = std::isnan(area.y + area.height) ? 0.0f : area.y + area.height;
  const float screenHeight = static_cast<float>(Engine::Application::screenHeight());
  if (screenHeight == 0) return;

  const float height = rect->rect().height - rect->sizeDelta().y;
  const float bottomOffset = lower != 0 ? lower / screenHeight * height : 0.0f;
  const float topOffset = upper != 0 ? upper / screenHeight * height - height : 0.0f;
  if (bottomOffset != 0 && m_useBottomSafeArea) rect->SetOffsetMin({0, bottomOffset});
  if (topOffset != 0 && m_useTopSafeArea) rect->SetOffsetMax({0, topOffset});
}

void ScreenSafeAreaScaler::Start() {
  Engine::RectTransform* rect = gameObject()->AddComponent<Engine::RectTransform>();
  const float width = static_cast<float>(Engine::Application::screenWidth());
  const float height = static_cast<float>(Engine::Application::screenHeight());
  // A screen without a size has no safe area to scale to.
  if (!rect || width == 0 || height == 0) return;
  const Engine::SafeArea area = Engine::Application::safeArea();
  rect->SetAnchors({area.x / width, area.y / height},
                   {(area.x + area.width) / width, (area.y + area.height) / height});
}

}  // namespace ZQCore
