#include "frontend/ScrollViewHelpers.h"

#include <algorithm>

#include "engine/ScrollRect.h"
#include "engine/Time.h"

namespace UI {

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

float ScrollViewHelpers::TargetOf(int index, int totalCells, float scrollCenterOffset) {
  // No cells has no place to go but the start.
  if (totalCells <= 0) return 0;
  return Clamp01(static_cast<float>(index) / static_cast<float>(totalCells) + scrollCenterOffset);
}

void ScrollViewHelpers::ScrollToSiblingIndex(int index, int totalCells, float scrollCenterOffset,
                                             Engine::Callback<> finishedScrolling) {
  Engine::ScrollRect* view = m_scrollView.Get();
  m_scrollToStartPos = view ? view->horizontalNormalizedPosition() : 0;
  m_scrollToEndPos = TargetOf(index, totalCells, scrollCenterOffset);
  m_scrollToLerpTime = 0;
  m_scrollingToPos = true;
  if (view) view->SetVelocity({0, 0});
  m_scrollViewFinishedScrolling = finishedScrolling;
}

void ScrollViewHelpers::SnapToSiblingIndex(int index, int totalCells, float scrollCenterOffset) {
  m_scrollToEndPos = TargetOf(index, totalCells, scrollCenterOffset);
  m_scrollingToPos = false;
  if (Engine::ScrollRect* view = m_scrollView.Get()) view->SetHorizontalNormalizedPosition(m_scrollToEndPos);
}

void ScrollViewHelpers::Update() {
  if (!m_scrollingToPos) return;
  m_scrollToLerpTime += Engine::Time::deltaTime() * m_scrollToSpeedFactor;
  Engine::Callback<> finished;
  if (m_scrollToLerpTime >= 1) {
    m_scrollToLerpTime = 1;
    m_scrollingToPos = false;
    finished = m_scrollViewFinishedScrolling;
    m_scrollViewFinishedScrolling = {};
  }
  // Called before this frame's place is written, as on every frame of the scroll.
  if (m_scrollViewScrolledCallback) m_scrollViewScrolledCallback();
  if (Engine::ScrollRect* view = m_scrollView.Get()) {
    view->SetHorizontalNormalizedPosition(
        Clamp01(m_scrollToStartPos + (m_scrollToEndPos - m_scrollToStartPos) * Clamp01(m_scrollToLerpTime)));
  }
  // After the place is written, so the arrival sees where the scroll ended.
  if (finished) finished();
}

}  // namespace UI
