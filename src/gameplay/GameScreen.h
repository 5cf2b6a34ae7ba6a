#pragma once
// The race screen: the tutorial's start button and the start of the race. The countdown, the level
// bar, the score and the finish banner come later; the race starts 0.3 s after it is due.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/Screen.h"

namespace Engine {
class Button;
}

class GameScreen : public UI::Screen {
 public:
  static constexpr double TUTORIAL_START_BUTTON_DELAY = 5.0;  // scaled seconds
  // Scaled seconds; past the 0.7 s leap that brings the car onto the start line.
  static constexpr double START_DELAY = 1.0;

  void StartTutorial();
  void OnVideoTutorialStartPressed();
  void Start321Sequence();

  Engine::Ref<Engine::Button> m_videoTutorialStartButton;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine EnableStartButton();
  Engine::Routine StartRace();
};
