/*
 * Runs a reward screen on which the player opens coin bags, and builds its templates in code. Each
 * step plays an animation whose end calls the next step, from the pick through the opening to the
 * offer of another bag or the exit. An event inside the opening animation spawns the coin widget
 * and raises m_currentCoinIndex, which then decides what a press means and which loop plays. The
 * widget awards the coins through an event of its own. The rating flow skips the picking and opens
 * one bag with a given amount.
 */
#include "frontend/CoinRewardSequence.h"

#include <utility>

#include "ads/VideoResult.h"
#include "core/events/OldUIEvents.h"
#include "core/ui/PopUpBase.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/NamedOperations.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/CoinWidget.h"
#include "frontend/ScreenManager.h"
#include "frontend/SwervixProducts.h"
#include "frontend/XPManager.h"
#include "settings/SwervixSettingsRecords.h"

namespace OldCore::XP {

using ZQAds::Ads::VideoResult;
using ZQCore::Umbrella;

namespace {

constexpr float PICK_SECONDS = 0.4f;
constexpr float OPEN_SECONDS = 0.75f;
// This has to stay below OPEN_SECONDS: the event raises m_currentCoinIndex, and RewardOpened, at
// the end of the same animation, leads to a choice based on it.
constexpr float SPAWN_AT_SECONDS = 0.3f;
constexpr float SHORT_SECONDS = 0.5f;
constexpr float LOOP_SECONDS = 1.0f;
constexpr float PAY_SECONDS = 0.5f;
// The coins are awarded at this point of the pay animation, so it has to lie within PAY_SECONDS.
constexpr float PAY_AT_SECONDS = 0.25f;

Engine::GameObject* Child(Engine::GameObject* parent, const char* name, Engine::Vector2 anchor = {0.5f, 0.5f},
                          Engine::Vector2 size = {300, 300}) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  auto* rect = child->AddComponent<Engine::RectTransform>();
  // Equal anchors pin the child to one point of its parent, so its size is fixed: {0.5, 0.3} is
  // halfway across and 30% of the way up.
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  return child;
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (Engine::GameObject* target = object.Get()) target->SetActive(shown);
}

bool Reachable() {
  return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

const SwervixServerObject::XPSystemSettings* Settings() {
  XPManager* manager = XPManager::Instance();
  return manager ? manager->GetXPSettings().get() : nullptr;
}

}  // namespace

void CoinRewardSequence::RegisterTemplate() {
  // Animation events find their method by name. These strings must match the ones given to Event
  // below, or the coin widget is not spawned and the coins are not paid.
  Engine::NamedOperations::Register<CoinRewardSequence>("AnimEventSpawnXpRewardCoinWidget",
                                                         &CoinRewardSequence::AnimEventSpawnXpRewardCoinWidget);
  Engine::NamedOperations::Register<XPRewardCoinWidget>("AnimEventRewardPlayerWithCoins",
                                                         &XPRewardCoinWidget::AnimEventRewardPlayerWithCoins);
  Engine::Templates::Register<CoinRewardSequence>(TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("CoinRewardSequence");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    root->AddComponent<Engine::Image>()->SetColor({0.05f, 0.05f, 0.12f, 0.92f});
    auto* animator = root->AddComponent<Engine::Animator>();
    auto* uiAnimator = root->AddComponent<ZQCore::UIAnimator>();
    // Each state goes into both animators under the same name and must stay in both, as the screen
    // plays through the UIAnimator while lengths and events belong to the Animator.
    auto state = [&](const char* name, float seconds, bool loop = false) -> Engine::AnimatorState& {
      uiAnimator->AddState(name);
      return animator->AddState(name, seconds, loop);
    };
    state(ANIM_SEQUENCE_REVEAL, SHORT_SECONDS);
    state(ANIM_ATTRACT_LOOP, LOOP_SECONDS, true);
    for (const char* pick : ANIM_FIRST_PICK) state(pick, PICK_SECONDS);
    for (const char* pick : ANIM_ANOTHER_PICK) state(pick, PICK_SECONDS);
    state(ANIM_OPEN, OPEN_SECONDS).Event(SPAWN_AT_SECONDS, "AnimEventSpawnXpRewardCoinWidget");
    state(ANIM_OPEN_ANOTHER_REVEAL, SHORT_SECONDS);
    state(ANIM_OPEN_ANOTHER_LOOP, LOOP_SECONDS, true);
    state(ANIM_XP_EXIT, SHORT_SECONDS);

    auto* screen = root->AddComponent<CoinRewardSequence>();
    screen->m_screenID = UI::ScreenID::XP_REWARD_SCREEN;
    screen->m_animator = uiAnimator;
    screen->m_screenAnim = uiAnimator;
    screen->m_coinWidgetModel = CoinWidget::TEMPLATE_PATH;
    screen->m_xpCoinRewardWidget = XPRewardCoinWidget::TEMPLATE_PATH;
    screen->m_coinWidgetContainer = Child(root, "CoinWidgetContainer", {1, 1}, {320, 180});
    screen->m_tapToOpen = Child(root, "TapToOpen", {0.5f, 0.3f}, {600, 100});
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Bag" + std::to_string(i);
      // The bags stand at 0.25, 0.5 and 0.75 of the width. Their order in m_buttonList is also the
      // index passed to OnCoinBagPressed and used to choose the pick animation.
      Engine::GameObject* bag = Child(root, name.c_str(), {0.25f + 0.25f * static_cast<float>(i), 0.55f});
      bag->AddComponent<Engine::Image>()->SetColor({0.98f, 0.8f, 0.15f, 1});
      // The listener keeps a handle and looks it up on each press, so a press after the screen is
      // gone does nothing. The index is copied because the loop goes on changing it.
      const Engine::Ref<CoinRewardSequence> self = screen;
      bag->AddComponent<Engine::Button>()->onClick.AddListener(Engine::Callback<>(
          screen, [self, i] {
            if (CoinRewardSequence* target = self.Get()) target->OnCoinBagPressed(i);
          },
          Engine::Ref<Engine::Object>(screen)));
      Engine::GameObject* icon = Child(bag, "VideoIcon", {0.9f, 0.9f}, {80, 80});
      screen->m_buttonList.push_back(bag);
      screen->m_videoIcons.push_back(icon);
    }
    Engine::GameObject* close = Child(root, "NoThanksButton", {0.5f, 0.15f}, {520, 180});
    close->AddComponent<Engine::Image>()->SetColor({0.6f, 0.6f, 0.6f, 1});
    close->AddComponent<Engine::Button>()->onClick.AddListener({screen, &CoinRewardSequence::OnCloseRewardPressed});
    // It stays hidden until RewardOpened, so the player cannot leave by it before a bag has been
    // opened.
    close->SetActive(false);
    screen->m_noThanksButton = close;
    screen->m_coinParticleEffectsLow = Child(root, "CoinParticlesLow");
    screen->m_coinParticleEffectsMed = Child(root, "CoinParticlesMed");
    screen->m_coinParticleEffectsHigh = Child(root, "CoinParticlesHigh");
    // All three effects start hidden; the spawn event shows the one that suits the amount.
    for (const auto& effect : {screen->m_coinParticleEffectsLow, screen->m_coinParticleEffectsMed,
                               screen->m_coinParticleEffectsHigh})
      effect->SetActive(false);
    return root;
  });
  Engine::Templates::Register<XPRewardCoinWidget>(XPRewardCoinWidget::TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("XPRewardCoinWidget");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({300, 120});
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->AddState(XPRewardCoinWidget::ANIM_PAY, PAY_SECONDS).Event(PAY_AT_SECONDS, "AnimEventRewardPlayerWithCoins");
    // As the entry state, the pay animation starts by itself, and nothing else has to trigger the
    // award. Config must therefore set the amount right after the widget is created.
    animator->SetEntryState(XPRewardCoinWidget::ANIM_PAY);
    auto* widget = root->AddComponent<XPRewardCoinWidget>();
    auto* text = Child(root, "CoinText", {0.5f, 0.5f}, {300, 120})->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    widget->m_coinText = text;
    return root;
  });
}

