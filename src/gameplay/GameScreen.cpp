#include "gameplay/GameScreen.h"

#include "engine/Button.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"

void GameScreen::Awake() {
  GameEvents::TutorialStarted.Add(this, &GameScreen::StartTutorial);
  GameEvents::Play321.Add(this, &GameScreen::Start321Sequence);
  if (Engine::Button* button = m_videoTutorialStartButton.Get()) {
    button->SetInteractable(false);
    button->onClick.AddListener({this, &GameScreen::OnVideoTutorialStartPressed});
  }
}

void GameScreen::OnDestroy() {
  GameEvents::TutorialStarted.Remove(this, &GameScreen::StartTutorial);
  GameEvents::Play321.Remove(this, &GameScreen::Start321Sequence);
  Screen::OnDestroy();
}

void GameScreen::Start() {
  const GameController* game = GameController::m_instance.Get();
  if (game && !game->IsFTUE()) Start321Sequence();
}

void GameScreen::StartTutorial() {
  const GameController* game = GameController::m_instance.Get();
  if (Car* car = game ? game->GetCar() : nullptr) car->StopCar();
  if (Engine::Button* button = m_videoTutorialStartButton.Get()) button->SetInteractable(false);
  StartRoutine(EnableStartButton());
}

Engine::Routine GameScreen::EnableStartButton() {
  co_await Engine::WaitSeconds(TUTORIAL_START_BUTTON_DELAY);
  if (Engine::Button* button = m_videoTutorialStartButton.Get()) button->SetInteractable(true);
}

void GameScreen::OnVideoTutorialStartPressed() {
  if (Engine::Button* button = m_videoTutorialStartButton.Get()) button->SetInteractable(false);
  if (GameController* game = GameController::m_instance.Get()) game->StartCarDriving();
}

void GameScreen::Start321Sequence() { StartRoutine(StartRace()); }

Engine::Routine GameScreen::StartRace() {
  co_await Engine::WaitSeconds(START_DELAY);
  if (GameController* game = GameController::m_instance.Get()) game->StartCarDriving();
}
