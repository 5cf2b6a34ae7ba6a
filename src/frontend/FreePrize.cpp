/*
 * Runs a timed coin prize from one saved number, the time of the last collection. The button works
 * out the remaining wait from it at every update, and a press opens the collect popup when the
 * wait is over or the video popup while it still runs. A rewarded video moves the saved time back,
 * which shortens the wait for everything that reads it; collecting sets it to the present and
 * starts a routine that credits the coins, counts the shown number down and closes the popup. The
 * builders at the end create the button and both popups and connect their handlers.
 */
#include "frontend/FreePrize.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "ads/VideoResultPopups.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/SwervixProducts.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/GameBuckets.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace {

using ZQCore::Umbrella;

// Null when the settings service is not registered, when it has no document yet, or when the
// document has no free-prize part, so each caller needs an answer for null. The shared pointer
// keeps the record alive while the caller uses it.
std::shared_ptr<SwervixServerObject::FreePrizeSettings> Settings() {
  if (!Umbrella::IsRegistered(Umbrella::Entry::GameSettings)) return nullptr;
  const auto document = Umbrella::GameSettings().GetGameSettings();
  return document ? document->freePrizeSettings : nullptr;
}

// 0 means that no time has been saved; FreePrizeButton::Awake replaces it.
int64_t LastUsedTime() { return Umbrella::Core().GetLong(BucketFreePrize::LAST_USED_TIME, 0); }
void SetLastUsedTime(int64_t ms) { Umbrella::Core().SetLong(BucketFreePrize::LAST_USED_TIME, ms); }

// Without localisation the key itself is returned, so the text shows the key instead of staying
// empty.
std::string Localised(const std::string& key) {
  if (!Umbrella::IsRegistered(Umbrella::Entry::Localisation)) return key;
  return Umbrella::Localisation().GetLocalisedString(key);
}

void PlayNotNow() {
  if (!Umbrella::IsRegistered(Umbrella::Entry::Audio)) return;
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->AUDIO_SFX_NOT_NOW, 2.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
}

bool Online() { return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable; }

// An unset handle, or one whose text is gone, is skipped, so callers need no check of their own.
void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
  if (Engine::Text* t = text.Get()) t->SetText(value);
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// With a wait of 14,400,000 ms, a last collection at 1,000,000 and a present time of 4,600,000,
// the result is 10,800,000 ms, or three hours. Null settings give 0, which the button treats as
// ready.
int64_t FreePrizeButton::CalculateTimeRemaining() {
  const auto settings = Settings();
  if (!settings) return 0;
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  // Once the wait is over the difference turns negative and is held at 0. The explicit type is
  // needed because the literal 0 is an int and the two arguments must agree.
  return std::max<int64_t>(0, LastUsedTime() + settings->time - now);
}

int64_t FreePrizeButton::ApplyRemainingTimeInFormat(Engine::Text* textComp) {
  const int64_t remaining = CalculateTimeRemaining();
  if (textComp) textComp->SetText(FreePrizeVideoPopup::MilisecondsToHoursAndMinutesString(remaining));
  return remaining;
}

void FreePrizeButton::Awake() {
  // On the first run the saved time is 0, which would make the prize ready at once. Saving the
  // present time makes a new player wait the full period first.
  if (LastUsedTime() == 0) SetLastUsedTime(ZQCore::Utils::TimeUtils::GetEpochTimeMills());
  UpdateRemainingTimeRemaining();
}

void FreePrizeButton::Update() { UpdateRemainingTimeRemaining(); }

// The text is rewritten at every call, but an animation is requested only when readiness changes,
// so the loop is not asked to play again each frame. The flag starts false, so a button that wakes
// during the wait requests nothing and relies on the animator's entry state for its default look.
void FreePrizeButton::UpdateRemainingTimeRemaining() {
  const int64_t remaining = ApplyRemainingTimeInFormat(m_timerText.Get());
  const bool ready = remaining <= 0;
  if (ready == m_readyToCollect) return;
  m_readyToCollect = ready;
  if (ZQCore::UIAnimator* animator = m_animator.Get()) {
    animator->PlayAnimation(ready ? ANIM_FREEPRIZEOPENLOOP : ANIM_FREEPRIZEDEFAULT);
  }
}

