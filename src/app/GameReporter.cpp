// Prints what a player would see happen in the race, one line each: the screen on top, the car on
// the start line, the start button, the car driving and steering, the finish, the fall, the
// result, the remove-ads button, a mission card and the settings popup's sound switch (popups
// themselves have their own lines). Lines about states are printed at the end of the frame that
// changed them; the others when their event happens.
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "app/GamePlayers.h"
#include "core/events/CoreEvents.h"
#include "core/events/OldUIEvents.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/PopUpSettings.h"
#include "frontend/RemoveAdsButton.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"

namespace Swervix::App {
namespace {

class GameReporter final : public Engine::Component {
 public:
  std::ostream* m_out = nullptr;

 protected:
  void Awake() override {
    GameEvents::TutorialStarted.Add(this, &GameReporter::OnTutorialStarted);
    GameEvents::RaceStarted.Add(this, &GameReporter::OnRaceStarted);
    GameEvents::RaceFinished.Add(this, &GameReporter::OnRaceFinished);
    GameEvents::PlayerFellOff.Add(this, &GameReporter::OnPlayerFellOff);
    TrackController::TrackGenerated.Add(this, &GameReporter::OnTrackGenerated);
    ZQCore::Events::CoreEvents::PopupShown.Add(this, &GameReporter::OnPopupShown);
    OldCore::UIEvents::MissionWidgetCreated.Add(this, &GameReporter::OnMissionCard);
  }
  void OnDestroy() override {
    GameEvents::TutorialStarted.Remove(this, &GameReporter::OnTutorialStarted);
    GameEvents::RaceStarted.Remove(this, &GameReporter::OnRaceStarted);
    GameEvents::RaceFinished.Remove(this, &GameReporter::OnRaceFinished);
    GameEvents::PlayerFellOff.Remove(this, &GameReporter::OnPlayerFellOff);
    TrackController::TrackGenerated.Remove(this, &GameReporter::OnTrackGenerated);
    ZQCore::Events::CoreEvents::PopupShown.Remove(this, &GameReporter::OnPopupShown);
    OldCore::UIEvents::MissionWidgetCreated.Remove(this, &GameReporter::OnMissionCard);
  }
  void LateUpdate() override {
    ReportTopScreen();
    ReportRemoveAds();
    ReportStartButton();
    ReportCar();
  }

 private:
  void Say(const std::string& line) {
    if (m_out) *m_out << "swervix: " << line << std::endl;
  }

  void OnTutorialStarted() { Say("tutorial: car on the start line"); }
  void OnRaceStarted() {
    const int frame = Engine::Time::frameCount();
    if (frame == m_raceStartedFrame) return;
    m_raceStartedFrame = frame;
    const LevelManager* levels = LevelManager::Exist() ? LevelManager::Instance() : nullptr;
    Say("level " + std::to_string((levels ? levels->GetCurrentLevel() : 0) + 1) + ": car on the start line");
  }
  void OnTrackGenerated() {
    const TrackController* track = TrackController::m_instance.Get();
    const GameController* game = GameController::m_instance.Get();
    if (!track) return;
    const int sections = track->GetTrackSectionCount();
    const std::string count = std::to_string(sections) + (sections == 1 ? " section" : " sections");
    if (game && game->IsFTUE()) {
      Say("track: tutorial, " + count);
      return;
    }
    const LevelManager* levels = LevelManager::Exist() ? LevelManager::Instance() : nullptr;
    Say("track: level " + std::to_string((levels ? levels->GetCurrentLevel() : 0) + 1) + ", " + count + ", " +
        std::to_string(track->GetSectionsWithCoins()) + " with coins");
  }
  void OnRaceFinished() { Say("finished"); }
  void OnPlayerFellOff() { Say("fell off"); }
  void OnPlayPressed() { Say("play pressed"); }
  void OnStartPressed() { Say("start pressed"); }
  void OnPopupShown(ZQCore::PopUpBase* popup) {
    auto* settings = dynamic_cast<PopUpSettings*>(popup);
    if (!settings) return;
    // Heard after the popup's own handler, so the switch has already changed.
    ZQCore::UIAnimator* sound = settings->m_soundToggle.Get();
    if (auto* toggle = sound ? sound->GetComponent<Engine::Button>() : nullptr) {
      toggle->onClick.AddListener({this, &GameReporter::OnSoundSwitched});
    }
  }
  void OnMissionCard() { Say("mission card shown"); }
  void OnSoundSwitched() {
    Say(std::string("settings: sound effects ") + (ZQCore::Umbrella::Audio().SFXEnabled() ? "on" : "off"));
  }

  void ReportTopScreen() {
    UI::ScreenManager* manager = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
    UI::Screen* top = manager ? manager->GetCurrentScreen() : nullptr;
    if (Engine::Ref<UI::Screen>(top).id() == m_topScreen.id()) return;
    m_topScreen = top;
    if (auto* start = dynamic_cast<StartScreen*>(top)) {
      Say("screen: start");
      if (Engine::Button* play = start->m_playButton.Get()) play->onClick.AddListener({this, &GameReporter::OnPlayPressed});
    } else if (auto* race = dynamic_cast<GameScreen*>(top)) {
      Say("screen: race");
      if (Engine::Button* button = race->m_videoTutorialStartButton.Get()) {
        button->onClick.AddListener({this, &GameReporter::OnStartPressed});
      }
    } else if (auto* gameOver = dynamic_cast<GameOverUI*>(top)) {
      Say("screen: game over");
      Say(gameOver->m_gameWon ? std::string("game over: won")
                              : "game over: lost at " + std::to_string(std::lround(gameOver->m_percentComplete)) + " %");
    }
  }

  // Shown or hidden on the start screen, printed when it first shows and at every change.
  void ReportRemoveAds() {
    auto* start = dynamic_cast<StartScreen*>(m_topScreen.Get());
    const RemoveAdsButton* button = start ? start->gameObject()->GetComponentInChildren<RemoveAdsButton>(true) : nullptr;
    if (!button) {
      m_removeAdsShown.reset();
      return;
    }
    const bool shown = button->gameObject()->activeSelf();
    if (m_removeAdsShown != shown) Say(shown ? "remove-ads button: shown" : "remove-ads button: hidden");
    m_removeAdsShown = shown;
  }

  void ReportStartButton() {
    auto* race = dynamic_cast<GameScreen*>(m_topScreen.Get());
    const Engine::Button* button = race ? race->m_videoTutorialStartButton.Get() : nullptr;
    const bool ready = button && button->IsInteractable();
    if (ready && !m_startReady) Say("start button ready");
    m_startReady = ready;
  }

  void ReportCar() {
    const GameController* game = GameController::m_instance.Get();
    const Car* car = game ? game->GetCar() : nullptr;
    const bool driving = car && car->GetCarState() == Car::CarState::DRIVING;
    if (driving && !m_driving) Say("car driving");
    m_driving = driving;
    if (!game) return;
    const Direction direction = game->GetCurrentDirection();
    if (direction != m_direction) Say(direction == Direction::RIGHT ? "steer right" : "steer left");
    m_direction = direction;
  }

  Engine::Ref<UI::Screen> m_topScreen;
  int m_raceStartedFrame = -1;
  bool m_startReady = false;
  std::optional<bool> m_removeAdsShown;
  bool m_driving = false;
  Direction m_direction = Direction::LEFT;
};

}  // namespace

void AddGameReporter(Engine::GameObject* object, std::ostream* out) {
  object->AddComponent<GameReporter>()->m_out = out;
}

}  // namespace Swervix::App
