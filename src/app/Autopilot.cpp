#include <charconv>
#include <cmath>
#include <utility>

#include "ads/AdBreakPopup.h"
#include "ads/RewardAdBlocker.h"
#include "analytics/RatePopUp.h"
#include "app/GamePlayers.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Rigidbody.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/PopUpSettings.h"
#include "frontend/ScreenManager.h"
#include "frontend/SlowDownPowerUp.h"
#include "frontend/StartScreen.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"

namespace Swervix::App {
namespace {

PlayConfig g_config;
int64_t g_levelsEnded = 0;

// How long the game-over screen shows before the autopilot leaves it, seconds of real time.
constexpr double GAME_OVER_PRESS_DELAY = 1.0;

// How long before a corner's centre line the turn starts, in seconds at the car's speed: the turn
// itself and the slide until the grip holds again.
constexpr float CORNER_LEAD_SECONDS = 0.2f;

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
    m_adBreak.Watch(AdBreakButton());
    WatchGameOver();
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
  static Engine::Button* StartButton() {
    auto* screen = dynamic_cast<GameScreen*>(Top());
    return screen ? screen->m_videoTutorialButton.Get() : nullptr;
  }
  // The rating popup's "Not Now".
  static Engine::Button* NotNowButton() {
    auto* popup = Engine::Object::FindObjectOfType<ZQRating::RatePopUp>();
    return popup ? popup->m_closeButton.Get() : nullptr;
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
    if (m_settingsStep == SettingsStep::Done && !m_settings.Get()) m_play.PressIfDue(PlayButton());
    m_start.PressIfDue(StartButton());
    m_notNow.PressIfDue(NotNowButton());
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
