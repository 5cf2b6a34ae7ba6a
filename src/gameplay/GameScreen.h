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
  static constexpr double START_DELAY = 0.3;                  // scaled seconds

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
