/*
 * Decides which buttons the start screen offers for the car in the carousel, and carries out what
 * they do: race, buy with coins, or watch a video towards the unlock. OnSelectionChanged stores
 * the cell and configures two purchase buttons, whose presses come back through
 * ButtonPressCallback. Purchases and videos finish later in callbacks, and a purchase result or a
 * counted video ends in Refresh, which runs the stored selection through OnSelectionChanged again.
 * The purchase buttons hold no rules of their own beyond how each kind of unlock looks.
 */
#include "frontend/CTAButtons.h"

#include <algorithm>
#include <cctype>

#include "ads/VideoResultPopups.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "server/EconomyRecords.h"

namespace {

using ZQServer::Requests::ProductExtensions;
using ButtonDef = CTAButtons::ButtonDef;

// A reference that is unset or whose object is gone is skipped, so callers need no check.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// The key itself without a text manager.
std::string Localised(const std::string& key) {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Localisation)) return key;
  return ZQCore::Umbrella::Localisation().GetLocalisedString(key);
}

bool MarketKnown() { return ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market); }

// The count is saved separately for each client ID and is 0 for a car with no video watched yet.
int VideosWatched(const std::string& clientID) {
  return ZQCore::Umbrella::Core().GetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, 0, clientID);
}

}  // namespace

void CTAButtons::Awake() { GameEvents::RefreshInventoryItems.Add(this, &CTAButtons::HandleRefresh); }

// Removes what Awake added, so that the event does not call into a destroyed component.
void CTAButtons::OnDestroy() { GameEvents::RefreshInventoryItems.Remove(this); }

// Takes the data by value, which lets Refresh pass m_data itself. Both purchase buttons start as
// HIDDEN and change only for a car that is not owned.
void CTAButtons::OnSelectionChanged(std::optional<CellData> data) {
  m_data = std::move(data);
  ButtonDef left = ButtonDef::HIDDEN;
  ButtonDef right = ButtonDef::HIDDEN;
  if (!m_data || !m_data->product || !m_data->itemAccessor) {
    // A carousel with no car at all (no catalogue yet) must not lock the player out: the equipped
    // car races. Otherwise this is the next car's dark cell.
    const CarSelectWidget* carousel = m_carSelectWidget.Get();
    // Without a carousel this is false, so the locked label is shown and not the play button.
    const bool noCars = carousel && carousel->cells().empty();
    Show(m_playButton, noCars);
    Show(m_unlockCarInXLevels, !noCars);
  } else {
    SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
    // Without theme utilities the car counts as not owned, so its unlock buttons are offered
    // instead of play.
    const bool owned = themes && themes->IsItemUnlocked(m_data->itemAccessor);
    Show(m_playButton, owned);
    Show(m_unlockCarInXLevels, false);
    if (!owned) {
      // NUM matches no unlock type, so the first call excludes nothing. Each call writes its
      // answer into exclude, and the second then looks for a different one. A car with 3 videos
      // and a cost of 500 gets VIDEO on the left and COINS on the right; one with only a cost gets
      // COINS and HIDDEN.
      ButtonDef exclude = ButtonDef::NUM;
      left = GetUnlockType(*m_data->product, exclude);
      right = GetUnlockType(*m_data->product, exclude);
    }
  }
  // Both buttons share one callback, and the definition passed to it tells which kind was pressed.
  const Engine::Callback<ButtonDef> pressed{this, &CTAButtons::ButtonPressCallback};
  if (StartScreenPurchaseButtons* button = m_leftButton.Get()) button->Config(m_data, left, pressed);
  if (StartScreenPurchaseButtons* button = m_rightButton.Get()) button->Config(m_data, right, pressed);
}

