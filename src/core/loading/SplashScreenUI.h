#pragma once
// The splash popup: fades the maker's logo in along its curve over the splash length, in scaled
// time, then closes itself through its outro. Main thread.
#include "core/ui/PopUpBase.h"
#include "engine/Animation.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ZQCore {

class SplashScreenUI : public PopUpBase {
 public:
  Engine::Ref<Engine::Image> m_logo;
  Engine::AnimationCurve m_curve;  // normalised time 0..1 -> alpha

  // Starts the logo routine on this popup.
  void InitSplash(float length);
  void DestroySplash();
  // Each frame: past the length, closes with its sound and outro; else shows the curve's alpha.
  Engine::Routine LerpLogoColour(float length);
};

}  // namespace ZQCore
