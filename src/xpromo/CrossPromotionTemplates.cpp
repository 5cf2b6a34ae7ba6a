// The library's templates of the location-based cross-promotion widgets.
#include <string>

#include "core/ui/DefaultTemplates.h"
#include "core/ui/LoadingSpinnerWidget.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "xpromo/CrossPromotionWidgets.h"

namespace ZQCrossPromotion::CrossPromotionTemplates {
namespace {

// The returned object has no RectTransform yet; each caller adds one with its own size.
Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// The picture the ad shows, a tap on it opening the link, and a spinner beside it.
template <class Owner>
CrossPromotion* AddPlayer(Engine::GameObject* root, Engine::GameObject* pictureParent, void (Owner::*press)(),
                          Owner* owner, Engine::Vector2 size) {
  // The player goes on the root because the widgets look it up with GetComponent on their own
  // object; only the picture may be nested deeper.
  auto* player = root->AddComponent<CrossPromotion>();
  Engine::GameObject* picture = Child(pictureParent, "Picture");
  picture->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
  player->m_image = picture->AddComponent<Engine::RawImage>();
  // The tap goes to the owning widget, not straight to the player, so the widget decides what
  // follows: the popup, for example, also closes itself.
  picture->AddComponent<Engine::Button>()->onClick.AddListener(Engine::Callback<>(owner, press));
  Engine::GameObject* spinner = Child(root, "Spinner");
  spinner->AddComponent<Engine::RectTransform>()->SetSizeDelta({96, 96});
  player->m_loadingSpinner = spinner->AddComponent<ZQCore::LoadingSpinnerWidget>();
  return player;
}

}  // namespace

// Ties each template path to a builder that returns a finished object tree. The widgets come out
// wired to their parts but without a location, which their Init supplies later.
void Register() {
  Engine::Templates::Register<CrossPromotionAmbient>(AMBIENT, [] {
    Engine::GameObject* root = Engine::GameObject::Create("CrossPromotionAmbient");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({480, 270});
    auto* ambient = root->AddComponent<CrossPromotionAmbient>();
    // Picture sits under this container while the spinner and the player stay on the root side.
    // Hide can then switch the container off without disabling the player, whose OnDisable would
    // stop its routines.
    Engine::GameObject* container = Child(root, "Visual");
    container->AddComponent<Engine::RectTransform>()->SetSizeDelta({480, 270});
    CrossPromotion* player = AddPlayer(root, container, &CrossPromotionAmbient::PressedButton, ambient, {480, 270});
    player->m_visualContainer = container;
    return root;
  });

  Engine::Templates::Register<CrossPromotionInterstitialPopup>(INTERSTITIAL, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("CrossPromotionInterstitial", "", "");
    auto* popup = frame.root->AddComponent<CrossPromotionInterstitialPopup>();
    // No visual container is set here, so when PlayAd cannot show anything it destroys the popup's
    // object instead of hiding a part of it.
    AddPlayer(frame.root, frame.panel, &CrossPromotionInterstitialPopup::PressedAdd, popup, {800, 450});
    Engine::GameObject* icon = Child(frame.panel, "CloseIcon");
    icon->AddComponent<Engine::RectTransform>()->SetSizeDelta({96, 96});
    icon->AddComponent<Engine::Image>();
    icon->AddComponent<Engine::Button>()->onClick.AddListener(
        Engine::Callback<>(popup, &CrossPromotionInterstitialPopup::PressedX));
    // ConfigureCloseButton and Update switch between this icon and the timer below, so the close
    // button can be tapped only once the countdown is over.
    popup->m_closeButtonIconObject = icon;
    Engine::GameObject* timer = Child(frame.panel, "CloseTimer");
    timer->AddComponent<Engine::RectTransform>()->SetSizeDelta({96, 96});
    auto* text = timer->AddComponent<Engine::Text>();
    text->SetFontSize(48);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    popup->m_closeButtonTimerText = text;
    popup->m_closeButtonTimerObject = timer;
    return frame.root;
  });

  Engine::Templates::Register<CrossPromotionBanner>(BANNER, [] {
    Engine::GameObject* root = Engine::GameObject::Create("CrossPromotionBanner");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 160});
    auto* banner = root->AddComponent<CrossPromotionBanner>();
    // The root is also the parent of the picture, which has the banner's full size, so a tap
    // anywhere on the banner counts.
    AddPlayer(root, root, &CrossPromotionBanner::PressedButton, banner, {1080, 160});
    return root;
  });
}

}  // namespace ZQCrossPromotion::CrossPromotionTemplates
