#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "ads/AdBreakPopup.h"
#include "ads/RewardAdBlocker.h"
#include "analytics/RatePopUp.h"
#include "app/GamePlayers.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/ScrollRect.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/CTAButtons.h"
#include "frontend/CarSelectCell.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/FreePrize.h"
#include "frontend/PopUpNewThemeUnlocked.h"
#include "frontend/PopUpSettings.h"
#include "frontend/ScreenManager.h"
#include "frontend/ScrollViewHelpers.h"
#include "frontend/SlowDownPowerUp.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixCustomiseScreen.h"
#include "frontend/WatchVideoForCoinsWidget.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"
#include "server/EconomyRecords.h"

namespace Swervix::App {
namespace {

PlayConfig g_config;
int64_t g_levelsEnded = 0;

// How long the game-over screen shows before the autopilot leaves it, seconds of real time.
constexpr double GAME_OVER_PRESS_DELAY = 1.0;
// How long the customise screen shows before the autopilot goes back, seconds of real time: its
// scroll to a new theme takes one.
constexpr double CUSTOMISE_BACK_DELAY = 2.0;
// How long after a reward video the autopilot waits for its result before it leaves, seconds of real
// time: the result reaches only a widget that still exists.
constexpr double VIDEO_RESULT_DELAY = 0.5;

// How long before a corner's centre line the turn starts, in seconds at the car's speed: the turn
// itself and the slide until the grip holds again.
constexpr float CORNER_LEAD_SECONDS = 0.2f;

// How fast the finger drags the carousel, content units per second: below the speed at which the
// carousel stops snapping, so the released carousel settles on the car the finger brought in.
constexpr float CAROUSEL_DRAG_SPEED = 360.0f;

// After the new-car popup closes, how long the autopilot waits for the carousel to start turning to
// the car (it waits half a second first), seconds of real time.
constexpr double NEW_CAR_SCROLL_WAIT = 1.0;

// How long a purchase may take to come back before the autopilot plays anyway, seconds of real time.
constexpr double PURCHASE_WAIT = 2.0;

bool ParseSeconds(std::string_view text, double& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0;
}

// Presses a button one frame after it was first seen pressable, so a press never lands in the frame
// that made the button ready.
class PendingPress {
 public:
  void Watch(Engine::Button* button) {
    const bool ready = button && button->IsInteractable();
    if (!ready || button->instanceId() != m_button) {
      m_button = button ? button->instanceId() : Engine::ObjectId{};
      m_seenAt = ready ? Engine::Time::frameCount() : -1;
      m_pressed = false;
    } else if (m_seenAt < 0) {
      m_seenAt = Engine::Time::frameCount();
    }
  }
  void PressIfDue(Engine::Button* button) {
    if (!button || m_pressed || m_seenAt < 0 || button->instanceId() != m_button) return;
    if (Engine::Time::frameCount() > m_seenAt && button->Click()) m_pressed = true;
  }
  // The button being watched has been pressed, and is still pressable.
  bool pressed() const { return m_pressed; }

 private:
  Engine::ObjectId m_button;
  int m_seenAt = -1;
  bool m_pressed = false;
};

// Whether a car heading along the axis it came by is within the lead of a corner section's centre
// line: the turn takes that long, with the slide after it, to bring the car onto that line.
bool ReachedTurn(const Car& car, const TrackSection& corner, bool comingAlongX) {
  const Engine::Vector3 position = car.transform()->position();
  const Engine::Vector3 centre = corner.transform()->position();
  const Engine::Rigidbody* body = car.GetRigidbody();
  const float lead = (body ? body->velocity().magnitude() : 0) * CORNER_LEAD_SECONDS;
  return comingAlongX ? position.x >= centre.x - lead : position.z >= centre.z - lead;
}

// Which way the car should head: +x (the pointer held) along a horizontal section, +z (released)
// along a vertical one. A corner section lies past the end of the section before it and spans its
// whole width, so the car keeps its old heading onto it and turns near its centre line, whether that
// section is still ahead or already under the car.
bool ShouldHeadAlongX(const Car& car, const TrackController& track) {
  const TrackSection* section = car.CurrentTrackSection();
  if (!section) section = car.LastTrackSection();
  const int index = section ? track.GetTrackSectionIndex(section) : -1;
  if (index < 0) return car.GetDirection() == Direction::RIGHT;
  const bool alongX = section->IsHorizontal();
  const TrackSection* previous = track.GetTrackSection(index - 1);
  if (previous && previous->IsHorizontal() != alongX && !ReachedTurn(car, *section, !alongX)) return !alongX;
  const TrackSection* next = track.GetTrackSection(index + 1);
  if (next && next->IsHorizontal() != alongX && ReachedTurn(car, *next, alongX)) return !alongX;
  return alongX;
}

class Autopilot final : public Engine::Component {
 protected:
  void Update() override {
    PressButtons();
    if (g_config.taps.empty()) {
      Steer();
    } else {
      PlayTaps();
    }
  }
  void LateUpdate() override {
    VisitSettings();
    m_play.Watch(PlayButton());
    m_start.Watch(StartButton());
    m_notNow.Watch(NotNowButton());
    m_prize.Watch(FreePrizeButton());
    m_collect.Watch(CollectButton());
    m_continue.Watch(ContinueButton());
    m_newCarContinue.Watch(NewCarContinueButton());
    m_buy.Watch(CoinsButton());
    m_adBreak.Watch(AdBreakButton());
    WatchGameOver();
    WatchCustomise();
  }