// Calculates the wait afresh instead of reading the flag, so the choice of popup fits the moment
// of the press and not the last update.
void FreePrizeButton::OnPressedCollect() {
  if (CalculateTimeRemaining() <= 0) {
    ZQCore::PopUpBase::ShowPopup<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, nullptr);
  } else {
    ZQCore::PopUpBase::ShowPopup<FreePrizeVideoPopup>(FreePrizeVideoPopup::TEMPLATE_PATH, nullptr);
  }
}

// Rounds down: 5,430,000 ms is 5430 s, giving 1 hour and 90 % 60 = 30 minutes. Hours are not
// folded into days, so 25 hours stay 25. Anything under a minute shows as 0 hours and 0 minutes
// although the prize is not ready yet.
std::string FreePrizeVideoPopup::MilisecondsToHoursAndMinutesString(int64_t ms) {
  const int64_t seconds = ms / 1000;
  const int64_t hours = seconds / 3600;
  const int64_t minutes = (seconds / 60) % 60;
  using ZQLocalisation::Localisation::TextFormat;
  return TextFormat::Format(Localised("FreePrizePopUp.Hour"), hours) + " " +
         TextFormat::Format(Localised("FreePrizePopUp.Min"), minutes);
}

// The remaining time is written once here and again after a rewarded video; it does not tick while
// the popup is open.
void FreePrizeVideoPopup::Awake() {
  SetText(m_remainingTimeText, MilisecondsToHoursAndMinutesString(FreePrizeButton::CalculateTimeRemaining()));
  const auto settings = Settings();
  // The record's default serves the label only. RemoveTimeAndConfigure shortens the wait just when
  // real settings exist.
  const int64_t removed = settings ? settings->videoRemoveTime : SwervixServerObject::FreePrizeSettings().videoRemoveTime;
  SetText(m_removeTimeText, ZQLocalisation::Localisation::TextFormat::Format(
                                Localised("FreePrizeVideoPopup.RemoveTime"), MilisecondsToHoursAndMinutesString(removed)));
}

void FreePrizeVideoPopup::OnRemoveTimePressed() {
  if (!Online()) {
    Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    return;
  }
  // Hidden first: a video that ends at once calls back before the request returns.
  gameObject()->SetActive(false);
  // The popup can be destroyed while the video plays. The handle then gives null and the result is
  // dropped, where a captured this would dangle.
  const Engine::Ref<FreePrizeVideoPopup> self(this);
  Umbrella::Ads().ShowRewardAd(LOCATION_REWARD_AD, [self](ZQAds::Ads::VideoResult result) {
    if (FreePrizeVideoPopup* popup = self.Get()) popup->FinishVideoCallback(result);
  });
}

// The popup was hidden for the video, so it is shown again whatever the result. The wait is cut
// only when the result popups answer true; otherwise the player is back where they were and can
// try again.
void FreePrizeVideoPopup::FinishVideoCallback(ZQAds::Ads::VideoResult result) {
  gameObject()->SetActive(true);
  Show(m_reduceTimeButton, true);
  if (ZQAds::Ads::VideoResultPopups::Show(result)) RemoveTimeAndConfigure();
}

void FreePrizeVideoPopup::RemoveTimeAndConfigure() {
  const auto settings = Settings();
  // Moving the saved time back is the same as shortening the wait: with 40 minutes left and 30
  // removed, 10 remain. If more is removed than was left, the remaining time reads 0 and the
  // surplus is lost, since collecting saves the present time.
  if (settings) SetLastUsedTime(LastUsedTime() - settings->videoRemoveTime);
  const int64_t remaining = FreePrizeButton::CalculateTimeRemaining();
  SetText(m_remainingTimeText, MilisecondsToHoursAndMinutesString(remaining));
  // With time still left the popup stays open, so another video can be watched.
  if (remaining > 0) return;
  PlayNotNow();
  Close(true);
  // ShowPopup is static, so no member of this popup is touched after Close.
  ShowPopup<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, nullptr);
}