// Plays an animation and continues with the given method when it ends. If the animation cannot be
// played, the method runs at once, so a missing animator or state does not stall the sequence. The
// end may come after the screen is gone, hence the handle.
void CoinRewardSequence::PlayThen(const char* animation, void (CoinRewardSequence::*then)()) {
  ZQCore::UIAnimator* animator = m_screenAnim.Get();
  const Engine::Ref<CoinRewardSequence> self = this;
  const bool played = animator && animator->PlayAnimation(animation, [self, then] {
    if (CoinRewardSequence* screen = self.Get()) (screen->*then)();
  });
  if (!played) (this->*then)();
}

void CoinRewardSequence::Play(const char* animation) {
  if (ZQCore::UIAnimator* animator = m_screenAnim.Get()) animator->PlayAnimation(animation);
}

void CoinRewardSequence::Config(Engine::Callback<> closeScreenCallBack, InventoryItem /*itemToGivePlayer*/,
                                bool /*shouldEquipBeFree*/, bool /*showRerollButton*/) {
  m_closeCallback = std::move(closeScreenCallBack);
  XPManager* manager = XPManager::Instance();
  const XPManager::LevelSettings level = manager ? manager->GetSettingsForCurrentLevel() : nullptr;
  // When the level has no currency values, m_coinValues is left as it was; CoinValue then answers
  // 0 for each index the list does not cover.
  if (level && level->currencyUnlocks && level->currencyUnlocks->values) m_coinValues = *level->currencyUnlocks->values;
  m_flowState = FlowState::STANDARD;
  CreateCoinWidget();
  PlayThen(ANIM_SEQUENCE_REVEAL, &CoinRewardSequence::OpenAnotherLoop);
}