 private:
  static UI::Screen* Top() {
    UI::ScreenManager* manager = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
    return manager ? manager->GetCurrentScreen() : nullptr;
  }
  static Engine::Button* PlayButton() {
    if (XPHoldsPlay()) return nullptr;
    auto* screen = dynamic_cast<StartScreen*>(Top());
    return screen ? screen->m_playButton.Get() : nullptr;
  }
  template <class T>
  static T* OpenPopup() {
    T* popup = Engine::Object::FindObjectOfType<T>();
    return popup && !popup->closing() ? popup : nullptr;
  }
  // The start screen's free prize once it is ready and nothing covers it.
  static Engine::Button* FreePrizeButton() {
    auto* screen = dynamic_cast<StartScreen*>(Top());
    auto* prize = screen ? screen->gameObject()->GetComponentInChildren<::FreePrizeButton>() : nullptr;
    if (!prize || !prize->readyToCollect()) return nullptr;
    auto* button = prize->GetComponent<Engine::Button>();
    return button && button->IsInteractable() ? button : nullptr;
  }
  static Engine::Button* CollectButton() {
    auto* popup = OpenPopup<FreePrizeCollectPopup>();
    return popup ? popup->m_collectButton.Get() : nullptr;
  }
  // The new theme's Continue, which leads to the customise screen.
  static Engine::Button* ContinueButton() {
    auto* popup = OpenPopup<PopUpNewThemeUnlocked>();
    Engine::Transform* button = popup ? popup->transform()->Find("Panel/ContinueButton") : nullptr;
    return button ? button->gameObject()->GetComponent<Engine::Button>() : nullptr;
  }
  // A ready prize is collected (one press a visit: a prize without its popup does not hold the race),
  // and a new theme looked at, before the next race.
  bool FreePrizeHoldsPlay() const {
    return (FreePrizeButton() && !m_prize.pressed()) || OpenPopup<FreePrizeCollectPopup>() ||
           OpenPopup<FreePrizeVideoPopup>() || OpenPopup<PopUpNewThemeUnlocked>();
  }
  // On the customise screen: online one coin video, then back once the screen has had its time.
  void WatchCustomise() {
    auto* screen = dynamic_cast<SwervixCustomiseScreen*>(Top());
    const Engine::ObjectId id = screen ? screen->instanceId() : Engine::ObjectId{};
    if (id != m_customise) {
      m_customise = id;
      m_customiseSeenAt = Engine::Time::realtimeSinceStartupAsDouble();
      m_customiseVideoTried = false;
      m_customiseLeft = false;
    }
  }
  void PressCustomise() {
    auto* screen = dynamic_cast<SwervixCustomiseScreen*>(Top());
    if (!screen || screen->instanceId() != m_customise || m_customiseLeft) return;
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // A reward video is under way while its blocker is up or the ad shows.
    if (Engine::Object::FindObjectOfType<ZQAds::UI::RewardAdBlocker>() || ZQCore::AdsAccess::IsAdShowing()) {
      m_customiseBusyAt = now;
      return;
    }
    if (!m_customiseVideoTried &&
        Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable) {
      auto* widget = screen->gameObject()->GetComponentInChildren<WatchVideoForCoinsWidget>();
      Engine::Button* video = widget ? widget->gameObject()->GetComponentInChildren<Engine::Button>() : nullptr;
      if (video && video->IsInteractable()) {
        m_customiseVideoTried = true;
        video->Click();
        return;
      }
    }
    if (now - m_customiseSeenAt < CUSTOMISE_BACK_DELAY || now - m_customiseBusyAt < VIDEO_RESULT_DELAY) return;
    Engine::Transform* back = screen->transform()->Find("BackButton");
    Engine::Button* button = back ? back->gameObject()->GetComponent<Engine::Button>() : nullptr;
    if (button && button->Click()) m_customiseLeft = true;
  }
  static Engine::Button* StartButton() {
    auto* screen = dynamic_cast<GameScreen*>(Top());
    return screen ? screen->m_videoTutorialButton.Get() : nullptr;
  }
  // The rating popup's "Not Now".
  static Engine::Button* NotNowButton() {
    auto* popup = Engine::Object::FindObjectOfType<ZQRating::RatePopUp>();
    return popup ? popup->m_closeButton.Get() : nullptr;
  }
  static CarSelectWidget* Carousel() {
    auto* screen = dynamic_cast<StartScreen*>(Top());
    return screen ? screen->m_carSelectWidget.Get() : nullptr;
  }
  static Engine::Button* NewCarContinueButton() {
    auto* popup = Engine::Object::FindObjectOfType<NewCarUnlockPopUp>();
    if (!popup) return nullptr;
    for (Engine::Button* button : popup->gameObject()->GetComponentsInChildren<Engine::Button>()) {
      if (button->gameObject()->name() == "ContinueButton") return button;
    }
    return nullptr;
  }
  // The bar's coins button while it shows.
  static Engine::Button* CoinsButton() {
    const CarSelectWidget* carousel = Carousel();
    const CTAButtons* bar = carousel ? carousel->m_ctaButtons.Get() : nullptr;
    if (!bar) return nullptr;
    for (const auto& ref : {bar->m_leftButton, bar->m_rightButton}) {
      const StartScreenPurchaseButtons* button = ref.Get();
      if (button && button->buttonDef() == CTAButtons::ButtonDef::COINS && button->gameObject()->activeInHierarchy()) {
        return button->GetComponent<Engine::Button>();
      }
    }
    return nullptr;
  }
  // The cheapest locked car in the carousel that the balance pays for in coins (the first of equal
  // prices).
  static CarSelectCell* CarToBuy(const CarSelectWidget& carousel) {
    if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market)) return nullptr;
    ZQCore::MarketAccess& market = ZQCore::Umbrella::Market();
    CarSelectCell* cheapest = nullptr;
    int32_t lowest = 0;
    for (CarSelectCell* cell : carousel.cells()) {
      const auto& data = cell->GetData();
      if (!data || !data->product || cell->GetCellState() != CarSelectCell::CellState::LOCKED) continue;
      const int32_t cost = ZQServer::Requests::ProductExtensions::GetCost(*data->product);
      if (cost < 1 || (cheapest && cost >= lowest) || !market.CanAffordProduct(data->product)) continue;
      cheapest = cell;
      lowest = cost;
    }
    return cheapest;
  }
  static int IndexOf(const CarSelectWidget& carousel, const CarSelectCell* cell) {
    const std::vector<CarSelectCell*> cells = carousel.cells();
    const auto it = std::find(cells.begin(), cells.end(), cell);
    return it == cells.end() ? -1 : static_cast<int>(it - cells.begin());
  }

