#pragma once
// What start-up and the facade call on the location-based cross-promotion display.
#include <functional>
#include <optional>
#include <string>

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
    // Template paths; empty for none.
    virtual std::string GetPrefabCrossPromotionAmbient() = 0;
    virtual std::string GetPrefabCrossPromotionInterstitial() = 0;
    virtual std::string GetPrefabCrossPromotionBanner() = 0;
    // Location-name overrides; none or empty keeps the display's own.
    virtual std::optional<std::string> GetCrossPromotionInterstitialLocation() = 0;
    virtual std::optional<std::string> GetCrossPromotionBootInterstitialLocation() = 0;
    virtual std::optional<std::string> GetCrossPromotionBannerLocation() = 0;
  };

  virtual ~ICrossPromotionDisplay() = default;

  virtual void Initialise(IDelegate* del, ICrossPromotionManager* crossPromotionManager) = 0;
  // True when a widget was shown.
  virtual bool TryShowCrossPromotionAmbient(Engine::Transform* containerTransform) = 0;
  virtual bool TryShowCrossPromotionAmbient(ZQCrossPromotion::CrossPromotionAmbient* ambientBehaviour) = 0;
  // True when the boot interstitial was shown.
  // onFinish (when given) runs when the popup closes.
  virtual bool TryShowBootPromotionInterstitial(std::function<void()> onFinish) = 0;
};

}  // namespace ZQCore::Services
