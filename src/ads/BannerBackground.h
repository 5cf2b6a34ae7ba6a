#pragma once
// The strip behind the banner, and the X that offers to buy the product that closes banners. The
// background template is its own overlay canvas, made without a parent.
#include <memory>
#include <string>

#include "core/services/IMarketManager.h"
#include "economy/PurchaseResult.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQAds::UI {

// Sizes its rectangle's height, at its first frame, to the 50 dp banner rounded up to 10 pixels.
class BannerBackgroundScaler : public Engine::Component {
 public:
  static constexpr float HEIGHT_DP = 50.0f;
  static constexpr float STANDARD_DPI = 160.0f;
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Ads/BannerBackground";

  // In 32-bit floats, as the height is read: 480 dpi gives 150, 160 dpi 50.
  static float CalculateBannerHeight(float dpi);

  // The overlay canvas with the strip and the close-banner button.
  static void RegisterTemplate();

 protected:
  void Start() override;
};

}  // namespace ZQAds::UI

// The X over the banner: shown only when the market knows the close-banner product; a press buys it,
// and a bought product removes the X.
class TryCloseBannerPopUp : public Engine::Component {
 public:
  static constexpr const char* POPUP_TYPE = "no_ads";

  Engine::Ref<Engine::GameObject> m_closeButton;
  Engine::Ref<Engine::GameObject> m_closeButtonBackground;

  bool CanShowBannerCloseButton();
  void OnTryCloseBanner();
  void NoAdsFinished(ZQCore::Services::IMarketManager::Product product, ZQMarket::PurchaseResult result);

 protected:
  void OnEnable() override;

 private:
  static std::string CloseBannerClientID();
};