  // The owned car to race when the one in the centre cannot: the equipped one, else the first owned.
  static CarSelectCell* OwnedCar(const CarSelectWidget& carousel) {
    CarSelectCell* owned = nullptr;
    for (CarSelectCell* cell : carousel.cells()) {
      if (!cell->GetData() || cell->GetCellState() == CarSelectCell::CellState::LOCKED) continue;
      if (cell->GetCellState() == CarSelectCell::CellState::EQUIPPED) return cell;
      if (!owned) owned = cell;
    }
    return owned;
  }
  static bool Playable(const CarSelectCell* cell) {
    return cell && cell->GetData() && cell->GetCellState() != CarSelectCell::CellState::LOCKED;
  }

  // Before each play on the start screen: a new-car popup is closed and the carousel's turn to that
  // car awaited, and that car races. Otherwise, when the balance pays for a locked coin car, the
  // cheapest is dragged to the centre, the carousel left to settle and its coins button pressed, once
  // per visit. A locked car left in the centre is dragged away for an owned one. True while this
  // keeps play waiting.
  bool Shop() {
    auto* screen = dynamic_cast<StartScreen*>(Top());
    if (!screen) return false;
    if (screen->instanceId() != m_shopScreen) {
      m_shopScreen = screen->instanceId();
      m_shopStep = ShopStep::Looking;
      m_waitUntil = -1;
      m_returned = false;
      m_fingerDown = false;
    }
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    if (Engine::Button* button = NewCarContinueButton()) {
      m_newCarContinue.PressIfDue(button);
      m_shopStep = ShopStep::Done;  // the new car races
      m_waitUntil = now + NEW_CAR_SCROLL_WAIT;
      return true;
    }
    CarSelectWidget* carousel = screen->m_carSelectWidget.Get();
    Engine::ScrollRect* view = carousel ? carousel->m_scrollRect.Get() : nullptr;
    const UI::ScrollViewHelpers* helper = carousel ? carousel->m_scrollViewHelper.Get() : nullptr;
    if (m_shopStep == ShopStep::Done && now < m_waitUntil) return true;  // the turn to the new car is due
    if (helper && helper->scrolling()) return true;
    if (!carousel || !view || XPHoldsPlay()) return false;
    switch (m_shopStep) {
      case ShopStep::Looking:
        m_buying = true;
        m_target = CarToBuy(*carousel);
        if (!m_target.Get()) return Return(*carousel);
        m_shopStep = ShopStep::Dragging;
        return true;
      case ShopStep::Dragging:
        return DragTowards(*carousel, *view);
      case ShopStep::Settling: {
        if (view->velocity().x != 0) return true;
        Engine::Button* coins = m_buying ? CoinsButton() : nullptr;
        if (!coins) {
          m_shopStep = ShopStep::Done;
          return false;
        }
        m_buy.PressIfDue(coins);
        if (m_buy.pressed()) {
          m_shopStep = ShopStep::Bought;
          m_waitUntil = now + PURCHASE_WAIT;
        }
        return true;
      }
      case ShopStep::Bought: {
        const CarSelectCell* bought = m_target.Get();
        if (bought && bought->GetCellState() == CarSelectCell::CellState::LOCKED && now < m_waitUntil) return true;
        m_shopStep = ShopStep::Done;
        m_waitUntil = -1;
        return Return(*carousel);
      }
      case ShopStep::Done:
        return Return(*carousel);
    }
    return false;
  }
  // Play waits while an owned car is brought to the centre; without one the play press is left to fail.
  bool Return(const CarSelectWidget& carousel) {
    m_shopStep = ShopStep::Done;
    if (Playable(carousel.selectedCell()) || m_returned) return false;
    m_target = OwnedCar(carousel);
    if (!m_target.Get()) return false;
    m_returned = true;  // once per visit
    m_buying = false;
    m_shopStep = ShopStep::Dragging;
    return true;
  }
  // One frame of the finger on the carousel: down, dragging at a steady speed until the target is
  // the selected car, then up, leaving the carousel to settle.
  bool DragTowards(CarSelectWidget& carousel, Engine::ScrollRect& view) {
    CarSelectCell* target = m_target.Get();
    if (target == carousel.selectedCell() || !target) {
      if (m_fingerDown) {
        view.Release();
        carousel.MouseUp();
        m_fingerDown = false;
      }
      m_shopStep = target ? ShopStep::Settling : ShopStep::Done;
      return target != nullptr;
    }
    if (!m_fingerDown) {
      carousel.MouseDown();
      m_fingerDown = true;
    }
    // Later cells come in from the right: the content moves left.
    const bool later = IndexOf(carousel, target) > IndexOf(carousel, carousel.selectedCell());
    const float dt = Engine::Time::unscaledDeltaTime();
    const float before = view.horizontalNormalizedPosition();
    view.Drag({(later ? -1.0f : 1.0f) * CAROUSEL_DRAG_SPEED * dt, 0}, dt);
    if (view.horizontalNormalizedPosition() == before) {
      // At the end of the carousel and still not there: the finger gives up.
      Engine::Log::Warning("autopilot: the carousel does not move towards the car");
      view.Release();
      carousel.MouseUp();
      m_fingerDown = false;
      m_shopStep = ShopStep::Done;
      m_returned = true;
      return false;
    }
    return true;
  }