// One amount and no reveal or pick: the bag opens straight away, and RewardOpened hands control
// back through the callback.
void CoinRewardSequence::ConfigAsCurrencyGiveAway(Engine::Callback<> closeScreenCallBack, int coinValue) {
  m_flowState = FlowState::RATING;
  m_closeCallback = std::move(closeScreenCallBack);
  m_coinValues = {coinValue};
  CreateCoinWidget();
  OpenBag();
}

void CoinRewardSequence::CreateCoinWidget() {
  Engine::GameObject* container = m_coinWidgetContainer.Get();
  if (!container || m_coinWidgetModel.empty()) return;
  Engine::GameObject* widget = Engine::Templates::Instantiate(m_coinWidgetModel, container->transform());
  if (auto* coins = widget ? widget->GetComponent<CoinWidget>() : nullptr)
    coins->Config(CoinWidget::BehaviourType::CUSTOMISE_SCREEN, true);
}

// The setting and the purchase are both needed. The market is asked only once it is known to be
// registered.
bool CoinRewardSequence::IsSecondBagFree() const {
  const SwervixServerObject::XPSystemSettings* settings = Settings();
  return settings && settings->secondRewardUnlockFreeWithNoAds && Umbrella::IsRegistered(Umbrella::Entry::Market) &&
         Umbrella::Market().HasPurchasedNoAds();
}

// Past the end of the list a bag is worth 0: with values {50, 100}, index 1 gives 100 and index 2
// gives 0.
int CoinRewardSequence::CoinValue(size_t index) const { return index < m_coinValues.size() ? m_coinValues[index] : 0; }

void CoinRewardSequence::HideBag(int index) {
  if (index >= 0 && static_cast<size_t>(index) < m_buttonList.size()) SetShown(m_buttonList[static_cast<size_t>(index)], false);
}

void CoinRewardSequence::OnCoinBagPressed(int buttonIndex) {
  // The index is kept because the video's result arrives later and does not say which bag was
  // pressed.
  m_lastButtonPressIndex = buttonIndex;
  if (buttonIndex < 0 || buttonIndex > 2) return;
  if (m_flowState == FlowState::RATING) {
    OpenBag();
    return;
  }
  const auto pick = static_cast<size_t>(buttonIndex);
  // The count of opened bags decides the press: the first bag opens without a video, the second
  // needs one unless it is free, and from 2 on a press does nothing.
  if (m_currentCoinIndex == 0) {
    HideBag(buttonIndex);
    PlayThen(ANIM_FIRST_PICK[pick], &CoinRewardSequence::OpenBag);
  } else if (m_currentCoinIndex == 1) {
    if (IsSecondBagFree()) {
      HideBag(buttonIndex);
      // The second bag is the last one, so RewardOpened is told to leave rather than offer
      // another.
      m_shouldScreenCloseAfterNextAnim = true;
      PlayThen(ANIM_ANOTHER_PICK[pick], &CoinRewardSequence::OpenBag);
    } else if (!Reachable()) {
      ZQCore::PopUpBase::ShowPopup<PopUpNoConnection>(NO_CONNECTION_POPUP, nullptr);
    } else {
      const Engine::Ref<CoinRewardSequence> self = this;
      // The screen may have closed by the time the video ends, so the result goes through the
      // handle and is dropped if the screen is gone.
      Umbrella::Ads().ShowRewardAd(REWARD_FOR_COINS, [self](VideoResult result) {
        if (CoinRewardSequence* screen = self.Get()) screen->HandleVideo(result);
      });
    }
  }
}