// Video comes before coins, and an option needs a requirement or cost of at least 1. Only the
// previous answer is remembered, so the method suits two calls in a row: a third could return
// VIDEO again.
CTAButtons::ButtonDef CTAButtons::GetUnlockType(const ZQServer::Requests::Product& product, ButtonDef& toExclude) {
  const int videos = product.extraData ? product.extraData->rewardVideoRequirement : 0;
  if (videos >= 1 && toExclude != ButtonDef::VIDEO) {
    toExclude = ButtonDef::VIDEO;
  } else if (ProductExtensions::GetCost(product) >= 1 && toExclude != ButtonDef::COINS) {
    toExclude = ButtonDef::COINS;
  } else {
    toExclude = ButtonDef::HIDDEN;
  }
  return toExclude;
}

void CTAButtons::ButtonPressCallback(ButtonDef def) {
  if (def == ButtonDef::COINS) {
    TryPurchase(def);
  } else if (def == ButtonDef::VIDEO) {
    WatchVideoForCarButtonPressed();
  }
}

void CTAButtons::TryPurchase(ButtonDef def) {
  if (def != ButtonDef::COINS || !m_data || !m_data->product || !MarketKnown()) return;
  ZQCore::MarketAccess& market = ZQCore::Umbrella::Market();
  // A player who is short of coins gets a popup with the cost, and no purchase is started.
  if (!market.CanAffordProduct(m_data->product)) {
    auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpNeedMoreCoins>(NEED_MORE_COINS_POPUP, nullptr);
    if (popup) {
      std::string clientID = m_data->itemAccessor ? m_data->itemAccessor->clientID : std::string();
      // The lambda takes unsigned char because tolower is undefined for negative char values.
      std::transform(clientID.begin(), clientID.end(), clientID.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      popup->Initialise(ProductExtensions::GetCost(*m_data->product), clientID, nullptr);
    }
    return;
  }
  // The result can arrive after this bar is gone, so the callback holds a Ref and does nothing if
  // it no longer resolves. The video callback below does the same.
  const Engine::Ref<CTAButtons> self(this);
  market.BuyProduct(m_data->product, [self](Product product, ZQMarket::PurchaseResult result) {
    if (CTAButtons* bar = self.Get()) bar->PurchaseCallback(std::move(product), result);
  });
}

void CTAButtons::PurchaseCallback(Product product, ZQMarket::PurchaseResult result) {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  if (result == ZQMarket::PurchaseResult::SUCCESS && product && inventory) {
    // A product can carry several item codes. Each one found overwrites the same saved value, so
    // the last one stays. Codes without an inventory item are skipped.
    for (const std::string& code : ProductExtensions::GetInventoryItemCodes(*product)) {
      if (const auto item = inventory->GetInventoryItemWithCode(code)) {
        ZQCore::Umbrella::Core().SetString(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID, item->clientID);
      }
    }
  }
  // Runs after a failed purchase too, so the buttons match the current state whatever the result.
  Refresh();
}

void CTAButtons::WatchVideoForCarButtonPressed() {
  // Without a network no ad is requested; the player sees an information popup instead.
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    return;
  }
  const Engine::Ref<CTAButtons> self(this);
  ZQCore::Umbrella::Ads().ShowRewardAd(REWARD_FOR_CAR, [self](ZQAds::Ads::VideoResult result) {
    if (CTAButtons* bar = self.Get()) bar->WatchVideoForCarCallback(result);
  });
}

void CTAButtons::WatchVideoForCarCallback(ZQAds::Ads::VideoResult result) {
  // The popup helper both reports the result to the player and decides, by its return value,
  // whether the video counts.
  if (ZQAds::Ads::VideoResultPopups::Show(result)) TryRewardCar();
}