  // The ad break's video when it offers one (the autopilot watches it), else its collect, else its
  // no-thanks.
  static Engine::Button* AdBreakButton() {
    auto* popup = Engine::Object::FindObjectOfType<ZQAds::UI::AdBreakPopup>();
    if (!popup) return nullptr;
    for (const Engine::Ref<Engine::GameObject>& object :
         {popup->m_rewardButton, popup->m_collectButton, popup->m_noThanksButton}) {
      Engine::GameObject* button = object.Get();
      if (button && button->activeInHierarchy()) return button->GetComponent<Engine::Button>();
    }
    return nullptr;
  }
  static Engine::Button* PanelButton(const Engine::Ref<Engine::GameObject>& panel, const char* name) {
    Engine::Transform* button = panel ? panel->transform()->Find(name) : nullptr;
    return button ? button->gameObject()->GetComponent<Engine::Button>() : nullptr;
  }
  void WatchGameOver() {
    auto* screen = dynamic_cast<GameOverUI*>(Top());
    const Engine::ObjectId id = screen ? screen->instanceId() : Engine::ObjectId{};
    if (id == m_gameOver) return;
    m_gameOver = id;
    m_gameOverSeenAt = Engine::Time::realtimeSinceStartupAsDouble();
    m_gameOverPressed = false;
    m_videoTried = false;
    m_slowDownTried = false;
    if (screen) m_fallOver = true;
  }
  // A popup over the game-over screen (an offer, a failed video's notice) is closed first. The
  // reward-ad blocker waits for its video and the ad break for its own answer.
  static bool CloseOpenPopup() {
    auto* popup = Engine::Object::FindObjectOfType<ZQCore::PopUpBase>();
    const bool waits = dynamic_cast<ZQAds::UI::RewardAdBlocker*>(popup) || dynamic_cast<ZQAds::UI::AdBreakPopup*>(popup);
    if (popup && !waits) popup->Close(false);  // once: a closing popup ignores it
    return popup != nullptr;
  }
  // After a win the result panel's close. An offer in coins is taken; a video is tried once and, once
  // it has failed, declined; without an offer the panel's decline.
  void PressGameOver() {
    auto* screen = dynamic_cast<GameOverUI*>(Top());
    if (!screen || screen->instanceId() != m_gameOver || m_gameOverPressed) return;
    if (Engine::Time::realtimeSinceStartupAsDouble() - m_gameOverSeenAt < GAME_OVER_PRESS_DELAY) return;
    // The reward blocker is up while a video is obtained (the offer's or the slow-down's): it is left alone.
    if (screen->videoPending() || SlowDownVideoPending(*screen) || CloseOpenPopup()) return;
    if (screen->m_gameWon) {
      Engine::Button* close = PanelButton(screen->m_gameOverUI, "CloseButton");
      if (close && close->Click()) m_gameOverPressed = true;
      return;
    }
    if (PressSlowDown(*screen)) return;
    if (screen->offerMade() && screen->offerAnswered()) return;
    Engine::Button* accept = PanelButton(screen->m_oneLastChanceUI, "OneLastChanceButton");
    Engine::Button* decline = PanelButton(screen->m_oneLastChanceUI, "NoThanksButton");
    if (screen->offerMade()) {
      const bool coins = screen->m_oneLastChanceCoinIcon && screen->m_oneLastChanceCoinIcon->activeSelf();
      if (coins || !m_videoTried) {
        m_videoTried = !coins;
        if (accept && accept->Click()) m_gameOverPressed = coins;
        return;
      }
    } else if (!screen->waitingForDecline()) {
      return;  // an automatic exit or the slow-down offer is under way
    }
    if (decline && decline->Click()) m_gameOverPressed = true;
  }
  static bool SlowDownVideoPending(const GameOverUI& screen) {
    const SlowDownPowerUp* offer = screen.m_slowDownPowerUp.Get();
    return offer && offer->videoPending();
  }
  // The slow-down offer's video, once; when its result leaves the offer up, no thanks.
  bool PressSlowDown(const GameOverUI& screen) {
    SlowDownPowerUp* offer = screen.m_slowDownPowerUp.Get();
    if (!offer || !offer->gameObject()->activeInHierarchy()) return false;
    Engine::Button* button = PanelButton(offer->gameObject(), m_slowDownTried ? "NoThanksButton" : "VideoButton");
    if (button && button->Click()) {
      if (m_slowDownTried) m_gameOverPressed = true;
      m_slowDownTried = true;
    }
    return true;
  }
  void PressButtons() {
    // Play waits while the settings visit runs and its popup is still there.
    if (m_settingsStep == SettingsStep::Done && !m_settings.Get() && !Shop()) {
      if (!FreePrizeHoldsPlay()) m_play.PressIfDue(PlayButton());
      m_prize.PressIfDue(FreePrizeButton());
    }
    m_start.PressIfDue(StartButton());
    m_notNow.PressIfDue(NotNowButton());
    m_collect.PressIfDue(CollectButton());
    m_continue.PressIfDue(ContinueButton());
    PressCustomise();
    m_adBreak.PressIfDue(AdBreakButton());
    PressGameOver();
  }
  // Holds the pointer while the car should head along +x; the level loop reads it next frame.
  void Steer() {
    GameController* game = GameController::m_instance.Get();
    const Car* car = game ? game->GetCar() : nullptr;
    const TrackController* track = TrackController::m_instance.Get();
    const bool driving = car && track && car->GetCarState() == Car::CarState::DRIVING;
    // Letting go turns the car off the side of its section, so it falls where it is.
    const bool hold = driving && LettingGo() != ShouldHeadAlongX(*car, *track);
    if (hold == m_held) return;
    if (hold) {
      Engine::Input::PressPointer(0, 0, 0);
    } else {
      Engine::Input::ReleasePointer(0);
    }
    m_held = hold;
  }
  // With --fall-at: past that share of the track the car is steered off it, once per level.
  bool LettingGo() {
    if (g_config.fallAt < 0) return false;
    const LevelManager* levels = LevelManager::Exist() ? LevelManager::Instance() : nullptr;
    const GameController* game = GameController::m_instance.Get();
    if (!levels || !game || game->IsFTUE()) return false;
    const int level = levels->GetCurrentLevel();
    if (m_fellAtLevel == level) return !m_fallOver;
    if (InGameLevelDisplay::GetPlayerPercentageAlongTrack() * 100 < static_cast<float>(g_config.fallAt)) return false;
    m_fellAtLevel = level;
    m_fallOver = false;
    return true;
  }
  void PlayTaps() {
    const std::vector<Tap>& taps = g_config.taps;
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    while (m_tap < taps.size()) {
      const Tap& tap = taps[m_tap];
      if (!m_held && now >= tap.press) {
        Engine::Input::PressPointer(0, 0, 0);
        m_held = true;
      }
      if (!m_held || now < tap.release) break;
      Engine::Input::ReleasePointer(0);
      m_held = false;
      ++m_tap;
    }
  }