void FreePrizeVideoPopup::OnClosePressed() {
  PlayNotNow();
  Close(true);
}

void FreePrizeCollectPopup::Awake() {
  const auto settings = Settings();
  // Without settings the prize is always ready: paying the record's default at every press would
  // hand out coins without end.
  m_coinsToAward = settings ? SwervixProducts::GetCoinsToAward(settings->coinsAwarded) : 0;
  SetText(m_winningsText, "+" + std::to_string(m_coinsToAward));
}

// The new wait starts at the press and not at the end of the count-down, so leaving midway does
// not leave the prize ready again.
void FreePrizeCollectPopup::OnCollectPressed() {
  ResetTimer();
  StartCollection();
}

void FreePrizeCollectPopup::OnDoublePressed() {
  if (Online()) {
    Show(m_doubleTimeButton, false);
  } else {
    Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
  }
}

// Closing leaves the saved time alone, so an uncollected prize stays ready.
void FreePrizeCollectPopup::OnClosePressed() {
  PlayNotNow();
  Close(true);
}

void FreePrizeCollectPopup::ResetTimer() { SetLastUsedTime(ZQCore::Utils::TimeUtils::GetEpochTimeMills()); }

// The list copies the three handles, not the buttons, so the calls reach the real ones.
void FreePrizeCollectPopup::SetButtonsInteractable(bool value) {
  for (const auto& ref : {m_collectButton, m_doubleButton, m_closeButton}) {
    if (Engine::Button* button = ref.Get()) button->SetInteractable(value);
  }
}

// The buttons go off before the routine starts: a second press on Collect during the count-down
// would start another routine and credit the coins again. They are not switched back on here,
// because the routine ends by closing the popup.
void FreePrizeCollectPopup::StartCollection() {
  SetButtonsInteractable(false);
  Show(m_coinAnimateObject, true);
  StartRoutine(CountDown(Engine::Ref<FreePrizeCollectPopup>(this)));
}

// Static, with a handle in place of this, because the popup may be destroyed while the routine
// waits.
Engine::Routine FreePrizeCollectPopup::CountDown(Engine::Ref<FreePrizeCollectPopup> self) {
  FreePrizeCollectPopup* popup = self.Get();
  if (!popup) co_return;
  const int coins = popup->m_coinsToAward;
  // The whole amount is credited before the first wait; what follows only changes the shown
  // number. Losing the popup midway therefore costs the player nothing.
  if (coins > 0) SwervixProducts::AwardCoins(coins, COIN_DESCRIPTION, false);
  // Spreads any amount over the same time. With 50 coins, one second and a physics step of 0.02 s,
  // each step takes off 1 coin, so about 50 steps are needed. With 0 coins the loop closes the
  // popup on its first pass.
  const float coinsPerSecond = static_cast<float>(coins) / TIME_TO_AWARD_COINS;
  float left = static_cast<float>(coins);
  while (true) {
    // Fetched again after every wait, as the pointer from the previous pass may no longer be
    // valid.
    popup = self.Get();
    if (!popup) co_return;
    // Tested before the subtraction, so the final "+0" stays on screen for one step before the
    // popup closes.
    if (left <= 0) {
      popup->Close(true);
      co_return;
    }
    // The fixed step matches the physics-step wait below; another delta would change how long the
    // count-down takes. The lower bound stops the last step from showing a negative number.
    left = std::max(0.0f, left - coinsPerSecond * Engine::Time::fixedDeltaTime());
    const std::string shown = "+" + std::to_string(static_cast<int>(left));
    SetText(popup->m_winningsText, shown);
    SetText(popup->m_winningsDoubledText, shown);
    co_await Engine::NextPhysicsStep();
  }
}

void FreePrizeCollectPopup::ShowContent(bool isVisible) {
  Show(m_content, isVisible);
  Show(m_image, isVisible);
}

void FreePrizeCollectPopup::FinishVideoCallback(ZQAds::Ads::VideoResult result) {
  ShowContent(true);
  if (ZQAds::Ads::VideoResultPopups::Show(result)) {
    m_coinsToAward *= 2;
    StartDoubleCollection();
  } else {
    StartCollection();
  }
  ResetTimer();
}

