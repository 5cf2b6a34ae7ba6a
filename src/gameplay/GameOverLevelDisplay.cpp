/*
 * Fills in the two level numbers and places the bar and its marker for the share reached, then
 * activates the object; unset references are skipped.
 */
#include "gameplay/GameOverLevelDisplay.h"

#include <algorithm>
#include <string>

#include "gameplay/LevelManager.h"

void GameOverLevelDisplay::Config(float percent, bool won) {
  const LevelManager* levels = LevelManager::Instance();
  // Shown numbers start at 1. Losing at list index 5 shows 6 and 7; winning it moves the list to
  // 6, which again shows 6 and 7.
  const int n = (levels ? levels->GetCurrentLevel() : 0) + (won ? 0 : 1);
  if (Engine::Text* current = m_currentLevel.Get()) current->SetText(std::to_string(n));
  if (Engine::Text* next = m_nextLevel.Get()) next->SetText(std::to_string(n + 1));
  if (m_visuals.Get()) {
    const float t = std::clamp(percent / 100, 0.0f, 1.0f);
    if (Engine::Image* bar = m_barVisual.Get()) bar->SetFillAmount(t);
    const Engine::Transform* start = m_barStartPos.Get();
    const Engine::Transform* end = m_barEndPos.Get();
    if (Engine::Transform* marker = m_barVisuals.Get(); marker && start && end) {
      const Engine::Vector3 a = start->localPosition();
      const Engine::Vector3 b = end->localPosition();
      marker->SetLocalPosition({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0});
    }
  }
  gameObject()->SetActive(true);
}
