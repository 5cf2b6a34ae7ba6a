/*
 * Builds the strip behind the banner, sizes it to the screen's density, and sells the product that
 * closes banners. The template nests the X and its backing under an object that carries the
 * purchase component, inside the strip. When enabled, that component shows or hides the pair by
 * whether the market has a product for the id in the game settings. A press records an analytics
 * event, reads the id and the product again and starts the purchase; a successful result destroys
 * the component's object, not the strip.
 */
#include "ads/BannerBackground.h"

#include <cmath>

#include "analytics/PlayerPopupSchema.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQAds::UI {

// Converts dp to pixels, then rounds up to a multiple of 10. At 420 dpi: 420 / 160 = 2.625, times
// 50 is 131.25 pixels, a tenth of that is 13.125, rounded up to 14, so the height is 140. A dpi of
// 0 gives 0.
float BannerBackgroundScaler::CalculateBannerHeight(float dpi) {
  const float dp = dpi / STANDARD_DPI;
  const float pixels = dp * HEIGHT_DP;
  const float tens = pixels * 0.1f;
  return std::ceil(tens) * 10.0f;
}

void BannerBackgroundScaler::Start() {
  Engine::RectTransform* rect = GetComponent<Engine::RectTransform>();
  if (!rect) return;
  // Keeps the width delta, which the template leaves at 0 so that the strip spans its anchors from
  // the left edge to the right.
  rect->SetSizeDelta({rect->sizeDelta().x, CalculateBannerHeight(Engine::Application::dpi())});
}

namespace {

Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

}  // namespace

void BannerBackgroundScaler::RegisterTemplate() {
  Engine::Templates::Register<Engine::Canvas>(TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("BannerBackground");
    root->AddComponent<Engine::Canvas>();
    Engine::GameObject* strip = Child(root, "Strip");
    strip->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 1});
    Engine::RectTransform* rect = strip->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetPivot({0.5f, 0});
    // A starting height in dp; Start replaces it with pixels.
    rect->SetSizeDelta({0, HEIGHT_DP});
    strip->AddComponent<BannerBackgroundScaler>();

    Engine::GameObject* closer = Child(strip, "CloseBanner");
    // Added before the two images because the button's listener needs its address; the references
    // it shows and hides are filled in at the end.
    auto* close = closer->AddComponent<TryCloseBannerPopUp>();
    Engine::GameObject* backing = Child(closer, "CloseButtonBackground");
    backing->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
    backing->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
    Engine::GameObject* x = Child(closer, "CloseButton");
    x->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
    x->AddComponent<Engine::RectTransform>()->SetSizeDelta({56, 56});
    x->AddComponent<Engine::Button>()->onClick.AddListener({close, &TryCloseBannerPopUp::OnTryCloseBanner});
    close->m_closeButton = x;
    close->m_closeButtonBackground = backing;
    return root;
  });
}

}  // namespace ZQAds::UI

void TryCloseBannerPopUp::OnEnable() {
  Engine::GameObject* button = m_closeButton.Get();
  Engine::GameObject* backing = m_closeButtonBackground.Get();
  // Nothing changes until both references are set, which the template does last. The component
  // sits on the parent of the two objects, so hiding them does not switch it off.
  if (!button || !backing) return;
  const bool show = CanShowBannerCloseButton();
  button->SetActive(show);
  backing->SetActive(show);
}

std::string TryCloseBannerPopUp::CloseBannerClientID() {
  const auto document = ZQCore::Umbrella::GameSettings().GetGameSettings();
  // Missing settings, a missing market section and an unset id all come out as an empty string,
  // which both callers take as no product.
  if (!document || !document->marketSettings) return {};
  return document->marketSettings->noAdsCloseBannerClientID;
}

bool TryCloseBannerPopUp::CanShowBannerCloseButton() {
  const std::string id = CloseBannerClientID();
  return !id.empty() && ZQCore::Umbrella::Market().GetProductWithClientID(id) != nullptr;
}

void TryCloseBannerPopUp::OnTryCloseBanner() {
  // Offline, the press ends in an info popup: no event is recorded and no purchase starts.
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    return;
  }
  ZQCore::AnalyticsAccess& analytics = ZQCore::Umbrella::Analytics();
  // The event is opened, labelled and closed before the product is looked up, so a press counts
  // even when there turns out to be nothing to buy.
  const int key = analytics.AddEventWithKey(std::make_shared<ZQAnalytics::Analytics::PlayerPopupSchema>(POPUP_TYPE));
  if (auto schema = analytics.GetOrJoinEventWithKey<ZQAnalytics::Analytics::PlayerPopupSchema>(key)) {
    schema->SetAppActionID("TryCloseBannerPopUp");
  }
  analytics.CloseEventWithKey<ZQAnalytics::Analytics::PlayerPopupSchema>(key);

  const std::string id = CloseBannerClientID();
  if (id.empty()) return;
  // Looked up again because the X was shown on the state at the last OnEnable, and the product may
  // be gone since.
  ZQCore::Services::IMarketManager::Product product = ZQCore::Umbrella::Market().GetProductWithClientID(id);
  if (!product) return;
  // The purchase may finish after this object is gone, so the callback holds a Ref and checks it
  // instead of capturing a bare pointer.
  ZQCore::Umbrella::Market().BuyProduct(product, [self = Engine::Ref<TryCloseBannerPopUp>(this)](
                                                     ZQCore::Services::IMarketManager::Product bought,
                                                     ZQMarket::PurchaseResult result) {
    if (TryCloseBannerPopUp* button = self.Get()) button->NoAdsFinished(std::move(bought), result);
  });
}

void TryCloseBannerPopUp::NoAdsFinished(ZQCore::Services::IMarketManager::Product /*product*/,
                                        ZQMarket::PurchaseResult result) {
  // Any other result leaves the X in place for another press.
  if (result == ZQMarket::PurchaseResult::SUCCESS) Destroy(gameObject());
}