void FreePrizeCollectPopup::StartDoubleCollection() {
  SetButtonsInteractable(false);
  if (Engine::Text* text = m_winningsText.Get()) text->gameObject()->SetActive(false);
  if (Engine::Text* text = m_winningsDoubledText.Get()) {
    text->gameObject()->SetActive(true);
    text->SetText("+" + std::to_string(m_coinsToAward));
  }
  StartRoutine(DoubleCountDown(Engine::Ref<FreePrizeCollectPopup>(this)));
}

Engine::Routine FreePrizeCollectPopup::DoubleCountDown(Engine::Ref<FreePrizeCollectPopup> self) {
  co_await Engine::WaitSeconds(TIME_TO_WAIT_FOR_DOUBLE_COUNTDOWN);
  if (FreePrizeCollectPopup* popup = self.Get()) popup->StartCollection();
}

namespace FreePrize {
namespace {

using ZQCore::DefaultTemplates::PopupFrame;

// Moves the button after the frame has added it, since the popups here choose their own positions.
Engine::Button* PlaceButton(const PopupFrame& frame, const char* name, const char* label, Engine::Vector2 at) {
  Engine::Button* button = ZQCore::DefaultTemplates::AddButton(frame, name, label);
  button->gameObject()->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(at);
  return button;
}

Engine::GameObject* BuildVideoPopup() {
  // The body text is empty because the two labels below carry the content, which the popup's Awake
  // fills in.
  PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("FreePrizeVideoPopup", "Free prize", "");
  auto* popup = frame.root->AddComponent<FreePrizeVideoPopup>();
  popup->m_remainingTimeText = ZQCore::DefaultTemplates::AddLabel(frame, "RemainingTimeText", "", 56, {0, 90});
  popup->m_removeTimeText = ZQCore::DefaultTemplates::AddLabel(frame, "RemoveTimeText", "", 40, {0, -30});
  Engine::Button* reduce = PlaceButton(frame, "ReduceTimeButton", "Watch video", {-220, -220});
  reduce->onClick.AddListener({popup, &FreePrizeVideoPopup::OnRemoveTimePressed});
  // Kept as an object and not as a button, because the popup only shows it.
  popup->m_reduceTimeButton = reduce->gameObject();
  PlaceButton(frame, "CloseButton", "Close", {220, -220})->onClick.AddListener({popup, &FreePrizeVideoPopup::OnClosePressed});
  return frame.root;
}

Engine::GameObject* BuildCollectPopup() {
  PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("FreePrizeCollectPopup", "Free prize", "");
  auto* popup = frame.root->AddComponent<FreePrizeCollectPopup>();
  Engine::GameObject* content = Engine::GameObject::Create("Content");
  content->transform()->SetParent(frame.panel->transform(), false);
  content->AddComponent<Engine::RectTransform>();
  popup->m_content = content;
  popup->m_image = frame.body->gameObject();
  popup->m_winningsText = ZQCore::DefaultTemplates::AddLabel(frame, "WinningsText", "", 80, {0, 60});
  Engine::Text* doubled = ZQCore::DefaultTemplates::AddLabel(frame, "WinningsDoubledText", "", 80, {0, 60});
  // Both winnings labels have the same position, so the doubled one starts hidden to keep them
  // from overlapping.
  doubled->gameObject()->SetActive(false);
  popup->m_winningsDoubledText = doubled;
  Engine::GameObject* coins = Engine::GameObject::Create("CoinAnimation");
  coins->transform()->SetParent(frame.panel->transform(), false);
  coins->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 200});
  // Hidden until StartCollection shows it.
  coins->SetActive(false);
  popup->m_coinAnimateObject = coins;
  Engine::Button* collect = PlaceButton(frame, "CollectButton", "Collect", {-220, -220});
  collect->onClick.AddListener({popup, &FreePrizeCollectPopup::OnCollectPressed});
  popup->m_collectButton = collect;
  Engine::Button* twice = PlaceButton(frame, "DoubleButton", "Double", {220, -220});
  twice->onClick.AddListener({popup, &FreePrizeCollectPopup::OnDoublePressed});
  popup->m_doubleButton = twice;
  // The same button is held twice: as a button to switch its interaction and as an object to hide
  // it.
  popup->m_doubleTimeButton = twice->gameObject();
  Engine::Button* close = PlaceButton(frame, "CloseButton", "X", {380, 250});
  close->gameObject()->GetComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
  close->onClick.AddListener({popup, &FreePrizeCollectPopup::OnClosePressed});
  popup->m_closeButton = close;
  return frame.root;
}

