#pragma once
// The score keeper of the race. Nothing gives score in this game, so it stays 0 during play.
#include "core/utils/MonoSingleton.h"

class ScoreManager : public ZQCore::Utils::MonoSingleton<ScoreManager> {
 public:
  struct HighScoreResult {
    bool isNewHighScore = false;
    int scoreToDisplay = 0;
  };

  // Adds to the score and announces the new total.
  void GiveScore(int score);
  int GetScore() const { return m_currentScore; }
  int GetXPAwarded() const { return m_xpAwarded; }
  void SetXPAwarded(int xp) { m_xpAwarded = xp; }
  bool CheckDidBeatHighScore() const { return m_didJustBeatHighScore; }
  void ResetHighScoreFlag() { m_didJustBeatHighScore = false; }
  // Stores the current score as "HIGH_SCORE" when it beats it.
  HighScoreResult TrySetNewHighScore();
  static int GetHighScore();
  // The game-over screen's leave.
  void ResetScore();
  int GetScoreBforeOneLastChance() const { return m_scoreBeforeOneLastChance; }
  void SetScoreBeforeOneLastChance(int score) { m_scoreBeforeOneLastChance = score; }

 protected:
  void Init() override {}

 private:
  int m_currentScore = 0;
  int m_scoreBeforeOneLastChance = 0;
  int m_xpAwarded = 0;
  bool m_didJustBeatHighScore = false;
};