  // On the run's first start screen, one step a frame: open the settings popup, turn sound effects
  // off, on again, and close it.
  enum class SettingsStep { Waiting, Opened, SwitchedOff, SwitchedOn, Done };
  void VisitSettings() {
    if (m_settingsStep == SettingsStep::Done) return;
    if (m_settingsStep == SettingsStep::Waiting) {
      Engine::Button* play = PlayButton();
      if (!play || !play->IsInteractable()) return;
      // Without the core canvas (a scene built on its own) a popup has nowhere to show.
      if (!ZQCore::Umbrella::Core().GetCanvas().Get()) {
        m_settingsStep = SettingsStep::Done;
        return;
      }
      m_settings = ZQCore::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::TEMPLATE_PATH, nullptr);
      m_settingsStep = m_settings.Get() ? SettingsStep::Opened : SettingsStep::Done;
      return;
    }
    PopUpSettings* popup = m_settings.Get();
    if (!popup) {
      m_settingsStep = SettingsStep::Done;
      return;
    }
    ZQCore::UIAnimator* sound = popup->m_soundToggle.Get();
    Engine::Button* toggle = sound ? sound->GetComponent<Engine::Button>() : nullptr;
    if (m_settingsStep == SettingsStep::Opened || m_settingsStep == SettingsStep::SwitchedOff) {
      if (toggle) toggle->Click();
      m_settingsStep = m_settingsStep == SettingsStep::Opened ? SettingsStep::SwitchedOff : SettingsStep::SwitchedOn;
      return;
    }
    popup->OnClosePressed();
    m_settingsStep = SettingsStep::Done;
  }

  PendingPress m_play;
  PendingPress m_start;
  PendingPress m_notNow;
  PendingPress m_prize;
  PendingPress m_collect;
  PendingPress m_continue;
  Engine::ObjectId m_customise;
  double m_customiseSeenAt = 0;
  double m_customiseBusyAt = -1;
  bool m_customiseVideoTried = false;
  bool m_customiseLeft = false;
  PendingPress m_newCarContinue;
  PendingPress m_buy;
  enum class ShopStep { Looking, Dragging, Settling, Bought, Done };
  Engine::ObjectId m_shopScreen;
  ShopStep m_shopStep = ShopStep::Looking;
  Engine::Ref<CarSelectCell> m_target;
  bool m_buying = false;    // the target is to be bought, else only raced
  bool m_returned = false;  // an owned car was brought back this visit
  bool m_fingerDown = false;
  double m_waitUntil = -1;
  PendingPress m_adBreak;
  Engine::ObjectId m_gameOver;
  double m_gameOverSeenAt = 0;
  bool m_gameOverPressed = false;
  bool m_videoTried = false;
  bool m_slowDownTried = false;
  int m_fellAtLevel = -1;
  bool m_fallOver = true;  // the let-go of m_fellAtLevel ended with its game-over screen
  SettingsStep m_settingsStep = SettingsStep::Waiting;
  Engine::Ref<PopUpSettings> m_settings;
  size_t m_tap = 0;
  bool m_held = false;
};