// Shared by the state's length and both scale curves, so the growth ends exactly when the loop
// does.
constexpr float OPEN_LOOP_SECONDS = 1.0f;

}  // namespace

// The parent must not be null. The button is built straight into the tree and is not registered as
// a template.
FreePrizeButton* BuildButton(Engine::GameObject* parent) {
  Engine::GameObject* root = Engine::GameObject::Create("FreePrizeButton");
  root->transform()->SetParent(parent->transform(), false);
  auto* rect = root->AddComponent<Engine::RectTransform>();
  // Equal minimum and maximum anchors pin the button to one point of the parent, so it keeps its
  // 240 by 200 size when the parent's size changes.
  rect->SetAnchors({0.85f, 0.7f}, {0.85f, 0.7f});
  rect->SetSizeDelta({240, 200});
  root->AddComponent<Engine::Image>()->SetColor({0.95f, 0.75f, 0.2f, 1});
  auto* button = root->AddComponent<Engine::Button>();
  // The animator wakes before the button, which plays its first look while waking.
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->AddState(FreePrizeButton::ANIM_FREEPRIZEDEFAULT, 0);
  // The empty path means the animated object itself, so the whole button, timer text included,
  // grows by a tenth on both axes.
  animator->AddState(FreePrizeButton::ANIM_FREEPRIZEOPENLOOP, OPEN_LOOP_SECONDS, true)
      .Curve("", Engine::AnimatedProperty::LocalScaleX, Engine::AnimationCurve::EaseInOut(0, 1, OPEN_LOOP_SECONDS, 1.1f))
      .Curve("", Engine::AnimatedProperty::LocalScaleY, Engine::AnimationCurve::EaseInOut(0, 1, OPEN_LOOP_SECONDS, 1.1f));
  // Has to be the default look, as the button requests no animation while its readiness is still
  // false.
  animator->SetEntryState(FreePrizeButton::ANIM_FREEPRIZEDEFAULT);
  auto* ui = root->AddComponent<ZQCore::UIAnimator>();
  ui->AddState(FreePrizeButton::ANIM_FREEPRIZEDEFAULT);
  ui->AddState(FreePrizeButton::ANIM_FREEPRIZEOPENLOOP);
  ui->SetAnimator(animator);
  Engine::GameObject* label = Engine::GameObject::Create("TimerText");
  label->transform()->SetParent(root->transform(), false);
  auto* labelRect = label->AddComponent<Engine::RectTransform>();
  // Stretches over the lower 40% of the button, 80 of its 200 units, and follows its size.
  labelRect->SetAnchors({0, 0}, {1, 0.4f});
  labelRect->SetSizeDelta({0, 0});
  auto* timer = label->AddComponent<Engine::Text>();
  timer->SetFontSize(40);
  timer->SetAlignment(Engine::TextAnchor::MiddleCenter);
  timer->SetColor({1, 1, 1, 1});
  // The label lies over the button, so it leaves presses to the button beneath.
  timer->SetRaycastTarget(false);
  auto* prize = root->AddComponent<FreePrizeButton>();
  prize->m_timerText = timer;
  prize->m_animator = ui;
  button->onClick.AddListener({prize, &FreePrizeButton::OnPressedCollect});
  return prize;
}

// Must run before either popup is first opened, since both are asked for by these paths.
void RegisterTemplates() {
  Engine::Templates::Register<FreePrizeVideoPopup>(FreePrizeVideoPopup::TEMPLATE_PATH, &BuildVideoPopup);
  Engine::Templates::Register<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, &BuildCollectPopup);
}

}  // namespace FreePrize
