#pragma once
// The SDK's root canvas component: optionally hands its canvas to the core UI, shows the background
// sprite, and keeps the canvas's rectangle inside the screen's safe area (at start, and again when
// the canvases above change). Main thread.
#include <memory>

#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Texture.h"
#include "engine/UIBehaviour.h"

namespace ZQCore {

class QuorvoCanvas : public Engine::UIBehaviour {
 public:
  Engine::Ref<Engine::Canvas> m_canvas;
  Engine::Ref<Engine::Image> m_backgroundImage;
  std::shared_ptr<Engine::Sprite> m_bgSprite;
  bool m_useTopSafeArea = true;
  bool m_useBottomSafeArea = true;
  bool m_overrideCanvas = false;

  // Stretches the rectangle over its parent and insets its lower and upper edges by the safe area's.
  // A not-a-number edge counts as no inset; an inset of 0, or a switched-off edge, keeps that edge's
  // earlier offset. The insets are measured against the height the anchors span, so a repeat update
  // gives the same offsets.
  void UpdateSafeArea();

 protected:
  void Start() override;
  void OnCanvasHierarchyChanged() override { UpdateSafeArea(); }

 private:
  Engine::Ref<Engine::RectTransform> m_rect;
};

// Anchors its rectangle to the screen's safe area, once, when it starts.
class ScreenSafeAreaScaler : public Engine::Component {
 protected:
  void Start() override;
};

}  // namespace ZQCore
