/*
 * Serves as the delegate of the cross-promotion display, handing over template paths held in
 * public fields.
 */
#pragma once
// The scene interface of the location-based cross-promotion display: the widget templates. It gives
// no location-name overrides.
#include <optional>
#include <string>

#include "core/services/ICrossPromotionDisplay.h"
#include "engine/GameObject.h"

namespace ZQCrossPromotion {

class CrossPromotionInterface : public Engine::Component,
                                public ZQCore::Services::ICrossPromotionDisplay::IDelegate {
 public:
  // An empty path switches its widget off: the display checks for it before it instantiates
  // anything.
  std::string m_prefabCrossPromotionAmbient;
  std::string m_prefabCrossPromotionInterstitial;
  std::string m_prefabCrossPromotionBanner;

  std::string GetPrefabCrossPromotionAmbient() override { return m_prefabCrossPromotionAmbient; }
  std::string GetPrefabCrossPromotionInterstitial() override { return m_prefabCrossPromotionInterstitial; }
  std::string GetPrefabCrossPromotionBanner() override { return m_prefabCrossPromotionBanner; }
  // With no value from these three getters, the display keeps the names it already has, at first
  // "Interstitial", "Boot" and "Banner".
  std::optional<std::string> GetCrossPromotionInterstitialLocation() override { return std::nullopt; }
  std::optional<std::string> GetCrossPromotionBootInterstitialLocation() override { return std::nullopt; }
  std::optional<std::string> GetCrossPromotionBannerLocation() override { return std::nullopt; }
};

}  // namespace ZQCrossPromotion