void CoinRewardSequence::HandleVideo(VideoResult result) {
  // Any result but Finished leaves the bag visible and the closing flag unset, so the same bag can
  // be pressed again.
  if (result != VideoResult::Finished) {
    ShowVideoFailure(result);
    return;
  }
  HideBag(m_lastButtonPressIndex);
  m_shouldScreenCloseAfterNextAnim = true;
  PlayThen(ANIM_ANOTHER_PICK[static_cast<size_t>(m_lastButtonPressIndex)], &CoinRewardSequence::OpenBag);
}

void CoinRewardSequence::OpenBag() { PlayThen(ANIM_OPEN, &CoinRewardSequence::RewardOpened); }

// Called by name during ANIM_OPEN. With values {100, 50} the first bag compares 100 with 50 and
// gets the high effect; the second compares 50 with 100 and gets low or medium at random. Equal
// amounts also get low or medium, while the rating flow keeps the high one.
void CoinRewardSequence::AnimEventSpawnXpRewardCoinWidget() {
  const int current = CoinValue(static_cast<size_t>(m_currentCoinIndex));
  Engine::Ref<Engine::GameObject> effect = m_coinParticleEffectsHigh;
  if (m_flowState != FlowState::RATING) {
    const int other = CoinValue(m_currentCoinIndex == 1 ? 0 : 1);
    if (current <= other) effect = Engine::Random::value() > 0.5f ? m_coinParticleEffectsLow : m_coinParticleEffectsMed;
  }
  SetShown(effect, true);
  if (static_cast<size_t>(m_currentCoinIndex) >= m_coinValues.size())
    Engine::Log::Warning("CoinRewardSequence: no coin value for bag " + std::to_string(m_currentCoinIndex + 1) + "; it pays 0");
  Engine::GameObject* widget = m_xpCoinRewardWidget.empty()
                                   ? nullptr
                                   : Engine::Templates::Instantiate(m_xpCoinRewardWidget, transform());
  // The widget makes the award, so without its template the bag opens but pays nothing.
  if (auto* coins = widget ? widget->GetComponent<XPRewardCoinWidget>() : nullptr) coins->Config(current);
  // This comes last because the value, the comparison and the warning above all need the index of
  // the bag being opened.
  ++m_currentCoinIndex;
}

void CoinRewardSequence::RewardOpened() {
  SetShown(m_noThanksButton, true);
  SetShown(m_tapToOpen, false);
  // The rating flow ends here: the callback's owner decides what follows, and this screen does not
  // pop itself.
  if (m_flowState == FlowState::RATING) {
    if (m_closeCallback) m_closeCallback();
    return;
  }
  if (m_shouldScreenCloseAfterNextAnim) {
    Exit();
    return;
  }
  // The next bag needs no video in this case, so the icons that announce one are removed before
  // the offer is revealed.
  if (IsSecondBagFree()) {
    for (const auto& icon : m_videoIcons) SetShown(icon, false);
  }
  PlayThen(ANIM_OPEN_ANOTHER_REVEAL, &CoinRewardSequence::OpenAnotherLoop);
}

// Follows both reveals. Index 0 means that no bag has been opened yet, which calls for the attract
// loop.
void CoinRewardSequence::OpenAnotherLoop() {
  Play(m_currentCoinIndex == 0 ? ANIM_ATTRACT_LOOP : ANIM_OPEN_ANOTHER_LOOP);
}

void CoinRewardSequence::OnCloseRewardPressed() { Exit(); }

void CoinRewardSequence::Exit() { PlayThen(ANIM_XP_EXIT, &CoinRewardSequence::Exited); }

void CoinRewardSequence::Exited() {
  // The event goes out before the pop, so its listeners run while this screen has not yet been
  // popped.
  OldCore::UIEvents::SendXPRewardClosed();
  if (UI::ScreenManager* screens = UI::ScreenManager::Instance()) screens->PopScreen();
}

// The text shows the value passed in, while the sum to pay is what GetCoinsToAward makes of it,
// held until the animation event.
void XPRewardCoinWidget::Config(int coin) {
  if (Engine::Text* text = m_coinText.Get()) text->SetText(std::to_string(coin));
  m_coinsToGivePlayer = SwervixProducts::GetCoinsToAward(coin);
}

// Every firing pays the full sum again, so the pay state must not loop.
void XPRewardCoinWidget::AnimEventRewardPlayerWithCoins() {
  SwervixProducts::AwardCoins(m_coinsToGivePlayer, COIN_COLLECTION_DESCRIPTION, false);
}

}  // namespace OldCore::XP
