/*
 * Runs a popup around a nested video widget that has a template of its own. RegisterTemplates must
 * come before Initialise, which stores the cost, instantiates the widget by path if none is set,
 * and hands it a callback. When coins are awarded, that callback compares the market balance with
 * the stored cost and closes the popup if it is covered. A separate component swaps in the
 * double-coin picture on waking.
 */
#include "frontend/PopUpNeedMoreCoins.h"

#include "core/audio/AudioSoundList.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/Currencies.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "frontend/SwervixProducts.h"
#include "gameplay/AudioChannels.h"

namespace {

Engine::GameObject* BuildVideoWidget() {
  Engine::GameObject* root = Engine::GameObject::Create("WatchVideoForCoinsWidget");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta({500, 160});
  root->AddComponent<Engine::Image>()->SetColor({0.95f, 0.65f, 0.1f, 1});
  auto* button = root->AddComponent<Engine::Button>();
  Engine::GameObject* label = Engine::GameObject::Create("CoinAmountText");
  label->transform()->SetParent(root->transform(), false);
  auto* text = label->AddComponent<Engine::Text>();
  text->SetFontSize(44);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetRaycastTarget(false);
  label->AddComponent<Engine::RectTransform>()->SetSizeDelta({500, 160});
  auto* widget = root->AddComponent<WatchVideoForCoinsWidget>();
  widget->m_coinAmountText = text;
  button->onClick.AddListener({widget, &WatchVideoForCoinsWidget::OnVideoRewardPressed});
  return root;
}

}  // namespace

void PopUpNeedMoreCoins::RegisterTemplates() {
  Engine::Templates::Register<WatchVideoForCoinsWidget>(VIDEO_WIDGET_TEMPLATE, &BuildVideoWidget);
  Engine::Templates::Register<PopUpNeedMoreCoins>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame =
        ZQCore::DefaultTemplates::BuildPopupFrame("PopUpNeedMoreCoins", "Not enough coins", "");
    auto* popup = frame.root->AddComponent<PopUpNeedMoreCoins>();
    Engine::GameObject* parent = Engine::GameObject::Create("VideoRewardParent");
    parent->transform()->SetParent(frame.panel->transform(), false);
    parent->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -60});
    popup->m_videoRewardParent = parent->transform();
    // This template leaves m_existingVideoWidget empty, so Initialise builds the widget from this
    // path.
    popup->m_videoWidget = VIDEO_WIDGET_TEMPLATE;
    ZQCore::DefaultTemplates::AddButton(frame, "CloseButton", "Close")
        ->onClick.AddListener({popup, &PopUpNeedMoreCoins::OnClosePressed});
    return frame.root;
  });
}

void PopUpNeedMoreCoins::Initialise(int productCost, const std::string& clientID, Engine::Transform* parent) {
  m_productCost = productCost;
  if (parent) transform()->SetParent(parent, false);
  WatchVideoForCoinsWidget* widget = m_existingVideoWidget.Get();
  if (!widget) {
    Engine::GameObject* copy = Engine::Templates::Instantiate(m_videoWidget);
    widget = copy ? copy->GetComponent<WatchVideoForCoinsWidget>() : nullptr;
    if (copy && m_videoRewardParent) copy->transform()->SetParent(m_videoRewardParent.Get(), false);
  }
  // With no widget to offer, the popup stays open with its close button.
  if (!widget) return;
  // The video may end after the popup has gone, so the callback holds a Ref and does nothing once
  // that is empty.
  const Engine::Ref<PopUpNeedMoreCoins> self(this);
  widget->Config(
      [self] {
        if (PopUpNeedMoreCoins* popup = self.Get()) popup->CoinsAwardedCallback();
      },
      m_productCost, clientID);
}

// The balance is read afresh, not worked out from the award. With a cost of 500, a balance of 450
// leaves the popup open for another video and 500 closes it.
void PopUpNeedMoreCoins::CoinsAwardedCallback() {
  const int balance = ZQCore::Umbrella::Market().GetBalanceForCurrency(ZQMarket::Currencies::CURRENCY_COINS);
  if (balance >= m_productCost) PopUpBase::Close(true);
}

// Declaring Close() here hides the base's Close(bool) by name, hence the qualified call.
void PopUpNeedMoreCoins::Close() { PopUpBase::Close(true); }

void PopUpNeedMoreCoins::OnClosePressed() {
  ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->AUDIO_XP_AUDIO_BACK, 2.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
  PopUpBase::Close(true);
}

// Checked once, on waking: an item bought later shows on the next instance. A missing image or
// sprite leaves the picture as it was.
void DoubleCoinImageSwap::Awake() {
  Engine::Image* image = m_image.Get();
  if (!image || !m_doubleImage || !SwervixProducts::HasDoubleCoins()) return;
  image->SetSprite(m_doubleImage);
  image->SetPreserveAspect(true);
}
