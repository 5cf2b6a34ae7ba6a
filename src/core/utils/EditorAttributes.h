#pragma once
// Inspector attributes of the SDK. They carry data only: the editor that read them is not part of
// this platform.
#include <array>
#include <string>
#include <utility>

// Marks a reference the editor wires on its own.
class AutohookAttribute {};

// Names one of the SDK's overlay sorting layers.
class SortingLayerAttribute {
 public:
  // One layer as the editor's layer settings list it.
  struct SortingLayerOrder {
    std::string name;
    int index = 0;
    int uniqueId = 0;
  };

  static constexpr std::array<const char*, 15> s_layers{
      "RateUsPopUp",    "PopUpForceConnection",   "ForceUpgradePopup", "BannerAdBlocker", "CrossPromotionBanner",
      "SpecialOffer",   "PopUpClearInterstitial", "PopupAdBreak",      "RewardAdBlocker", "PopUpInfo",
      "PopUpGDPR",      "FakeSplashScreen",       "CrossPromoInterstitial", "LoadingScreen", "IDFAPopUp"};

  explicit SortingLayerAttribute(std::string layerName) : m_layerName(std::move(layerName)) {}
  const std::string& layerName() const { return m_layerName; }

 private:
  std::string m_layerName;
};
