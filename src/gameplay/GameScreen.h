#pragma once
// The race screen: the level banner and the 3-2-1 countdown whose "go" starts the car, the video
// tutorial's delayed start button, and the finish banner with the games-played count behind the
// rating prompt. Coming back to the screen after one last chance runs the countdown again.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/Screen.h"

namespace Engine {
class Animator;
class Button;
class Text;
}  // namespace Engine

class GameScreen : public UI::Screen {
 public:
  static constexpr double VIDEO_TUTORIAL_TIME_BEFORE_START_APPEARS = 5.0;  // scaled seconds
  static constexpr double COUNTDOWN_DELAY = 0.3;                           // scaled seconds
  static constexpr const char* ANIM_321GO = "321go";
  static constexpr const char* ANIM_FINISH = "finish";
  static constexpr const char* ANIM_TUTORIAL_BUTTON_NULL = "FTUEPlayButtonNull";
  static constexpr const char* ANIM_TUTORIAL_BUTTON = "FTUEplayButton";

  void StartGame();
  void Start321Sequence();
  void StartFinishedSequence();
  void StartTutorial();
  void OnVideoTutorialStartPressed();
  void ContinueGame() {}
  void EndGame() {}

  Engine::Ref<Engine::GameObject> m_finishedSequence;
  Engine::Ref<Engine::GameObject> m_321GoSequence;
  Engine::Ref<Engine::Text> m_levelNumberIntroSequenceText;
  Engine::Ref<Engine::GameObject> m_specialLevelText;
  Engine::Ref<Engine::GameObject> m_simpleTutorialGroup;
  Engine::Ref<Engine::Animator> m_simpleTutorialAnimator;
  Engine::Ref<Engine::GameObject> m_videoTutorialGroup;
  Engine::Ref<Engine::Animator> m_videoTutorialButtonAnimator;
  Engine::Ref<Engine::Button> m_videoTutorialButton;
  float m_tutorialTime = 0;
  bool m_seenVideoTutorial = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Engine::Routine CountdownRoutine();
  Engine::Routine TutorialButtonRoutine();
  void ShowBanner();

  bool m_started = false;
};
