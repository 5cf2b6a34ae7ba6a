/*
 * Passes cross-promotion requests to the display through Detail::ForwardPresent, which gets the
 * display pointer, an operation name and a lambda to run on the display; the class never deletes
 * the pointers it holds.
 */
#pragma once
// The facade's location-based cross-promotion entry: the manager and the display.
#include "core/services/ICrossPromotionDisplay.h"
#include "core/services/ICrossPromotionManager.h"
#include "core/umbrella/MissingManager.h"

namespace ZQCore {

class CrossPromotionAccess {
 public:
  using Display = Services::ICrossPromotionDisplay;

  bool TryShowCrossPromotionAmbient(Engine::Transform* containerTransform) {
    return Detail::ForwardPresent(
        m_crossPromotionDisplay, "CrossPromotionAccess.TryShowCrossPromotionAmbient",
        [&](Display& display) { return display.TryShowCrossPromotionAmbient(containerTransform); });
  }
  // The pointer type alone selects the overload, so a bare nullptr is ambiguous. Both overloads
  // pass the same operation name, which therefore does not tell them apart.
  bool TryShowCrossPromotionAmbient(ZQCrossPromotion::CrossPromotionAmbient* ambientBehaviour) {
    return Detail::ForwardPresent(
        m_crossPromotionDisplay, "CrossPromotionAccess.TryShowCrossPromotionAmbient",
        [&](Display& display) { return display.TryShowCrossPromotionAmbient(ambientBehaviour); });
  }
  // The empty braces give the display a default-made argument, so callers of this method cannot
  // supply their own.
  bool TryShowCrossPromotionBootInterstitial() {
    return Detail::ForwardPresent(
        m_crossPromotionDisplay, "CrossPromotionAccess.TryShowCrossPromotionBootInterstitial",
        [](Display& display) { return display.TryShowBootPromotionInterstitial({}); });
  }

 private:
  friend class Umbrella;

  Services::ICrossPromotionDisplay* m_crossPromotionDisplay = nullptr;
  Services::ICrossPromotionManager* m_crossPromotionManager = nullptr;
};

}  // namespace ZQCore
