/*
 * Builds the reward screen's objects and runs it as a small state machine driven by button
 * presses, animation ends and ad results. Config settles the item and plays the reveal;
 * OnUnlockItemPressed opens the box and chooses the buttons; equip and later both grant the item
 * and end in ExitThenClose, which leads to the close callback. m_isUnlockAnimPlaying is the shared
 * busy flag: presses leave the reward alone while it is set, and a path that keeps the screen open
 * has to clear it. m_item may be null, meaning there is nothing to grant.
 */
#include "frontend/XPRewardScreen.h"

#include <functional>
#include <optional>
#include <utility>

#include "ads/VideoResult.h"
#include "core/events/OldUIEvents.h"
#include "core/localisation/TextFormat.h"
#include "core/notifications/NotificationRefresher.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "frontend/InventoryItemAccessor.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/XPManager.h"
#include "server/EconomyRecords.h"
#include "settings/SwervixSettingsRecords.h"

namespace OldCore::XP {

using ZQAds::Ads::VideoResult;
using ZQCore::Umbrella;

namespace {

bool Reachable() {
  return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

// Falls back to the key itself when no localisation service is registered, so labels still get
// some text.
std::string Localised(const std::string& key) {
  if (!Umbrella::IsRegistered(Umbrella::Entry::Localisation)) return key;
  return Umbrella::Localisation().GetLocalisedString(key);
}

bool HasPurchasedNoAds() {
  return Umbrella::IsRegistered(Umbrella::Entry::Market) && Umbrella::Market().HasPurchasedNoAds();
}

// A borrowed pointer, fetched anew by each caller rather than stored. It is null without a manager
// or without settings, so callers test it and use their own defaults.
const SwervixServerObject::XPSystemSettings* Settings() {
  XPManager* manager = XPManager::Instance();
  return manager ? manager->GetXPSettings().get() : nullptr;
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (Engine::GameObject* target = object.Get()) target->SetActive(shown);
}

void InfoPopup(std::optional<std::string> text) { Umbrella::Core().ShowPopUpInfo(nullptr, std::move(text)); }



Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// Both anchors sit at one point, so the size delta is the object's full size: {520, 180} gives a
// button 520 wide and 180 high.
Engine::GameObject* Placed(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor, Engine::Vector2 size) {
  Engine::GameObject* object = Child(parent, name);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  return object;
}

Engine::Text* Label(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor, const std::string& text) {
  auto* label = Placed(parent, name, anchor, {900, 120})->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(70);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  return label;
}

Engine::GameObject* ButtonObject(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor,
                                 const char* label, Engine::Color color, XPRewardScreen* screen,
                                 void (XPRewardScreen::*pressed)()) {
  Engine::GameObject* object = Placed(parent, name, anchor, {520, 180});
  object->AddComponent<Engine::Image>()->SetColor(color);
  Label(object, "Label", {0.5f, 0.5f}, label);
  object->AddComponent<Engine::Button>()->onClick.AddListener({screen, pressed});
  return object;
}

constexpr float REVEAL_SECONDS = 0.5f;
constexpr float OPEN_SECONDS = 0.75f;
constexpr float EXIT_SECONDS = 0.5f;
constexpr float LOOP_SECONDS = 1.0f;

}  // namespace

void XPRewardScreen::RegisterTemplate() {
  Engine::Templates::Register<XPRewardScreen>(TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("XPRewardScreen");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    root->AddComponent<Engine::Image>()->SetColor({0.05f, 0.05f, 0.12f, 0.92f});
    auto* animator = root->AddComponent<Engine::Animator>();
    // The curves find their target by the name "Box", which has to match the button built below.
    // Reveal widens it from 0 to 1 over 0.5 seconds; open flattens its height from 1 to 0 over
    // 0.75.
    animator->AddState(ANIM_REVEAL, REVEAL_SECONDS)
        .Curve("Box", Engine::AnimatedProperty::LocalScaleX, Engine::AnimationCurve::EaseInOut(0, 0, REVEAL_SECONDS, 1));
    animator->AddState(ANIM_ATTRACT_LOOP, LOOP_SECONDS, true);
    animator->AddState(ANIM_OPEN, OPEN_SECONDS)
        .Curve("Box", Engine::AnimatedProperty::LocalScaleY, Engine::AnimationCurve::EaseInOut(0, 1, OPEN_SECONDS, 0));
    animator->AddState(ANIM_OPENED_LOOP, LOOP_SECONDS, true);
    animator->AddState(ANIM_EXIT, EXIT_SECONDS);
    auto* uiAnimator = root->AddComponent<ZQCore::UIAnimator>();
    for (const char* state : {ANIM_REVEAL, ANIM_ATTRACT_LOOP, ANIM_OPEN, ANIM_OPENED_LOOP, ANIM_EXIT})
      uiAnimator->AddState(state);
    auto* screen = root->AddComponent<XPRewardScreen>();
    screen->m_screenID = UI::ScreenID::XP_REWARD_SCREEN;
    screen->m_animator = uiAnimator;
    ButtonObject(root, "Box", {0.5f, 0.55f}, "OPEN", {0.98f, 0.8f, 0.15f, 1}, screen, &XPRewardScreen::OnUnlockItemPressed);
    Engine::GameObject* reward = Placed(root, "Reward", {0.5f, 0.6f}, {900, 700});
    screen->m_cupImage = Placed(reward, "CupImage", {0.5f, 0.6f}, {400, 400})->AddComponent<Engine::Image>();
    screen->m_cupName = Label(reward, "CupName", {0.5f, 0.2f}, "");
    screen->m_chanceText = Label(reward, "ChanceText", {0.5f, 0.05f}, "");
    Engine::GameObject* group = Placed(root, "ButtonsGroup", {0.5f, 0.2f}, {1100, 600});
    group->SetActive(false);
    screen->m_buttonsGroup = group;
    const Engine::Color grey{0.6f, 0.6f, 0.6f, 1};
    Engine::GameObject* equip = ButtonObject(group, "EquipButton", {0.5f, 0.75f}, "EQUIP", {0.3f, 0.8f, 0.35f, 1},
                                             screen, &XPRewardScreen::OnEquipPressed);
    screen->m_equipButton = equip;
    screen->m_equipButtonVideoIcon = Placed(equip, "VideoIcon", {0.9f, 0.5f}, {80, 80});
    screen->m_laterButton = ButtonObject(group, "LaterButton", {0.25f, 0.3f}, "LATER", grey, screen, &XPRewardScreen::OnClosePressed);
    screen->m_rerollButton =
        ButtonObject(group, "RerollButton", {0.75f, 0.3f}, "REROLL", {0.2f, 0.55f, 0.95f, 1}, screen, &XPRewardScreen::OnRerollPressed);
    // Shares its spot with the later button. The handlers keep at most one of the two active;
    // showing both would make them overlap.
    screen->m_noThanksButton =
        ButtonObject(group, "NoThanksButton", {0.25f, 0.3f}, "NO THANKS", grey, screen, &XPRewardScreen::OnNoThanksPressed);
    return root;
  });
}

void XPRewardScreen::ShowVideoFailure(VideoResult result) {
  if (result == VideoResult::Failed) InfoPopup(Localised(NO_AD_TO_SHOW_TEXT));
  if (result == VideoResult::FailedNoInternet) InfoPopup(std::nullopt);
}

void XPRewardScreen::Config(Engine::Callback<> closeScreenCallBack, InventoryItem itemToGivePlayer,
                            bool shouldEquipBeFree, bool showRerollButton) {
  const SwervixServerObject::XPSystemSettings* settings = Settings();
  m_watchVideoToEquip = settings && settings->watchVideoToEquip;
  m_shouldEquipBeFree = shouldEquipBeFree;
  SetEquipVideoMark();
  m_closeCallback = std::move(closeScreenCallBack);
  m_shouldShowReollButton = showRerollButton;
  OldCore::UIEvents::SendXPRewardOpened();
  m_item = std::move(itemToGivePlayer);
  // The caller's item wins. A draw happens only without one and may itself give null; the panel
  // then stays unfilled and opening the box leads straight to the exit.
  if (!m_item) {
    if (XPManager* manager = XPManager::Instance()) m_item = manager->CalculateItemToUnlock("", false);
  }
  if (m_item) FillPanel();
  // Set before PlayThen, which may run AttractLoop at once; the other way round the flag would
  // stay set and the box could not be opened.
  m_isUnlockAnimPlaying = true;
  PlayThen(ANIM_REVEAL, &XPRewardScreen::AttractLoop);
}

// `then` runs when the animation ends, or before this method returns if nothing could be played,
// so callers set their state first. The callback goes through a Ref because the screen may be gone
// by the time the animation ends.
void XPRewardScreen::PlayThen(const char* animation, void (XPRewardScreen::*then)()) {
  ZQCore::UIAnimator* animator = m_animator.Get();
  const Engine::Ref<XPRewardScreen> self = this;
  const bool played = animator && animator->PlayAnimation(animation, [self, then] {
    if (XPRewardScreen* screen = self.Get()) (screen->*then)();
  });
  // Without its animation the step still completes, so the screen never stays busy.
  if (!played) (this->*then)();
}

void XPRewardScreen::AttractLoop() {
  if (ZQCore::UIAnimator* animator = m_animator.Get()) animator->PlayAnimation(ANIM_ATTRACT_LOOP);
  m_isUnlockAnimPlaying = false;
}

void XPRewardScreen::OpenedLoop() {
  if (ZQCore::UIAnimator* animator = m_animator.Get()) animator->PlayAnimation(ANIM_OPENED_LOOP);
  m_isUnlockAnimPlaying = false;
}

// Needs a non-null m_item, which both callers check. It runs again after a reroll to replace the
// first reward's details. Without theme information or a rarity the text is still formatted, with
// an empty string for the missing name.
void XPRewardScreen::FillPanel() {
  InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance();
  m_itemInfo = themes ? themes->GetItemInformation(m_item) : nullptr;
  if (m_itemInfo) {
    if (Engine::Image* image = m_cupImage.Get()) image->SetSprite(m_itemInfo->displayImage);
    if (Engine::Text* name = m_cupName.Get()) name->SetText(Localised(m_itemInfo->localisationKey));
  }
  std::string rarityName;
  if (ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory()) {
    if (const auto rarity = inventory->GetInventoryItemRarietyWithClientID(m_item->clientID))
      rarityName = Localised(rarity->name);
  }
  const std::string categoryName = m_itemInfo ? Localised(m_itemInfo->categoryLocalisationKey) : "";
  if (Engine::Text* chance = m_chanceText.Get())
    chance->SetText(ZQLocalisation::Localisation::TextFormat::Format(Localised(RARITY_ITEM_TEXT), rarityName, categoryName));
  SetEquipVideoMark();
}

// The mark shows only when a video is required, equipping is not free and ads have not been bought
// off. DecideLaterButton may hide it afterwards, so that has to run after this.
void XPRewardScreen::SetEquipVideoMark() {
  if (!m_equipButtonVideoIcon.Get()) return;
  if (!m_watchVideoToEquip || m_shouldEquipBeFree) {
    SetShown(m_equipButtonVideoIcon, false);
  } else {
    SetShown(m_equipButtonVideoIcon, !HasPurchasedNoAds());
  }
}

// With 1 item left there is no offer, with 2 there is, since a reroll needs another item to draw.
// m_rerolled limits it to one, and an unreachable network withdraws it.
bool XPRewardScreen::IsRerollOffered() const {
  XPManager* manager = XPManager::Instance();
  return m_shouldShowReollButton && manager && manager->NumberOfItemsLeftToUnlock() > 1 && !m_rerolled && Reachable();
}

// Later appears once the level is more than one above the delay: with a delay of 3, level 4 gives
// 3 < 3 and hides it, level 5 gives 3 < 4 and shows it. m_wasEquipLaterShown carries the outcome
// to OnEquipPressed, so a player with no alternative to equipping is not asked for a video, and
// the mark is hidden to match. Without a manager the level is 0 and the button stays hidden.
void XPRewardScreen::DecideLaterButton() {
  const SwervixServerObject::XPSystemSettings* settings = Settings();
  XPManager* manager = XPManager::Instance();
  const int delay = settings ? settings->delayLaterButtonForXLevels : 0;
  const int level = manager ? manager->GetLevel() : 0;
  if (delay < level - 1) {
    SetShown(m_laterButton, true);
    m_wasEquipLaterShown = true;
  } else {
    SetShown(m_laterButton, false);
    m_wasEquipLaterShown = false;
    SetShown(m_equipButtonVideoIcon, false);
  }
}

void XPRewardScreen::OnUnlockItemPressed() {
  if (m_isUnlockAnimPlaying || m_hasOpened) return;
  m_isUnlockAnimPlaying = true;
  // Stays set after OpenedLoop clears the busy flag, so a further press on the box cannot replay
  // the opening.
  m_hasOpened = true;
  if (!m_item) {
    // Nothing left to give: the box opens empty and the screen closes as later would.
    PlayThen(ANIM_OPEN, &XPRewardScreen::ExitThenClose);
    return;
  }
  PlayThen(ANIM_OPEN, &XPRewardScreen::OpenedLoop);
  const SwervixServerObject::XPSystemSettings* settings = Settings();
  const bool rerollOffered = IsRerollOffered();
  // In the two-stage flow the player first chooses between reroll and no thanks, and
  // OnNoThanksPressed then brings up equip. After a reroll the offer is gone, so the next opening
  // takes the other branch.
  if (settings && settings->twoStageUnlockReroll && rerollOffered) {
    SetShown(m_noThanksButton, true);
    SetShown(m_equipButton, false);
    SetShown(m_laterButton, false);
    SetShown(m_rerollButton, true);
  } else {
    SetShown(m_noThanksButton, false);
    DecideLaterButton();
    SetShown(m_equipButton, true);
    SetShown(m_rerollButton, rerollOffered);
  }
  SetShown(m_buttonsGroup, true);
}

void XPRewardScreen::OnNoThanksPressed() {
  if (m_isUnlockAnimPlaying) return;
  SetShown(m_rerollButton, false);
  SetShown(m_noThanksButton, false);
  DecideLaterButton();
  SetShown(m_equipButton, true);
  SetShown(m_buttonsGroup, true);
}

void XPRewardScreen::OnRerollPressed() {
  if (!Reachable()) {
    InfoPopup(std::nullopt);
    return;
  }
  if (m_rerolled || m_isUnlockAnimPlaying) return;
  m_rerolled = true;
  // Lets the box be opened again for the new reward. A skipped or failed video sets it back,
  // because the first reward is still the current one.
  m_hasOpened = false;
  // Busy until the video answers: an equip or later meanwhile would grant the reward being replaced.
  m_isUnlockAnimPlaying = true;
  StartRoutine(RerollAfterDelay());
}

Engine::Routine XPRewardScreen::RerollAfterDelay() {
  co_await Engine::WaitSeconds(DELAY_AFTER_REROLL_BUTTON_PRESSED);
  const Engine::Ref<XPRewardScreen> self = this;
  Umbrella::Ads().ShowRewardAd(REWARD_REROLL, [self](VideoResult result) {
    if (XPRewardScreen* screen = self.Get()) screen->HandleRerollVideo(result);
  });
}

// Only a finished video draws again; the other results keep the item. Each outcome clears the busy
// flag set by OnRerollPressed and hides the reroll button.
void XPRewardScreen::HandleRerollVideo(VideoResult result) {
  switch (result) {
    case VideoResult::Finished: {
      m_oldClientIDOfReward = m_item ? m_item->clientID : "";
      XPManager* manager = XPManager::Instance();
      // A reroll that draws nothing keeps the first reward.
      if (InventoryItem drawn = manager ? manager->CalculateItemToUnlock(m_oldClientIDOfReward, true) : nullptr)
        m_item = std::move(drawn);
      if (m_item) FillPanel();
      m_isUnlockAnimPlaying = false;
      PlayThen(ANIM_REVEAL, &XPRewardScreen::AttractLoop);
      break;
    }
    case VideoResult::Skipped:
      m_rerolled = false;
      m_hasOpened = true;
      if (ZQCore::UIAnimator* animator = m_animator.Get()) animator->PlayAnimation(ANIM_OPENED_LOOP);
      m_isUnlockAnimPlaying = false;
      break;
    case VideoResult::Failed:
    case VideoResult::FailedNoInternet:
      ShowVideoFailure(result);
      m_hasOpened = true;
      m_isUnlockAnimPlaying = false;
      break;
  }
  SetShown(m_rerollButton, false);
}

void XPRewardScreen::OnEquipPressed() {
  if (m_isUnlockAnimPlaying) return;
  m_isUnlockAnimPlaying = true;
  // A video is due only if later was offered too and ads were not bought off. When one is due but
  // the network is unreachable, the item is equipped straight away.
  const bool videoRequired = m_watchVideoToEquip && m_wasEquipLaterShown && !HasPurchasedNoAds();
  if (videoRequired && Reachable()) {
    const Engine::Ref<XPRewardScreen> self = this;
    Umbrella::Ads().ShowRewardAd(REWARD_SCREEN_EQUIP_REWARD_AD, [self](VideoResult result) {
      if (XPRewardScreen* screen = self.Get()) screen->HandleEquipVideo(result);
    });
    return;
  }
  Equip();
}

// Only a finished video earns the equip. Other results release the busy flag, so the player can
// press equip again or choose later; success leaves it set through the exit.
void XPRewardScreen::HandleEquipVideo(VideoResult result) {
  if (result == VideoResult::Finished) {
    Equip();
    return;
  }
  ShowVideoFailure(result);
  m_isUnlockAnimPlaying = false;
}

// The item goes into the inventory before it is equipped. The busy flag, still set from
// OnEquipPressed, keeps a second press from repeating the transaction.
void XPRewardScreen::Equip() {
  if (!m_item) {
    ExitThenClose();
    return;
  }
  m_didEquip = true;
  if (ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory())
    inventory->DoInventoryTransaction(m_item, 1);
  if (InventoryItemThemeManager* themes = InventoryItemThemeManager::Instance()) themes->EquipItem(m_item, "");
  ExitThenClose();
}

void XPRewardScreen::OnClosePressed() {
  if (m_isUnlockAnimPlaying) return;
  // Set before the grant, so a second press cannot add the item twice.
  m_isUnlockAnimPlaying = true;
  m_didEquip = false;
  if (m_item) {
    if (ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory())
      inventory->DoInventoryTransaction(m_item, 1);
    OldCore::Notifications::NotificationRefresher::SendLocalNotification(m_item->clientID, INVENTORY);
  }
  ExitThenClose();
}

// Raises the flag itself because the empty box arrives here from an animation's end. Close does
// not clear it, so presses during the exit are ignored.
void XPRewardScreen::ExitThenClose() {
  m_isUnlockAnimPlaying = true;
  PlayThen(ANIM_EXIT, &XPRewardScreen::Close);
}

// The callback comes last, so this method touches nothing of the screen after its owner has
// reacted.
void XPRewardScreen::Close() {
  OldCore::UIEvents::SendXPRewardClosed();
  if (m_closeCallback) m_closeCallback();
}

void XPRewardScreen::AnimEventPlaySound(std::shared_ptr<ZQAudio::AudioClipReference> clip) {
  if (!Umbrella::IsRegistered(Umbrella::Entry::Audio)) return;
  Umbrella::Audio().PlaySFX(std::move(clip), 0, true, false, nullptr, 2, 1.0f);
}

// `type` has to be the number of a HapticType value, as it is cast unchanged.
void XPRewardScreen::AnimEventHaptic(int type) {
  if (!Umbrella::IsRegistered(Umbrella::Entry::Haptics)) return;
  Umbrella::Haptics().Trigger(static_cast<ZQCore::HapticsAccess::HapticType>(type));
}

}  // namespace OldCore::XP
