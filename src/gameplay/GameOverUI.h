#pragma once
// The game-over screen: its result, the one-last-chance rule and the way back to the start screen.
// A win shows the result panel, whose close leaves; a loss shows the offer panel, whose decline goes
// home. The offer itself, the coin award and the automatic exits come later.
#include <cstdint>

#include "engine/Ref.h"
#include "frontend/Screen.h"

class GameOverUI : public UI::Screen {
 public:
  // Called by the level loop right after it pushes the screen.
  void Config(bool gameWon, int64_t playingDuration);
  // Whether a fall may be offered one last chance now.
  static bool IsOneLastChanceAvailable();

  // The result panel's close: once, then the leave.
  void OnClosePressed();
  // The offer's decline: home.
  void OnOneLastChanceNoThanksPressed();

  Engine::Ref<Engine::GameObject> m_gameOverUI;       // the result panel
  Engine::Ref<Engine::GameObject> m_oneLastChanceUI;  // the offer panel

  bool m_gameWon = false;
  int m_coinsCollectedThisLevel = 0;
  int m_levelCompleteBonus = 0;
  float m_percentComplete = 0;  // 0-100
  int64_t m_gameDuration = 0;   // milliseconds
  bool m_closingScreen = false;

 protected:
  void Start() override;

 private:
  // Default fixed step, time scale 1, the ticking stopped, then the leave.
  void GoHome();
  void GameOverStatsOutroFinished();
};
