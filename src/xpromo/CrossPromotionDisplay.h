/*
 * Declares the display object, which borrows its delegate and manager and holds the location
 * names, the boot request flag and a reference to the current banner.
 */
#pragma once
// The show rules of the location-based cross-promotion: the ambient widget, the boot interstitial,
// and the plain interstitial, cool-down and banner rules offered to callers. Main thread.
#include <functional>
#include <string>

#include "core/services/ICrossPromotionDisplay.h"
#include "engine/Ref.h"

namespace ZQCrossPromotion {

class CrossPromotionBanner;
class CrossPromotionLocation;
class CrossPromotionManager;

class CrossPromotionDisplay : public ZQCore::Services::ICrossPromotionDisplay {
 public:
  static constexpr const char* AMBIENT_ANALYTICS_LOCATION = "demo_loc";
  static constexpr const char* BOOT_ANALYTICS_LOCATION = "boot";

  void Initialise(IDelegate* del, ZQCore::Services::ICrossPromotionManager* crossPromotionManager) override;
  bool TryShowCrossPromotionAmbient(Engine::Transform* containerTransform) override;
  bool TryShowCrossPromotionAmbient(CrossPromotionAmbient* ambientBehaviour) override;
  bool TryShowBootPromotionInterstitial(std::function<void()> onFinish) override;

  // Applies no show rule itself; callers ask CanShowCrossPromotionInterstitial and
  // IsCrossPromotionCoolingDown beforehand.
  void ShowCrossPromotionInterstitial(std::function<void()> onFinish, const std::string& analyticsLocation);
  bool CanShowCrossPromotionInterstitial();
  void OtherInsterstitialShown();
  bool IsCrossPromotionCoolingDown();
  // Not a pure query: either answer can change the location's saved ad counter, so ask once per
  // intended banner.
  bool CanShowCrossPromotionBanner();
  void ShowCrossPromotionBanner(std::function<void()> callback, std::function<void()> failCallback);
  void BannerDestroy();

  bool bootInterstitialRequested() const { return m_bootCrossPromoInterstititalRequested; }

 private:
  // Null when there is no manager or it knows no such name; the location stays owned by the
  // manager.
  CrossPromotionLocation* Location(const std::string& name) const;
  static bool Reachable();
  static bool OwnsNoAds();

  IDelegate* m_delegate = nullptr;
  CrossPromotionManager* m_crossPromotionManager = nullptr;
  // These three names are defaults that Initialise replaces with non-empty overrides from the
  // delegate.
  std::string m_crossPromotionInterstitialLocation = "Interstitial";
  std::string m_crossPromotionBootInterstitialLocation = "Boot";
  std::string m_crossPromotionBannerLocation = "Banner";
  // Goes from false to true once and isn't saved, so a new object may ask again.
  bool m_bootCrossPromoInterstititalRequested = false;
  Engine::Ref<CrossPromotionBanner> m_crossPromotionBanner;
};

}  // namespace ZQCrossPromotion