void CTAButtons::TryRewardCar() {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  const auto item = inventory && m_data && m_data->itemAccessor
                        ? inventory->GetInventoryItemWithClientID(m_data->itemAccessor->clientID)
                        : nullptr;
  // The product is looked up through the item's code because the video requirement is stored on
  // the product, not on the item.
  const auto product = item ? ZQCore::Umbrella::Market().GetProductWithCode(item->code) : nullptr;
  if (!item || !product) {
    Engine::Log::Warning("CTAButtons: the rewarded car has no inventory item or product; nothing granted");
    return;
  }
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetString(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID, item->clientID);
  // Adds this video to the saved count. With 3 required and 1 saved, this call stores 2 and grants
  // nothing; the next stores 3 and grants the car. Without a requirement the first video is
  // enough.
  const int watched = VideosWatched(item->clientID) + 1;
  core.SetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, watched, item->clientID);
  const int needed = product->extraData ? product->extraData->rewardVideoRequirement : 0;
  if (watched >= needed) inventory->DoInventoryTransaction(item, 1);
  Refresh();
}

// Does nothing if the connection check fails. With no car selected, or no inventory item for it,
// nothing is equipped and the race starts with the car already equipped.
void CTAButtons::OnStartPressed() {
  if (!ZQCore::Umbrella::Core().CheckForConnectionToPlay(nullptr)) return;
  CarSelectWidget* carousel = m_carSelectWidget.Get();
  const auto selected = carousel ? carousel->CurrentlySelectedCar() : nullptr;
  // The race car is made from the equipped car, so the selection is equipped first.
  if (selected) {
    ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
    const auto item = inventory ? inventory->GetInventoryItemWithClientID(selected->clientID) : nullptr;
    if (InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance(); themes && item) {
      themes->EquipItem(item, SwervixThemeUtils::CAR_CATEGORY_ID);
    }
  }
  if (StartScreen* screen = m_startScreen.Get()) screen->OnPlayPressed();
}

// Reapplies the stored selection, so ownership and video counts are read afresh, then has the
// carousel redraw its cells.
void CTAButtons::Refresh() {
  OnSelectionChanged(m_data);
  if (CarSelectWidget* carousel = m_carSelectWidget.Get()) carousel->RefreshVisuals();
}

void StartScreenPurchaseButtons::Config(std::optional<CellData> data, ButtonDef def,
                                        Engine::Callback<ButtonDef> callback) {
  // The data must be stored before SetVisualState runs, as the label is built from it.
  m_data = std::move(data);
  m_buttonDef = def;
  m_buttonPressedCallback = callback;
  SetVisualState(def);
}

void StartScreenPurchaseButtons::SetVisualState(ButtonDef def) {
  // HIDDEN, and any other value that is not a way to unlock, switches the whole button off.
  if (def != ButtonDef::COINS && def != ButtonDef::VIDEO) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  const bool video = def == ButtonDef::VIDEO;
  std::string cost;
  if (m_data && m_data->product) {
    const ZQServer::Requests::Product& product = *m_data->product;
    if (video) {
      const int needed = product.extraData ? product.extraData->rewardVideoRequirement : 0;
      const int watched = m_data->itemAccessor ? VideosWatched(m_data->itemAccessor->clientID) : 0;
      // Shows the videos still to watch, not the total: 3 needed with 1 watched gives 2.
      cost = ZQLocalisation::Localisation::TextFormat::Format(
          Localised("CustomiseCell.WatchVideo"), needed - watched);
    } else {
      cost = product.priceCountry;
    }
  }
  // Without a product the text is set to empty, so a cost from an earlier car does not stay on the
  // button.
  if (Engine::Text* text = m_costText.Get()) text->SetText(cost);
  if (Engine::Image* icon = m_videoIcon.Get()) icon->gameObject()->SetActive(video);
  if (Engine::Image* icon = m_coinIcon.Get()) icon->gameObject()->SetActive(!video);
}

void StartScreenPurchaseButtons::OnButtonPressed() {
  if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) {
    ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
    if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
      audio.PlayOneShotSFX(sounds->PRESSED_PURCHASE_BUTTON, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
    }
  }
  // Passes on the definition from the last Config, so one handler can serve both buttons. The
  // sound before it is optional: without audio the press still goes through.
  m_buttonPressedCallback(m_buttonDef);
}
