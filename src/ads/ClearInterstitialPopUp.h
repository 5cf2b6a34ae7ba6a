#pragma once
// The popup left behind a full-screen interstitial: when the ad has not ended within half a second of
// real time, the player can close this popup to end the request if the ad never hands control back.
// One instance at a time: a new one closes the previous one first. Main thread.
#include "core/ui/PopUpBase.h"
#include "engine/Ref.h"

namespace ZQAds::UI {

class ClearInterstitialPopUp : public ZQCore::PopUpBase {
 public:
  static constexpr const char* DEFAULT_TEMPLATE = "Prefabs/Popups/PopUpClearInterstitial";

  // The live instance; null when none.
  static ClearInterstitialPopUp* Current() { return s_thisPopup.Get(); }
  // The close button.
  void OnClosePressed();

  // The SDK's default template, a panel with one close button.
  static void RegisterTemplate();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void SetCurrent(Engine::Ref<ClearInterstitialPopUp> popup);

  static inline Engine::Ref<ClearInterstitialPopUp> s_thisPopup;
};

}  // namespace ZQAds::UI
