/*
 * Grants an unlocked theme and shows its picture in a popup. Config makes the grant as soon as it
 * is called, so the buttons merely decide what follows: Continue pushes the customise screen and
 * scrolls it to m_product, while Close sends a local notification for it. Config must therefore
 * run before either press, since it sets m_product and the visibility of the close button. Market,
 * settings and audio are reached through Umbrella after a check that they are registered.
 */
#include "frontend/PopUpNewThemeUnlocked.h"

#include <utility>

#include "core/audio/AudioSoundList.h"
#include "core/notifications/NotificationRefresher.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/SwervixCustomiseScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "gameplay/AudioChannels.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace {
using ZQCore::Umbrella;
}

void PopUpNewThemeUnlocked::RegisterTemplate() {
  Engine::Templates::Register<PopUpNewThemeUnlocked>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame =
        ZQCore::DefaultTemplates::BuildPopupFrame("PopUpNewThemeUnlocked", "New theme unlocked", "");
    auto* popup = frame.root->AddComponent<PopUpNewThemeUnlocked>();
    Engine::GameObject* picture = Engine::GameObject::Create("DisplayImage");
    picture->transform()->SetParent(frame.panel->transform(), false);
    auto* pictureRect = picture->AddComponent<Engine::RectTransform>();
    pictureRect->SetAnchoredPosition({0, 40});
    pictureRect->SetSizeDelta({300, 300});
    auto* image = picture->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    popup->m_displayImage = image;
    ZQCore::DefaultTemplates::AddButton(frame, "ContinueButton", "Continue")
        ->onClick.AddListener({popup, &PopUpNewThemeUnlocked::OnContinuePressed});
    Engine::Button* close = ZQCore::DefaultTemplates::AddButton(frame, "CloseButton", "X");
    // The button shares its builder with Continue, so its rectangle is overridden here to make a
    // 100 by 100 square at an offset of its own.
    auto* closeRect = close->gameObject()->GetComponent<Engine::RectTransform>();
    closeRect->SetAnchoredPosition({380, 250});
    closeRect->SetSizeDelta({100, 100});
    close->onClick.AddListener({popup, &PopUpNewThemeUnlocked::OnClosePressed});
    popup->m_closeButton = close->gameObject();
    return frame.root;
  });
}

bool PopUpNewThemeUnlocked::ShowCloseButton() {
  if (!Umbrella::IsRegistered(Umbrella::Entry::GameSettings)) return false;
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  return settings && settings->customiseScreenGameSettings && settings->customiseScreenGameSettings->showNewThemeCloseButton;
}

// The two pointers serve different ends: product is granted and remembered, item picks the
// picture. Calling this again with the same product makes another transaction of 1, so it belongs
// once per popup.
void PopUpNewThemeUnlocked::Config(std::shared_ptr<ZQServer::Requests::Product> product,
                                   std::shared_ptr<ZQServer::Requests::InventoryItem> item, int /*level*/) {
  m_product = std::move(product);
  if (m_product && Umbrella::IsRegistered(Umbrella::Entry::Market)) {
    ZQCore::LegacyAccess& inventory = Umbrella::Market().Deprecated();
    // Looked up by the product's code. An unknown code is logged and the popup still shows,
    // without a grant.
    if (const auto granted = inventory.GetInventoryItemWithCode(m_product->code)) {
      inventory.DoInventoryTransaction(granted, 1);
    } else {
      Engine::Log::Warning("PopUpNewThemeUnlocked: no inventory item '" + m_product->code + "' to grant");
    }
  }
  InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance();
  // The cast gives null for a null asset or one of another type, and the image then keeps what the
  // template gave it.
  const auto asset = themes ? std::dynamic_pointer_cast<ThemeScriptableAccessor>(themes->GetItemInformation(item)) : nullptr;
  if (Engine::Image* image = m_displayImage.Get(); image && asset && asset->highResDisplayImage) {
    image->SetSprite(asset->highResDisplayImage);
  }
  if (Engine::GameObject* close = m_closeButton.Get()) close->SetActive(ShowCloseButton());
}

void PopUpNewThemeUnlocked::OnContinuePressed() {
  UI::Screen* pushed = SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::CUSTOMISATION_SCREEN, false);
  // A null or different screen fails the cast; the sound and the close below still follow.
  if (auto* screen = dynamic_cast<SwervixCustomiseScreen*>(pushed)) screen->ScrollToProduct(m_product, true);
  if (Umbrella::IsRegistered(Umbrella::Entry::Audio)) {
    ZQCore::AudioAccess& audio = Umbrella::Audio();
    if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
      audio.PlayOneShotSFX(sounds->BUTTON_POSITIVE, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
    }
  }
  Close();
}

void PopUpNewThemeUnlocked::OnClosePressed() {
  if (m_product) {
    // The notice is keyed by clientID, whereas the grant in Config used code.
    OldCore::Notifications::NotificationRefresher::SendLocalNotification(m_product->clientID, INVENTORY);
  }
  Close();
}

void PopUpNewThemeUnlocked::Close() { PopUpBase::Close(true); }
