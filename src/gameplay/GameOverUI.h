#pragma once
// The game-over screen: its result and the one-last-chance rule. Its panels, the offer and its
// exits come later.
#include <cstdint>

#include "frontend/Screen.h"

class GameOverUI : public UI::Screen {
 public:
  // Called by the level loop right after it pushes the screen.
  void Config(bool gameWon, int64_t playingDuration);
  // Whether a fall may be offered one last chance now.
  static bool IsOneLastChanceAvailable();

  bool m_gameWon = false;
  int m_coinsCollectedThisLevel = 0;
  int m_levelCompleteBonus = 0;
  float m_percentComplete = 0;  // 0-100
  int64_t m_gameDuration = 0;   // milliseconds
  bool m_closingScreen = false;
};
