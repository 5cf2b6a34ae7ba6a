#pragma once
// The show rules of the location-based cross-promotion. Without campaigns nothing is ever shown.
#include "core/services/ICrossPromotionDisplay.h"

namespace ZQCrossPromotion {

class CrossPromotionDisplay : public ZQCore::Services::ICrossPromotionDisplay {
 public:
  void Initialise(IDelegate* del, ZQCore::Services::ICrossPromotionManager* crossPromotionManager) override {
    m_delegate = del;
    m_crossPromotionManager = crossPromotionManager;
  }
  bool TryShowCrossPromotionAmbient(Engine::Transform* /*containerTransform*/) override { return false; }
  bool TryShowCrossPromotionAmbient(CrossPromotionAmbient* /*ambientBehaviour*/) override { return false; }
  bool TryShowBootPromotionInterstitial() override { return false; }

 private:
  IDelegate* m_delegate = nullptr;
  ZQCore::Services::ICrossPromotionManager* m_crossPromotionManager = nullptr;
};

}  // namespace ZQCrossPromotion
