#pragma once
// What start-up and the facade call on the location-based cross-promotion display.
namespace Engine {
class Transform;
}
namespace ZQCrossPromotion {
class CrossPromotionAmbient;
}

namespace ZQCore::Services {

class ICrossPromotionManager;

class ICrossPromotionDisplay {
 public:
  // The cross-promotion scene interface: widget templates and location-name overrides.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
  };

  virtual ~ICrossPromotionDisplay() = default;

  virtual void Initialise(IDelegate* del, ICrossPromotionManager* crossPromotionManager) = 0;
  // True when a widget was shown.
  virtual bool TryShowCrossPromotionAmbient(Engine::Transform* containerTransform) = 0;
  virtual bool TryShowCrossPromotionAmbient(ZQCrossPromotion::CrossPromotionAmbient* ambientBehaviour) = 0;
  // True when the boot interstitial was shown.
  virtual bool TryShowBootPromotionInterstitial() = 0;
};

}  // namespace ZQCore::Services