// Counts a level when the game-over screen leaves the top and the race screen that was under it is
// not what comes back (that is one last chance taken).
class LevelCounter final : public Engine::Component {
 protected:
  void LateUpdate() override {
    UI::ScreenManager* manager = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
    UI::Screen* top = manager ? manager->GetCurrentScreen() : nullptr;
    const Engine::ObjectId id = top ? top->instanceId() : Engine::ObjectId{};
    if (m_gameOver != Engine::ObjectId{} && id != m_gameOver) {
      if (id != m_below) {
        Engine::Statics::RegisterReset(&g_levelsEnded, [] { g_levelsEnded = 0; });
        ++g_levelsEnded;
      }
      m_gameOver = {};
    }
    if (m_gameOver == Engine::ObjectId{} && dynamic_cast<GameOverUI*>(top)) {
      m_gameOver = id;
      const auto& stack = manager->GetScreenStack();
      const UI::Screen* below = stack.size() >= 2 ? stack[stack.size() - 2].Get() : nullptr;
      m_below = below ? below->instanceId() : Engine::ObjectId{};
    }
  }

 private:
  Engine::ObjectId m_gameOver;
  Engine::ObjectId m_below;
};

}  // namespace

int64_t LevelsEnded() { return g_levelsEnded; }

TapsResult ParseTaps(std::string_view text) {
  TapsResult result;
  double previousRelease = -1;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    const size_t dash = pair.find('-');
    Tap tap;
    if (dash == std::string_view::npos || !ParseSeconds(pair.substr(0, dash), tap.press) ||
        !ParseSeconds(pair.substr(dash + 1), tap.release)) {
      result.error = "--taps needs press-release pairs in seconds, such as 10-10.5,12-13, not '" +
                     std::string(pair) + "'";
      return result;
    }
    if (tap.release <= tap.press || tap.press <= previousRelease) {
      result.error = "--taps pairs must each release after their press and start after the previous one: '" +
                     std::string(pair) + "'";
      return result;
    }
    previousRelease = tap.release;
    result.taps.push_back(tap);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return result;
}

void SetPlayConfig(PlayConfig config) {
  Engine::Statics::RegisterReset(&g_config, [] { g_config = PlayConfig(); });
  g_config = std::move(config);
}

const PlayConfig& GetPlayConfig() { return g_config; }

void BuildGamePlayers() {
  Engine::GameObject* object = Engine::GameObject::Create("GamePlayers");
  // Scripted taps steer in place of the autopilot; the buttons are pressed either way.
  if (g_config.autoplay || !g_config.taps.empty()) object->AddComponent<Autopilot>();
  object->AddComponent<LevelCounter>();
  AddGameReporter(object, g_config.out);
  AddXPPlayers(object, g_config);
}

}  // namespace Swervix::App
