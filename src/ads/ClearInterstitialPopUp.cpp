/*
 * Keeps one static reference to the live popup and hands it over as popups come and go. Awake
 * closes the previous popup before taking the slot; closing and destruction empty the slot only
 * while it still holds the popup concerned.
 */
#include "ads/ClearInterstitialPopUp.h"

#include "core/ui/DefaultTemplates.h"
#include "engine/Statics.h"
#include "engine/Templates.h"

namespace ZQAds::UI {

void ClearInterstitialPopUp::SetCurrent(Engine::Ref<ClearInterstitialPopUp> popup) {
  Engine::Statics::RegisterReset(&s_thisPopup, [] { s_thisPopup = nullptr; });
  s_thisPopup = popup;
}

void ClearInterstitialPopUp::Awake() {
  PopUpBase::Awake();
  ClearInterstitialPopUp* previous = Current();
  if (previous && previous != this) previous->OnClosePressed();
  SetCurrent(this);
}

void ClearInterstitialPopUp::OnClosePressed() {
  // Emptied before Close, so code that runs during closing already finds no live popup.
  if (Current() == this) SetCurrent(nullptr);
  Close(true);
}

void ClearInterstitialPopUp::OnDestroy() {
  PopUpBase::OnDestroy();
  // With A open, B's Awake closes A and takes the slot; when A is destroyed later, Current() is B,
  // so B's entry stays.
  if (Current() == this) SetCurrent(nullptr);
}

void ClearInterstitialPopUp::RegisterTemplate() {
  Engine::Templates::Register<ClearInterstitialPopUp>(DEFAULT_TEMPLATE, [] {
    ZQCore::DefaultTemplates::PopupFrame frame =
        ZQCore::DefaultTemplates::BuildPopupFrame("PopUpClearInterstitial", "Welcome back", "");
    auto* popup = frame.root->AddComponent<ClearInterstitialPopUp>();
    ZQCore::DefaultTemplates::AddButton(frame, "CloseButton", "Continue")
        ->onClick.AddListener({popup, &ClearInterstitialPopUp::OnClosePressed});
    return frame.root;
  });
}

}  // namespace ZQAds::UI
