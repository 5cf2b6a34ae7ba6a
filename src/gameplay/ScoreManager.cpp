/*
 * Keeps the running score in memory and the high score in the core's integer store, and compares
 * the two on request.
 */
#include "gameplay/ScoreManager.h"

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"

void ScoreManager::GiveScore(int score) {
  m_currentScore += score;
  GameEvents::SendScoreIncreased(m_currentScore);
}

ScoreManager::HighScoreResult ScoreManager::TrySetNewHighScore() {
  HighScoreResult result{false, m_currentScore};
  // The comparison is strict: matching the stored score is not a new record, and the flag goes
  // back to false.
  if (GetHighScore() < m_currentScore) {
    ZQCore::Umbrella::Core().SetInt(BucketProgress::HIGH_SCORE, m_currentScore);
    result.isNewHighScore = true;
  }
  m_didJustBeatHighScore = result.isNewHighScore;
  return result;
}

int ScoreManager::GetHighScore() { return ZQCore::Umbrella::Core().GetInt(BucketProgress::HIGH_SCORE, 0); }

void ScoreManager::ResetScore() {
  m_currentScore = 0;
  m_scoreBeforeOneLastChance = 0;
}
