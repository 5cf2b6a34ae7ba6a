#pragma once
// Drives a horizontal scroll view to a cell, smoothly over scaled frame time or at once. The cell's
// place is index / totalCells plus an offset that centres it, clamped to the view's 0..1 range.
// Main thread.
#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class ScrollRect;
}

namespace UI {

class ScrollViewHelpers : public Engine::Component {
 public:
  // The callback run on every frame of a driven scroll, before the frame's place is written.
  void Config(Engine::Callback<> scrollingCallback) { m_scrollViewScrolledCallback = scrollingCallback; }
  // `finishedScrolling` runs once, when the scroll arrives, after the view is at its target.
  void ScrollToSiblingIndex(int index, int totalCells, float scrollCenterOffset, Engine::Callback<> finishedScrolling);
  // Moves there at once and calls nothing.
  void SnapToSiblingIndex(int index, int totalCells, float scrollCenterOffset);
  // Stays where it is; a pending finished callback stays remembered but is not called.
  void StopScrolling() { m_scrollingToPos = false; }

  bool scrolling() const { return m_scrollingToPos; }
  static float TargetOf(int index, int totalCells, float scrollCenterOffset);

  Engine::Ref<Engine::ScrollRect> m_scrollView;
  float m_scrollToSpeedFactor = 1.0f;  // full scrolls per second

 protected:
  void Update() override;

 private:
  float m_scrollToStartPos = 0;
  float m_scrollToEndPos = 0;
  float m_scrollToLerpTime = 0;
  bool m_scrollingToPos = false;
  Engine::Callback<> m_scrollViewScrolledCallback;
  Engine::Callback<> m_scrollViewFinishedScrolling;
};

}  // namespace UI
