#include <charconv>
#include <cmath>
#include <utility>

#include "app/GamePlayers.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Rigidbody.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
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
    m_play.Watch(PlayButton());
    m_start.Watch(StartButton());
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
  // The continue of the result panel after a win, the no-thanks of the offer after a fall.
  static Engine::Button* GameOverButton(GameOverUI* screen) {
    Engine::GameObject* panel = screen->m_gameWon ? screen->m_gameOverUI.Get() : screen->m_oneLastChanceUI.Get();
    return panel ? panel->GetComponentInChildren<Engine::Button>() : nullptr;
  }
  void WatchGameOver() {
    auto* screen = dynamic_cast<GameOverUI*>(Top());
    const Engine::ObjectId id = screen ? screen->instanceId() : Engine::ObjectId{};
    if (id == m_gameOver) return;
    m_gameOver = id;
    m_gameOverSeenAt = Engine::Time::realtimeSinceStartupAsDouble();
    m_gameOverPressed = false;
  }
  void PressGameOver() {
    auto* screen = dynamic_cast<GameOverUI*>(Top());
    if (!screen || screen->instanceId() != m_gameOver || m_gameOverPressed) return;
    if (Engine::Time::realtimeSinceStartupAsDouble() - m_gameOverSeenAt < GAME_OVER_PRESS_DELAY) return;
    if (Engine::Button* button = GameOverButton(screen); button && button->Click()) m_gameOverPressed = true;
  }
  void PressButtons() {
    m_play.PressIfDue(PlayButton());
    m_start.PressIfDue(StartButton());
    PressGameOver();
  }
  // Holds the pointer while the car should head along +x; the level loop reads it next frame.
  void Steer() {
    GameController* game = GameController::m_instance.Get();
    const Car* car = game ? game->GetCar() : nullptr;
    const TrackController* track = TrackController::m_instance.Get();
    const bool driving = car && track && car->GetCarState() == Car::CarState::DRIVING;
    const bool hold = driving && ShouldHeadAlongX(*car, *track);
    if (hold == m_held) return;
    if (hold) {
      Engine::Input::PressPointer(0, 0, 0);
    } else {
      Engine::Input::ReleasePointer(0);
    }
    m_held = hold;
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

  PendingPress m_play;
  PendingPress m_start;
  Engine::ObjectId m_gameOver;
  double m_gameOverSeenAt = 0;
  bool m_gameOverPressed = false;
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
