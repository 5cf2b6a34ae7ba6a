/*
 * Shows the score as text: 0 at Start, then the total carried by each ScoreIncreased event.
 */
#include "gameplay/PlayerScore.h"

#include <string>

#include "engine/Graphic.h"
#include "gameplay/GameEvents.h"
#include "gameplay/ScoreManager.h"

void PlayerScore::Awake() {
  GameEvents::ScoreIncreased.Add(this, &PlayerScore::OnScoreIncreased);
  GameEvents::NewGameStarted.Add(this, &PlayerScore::OnNewGameStarted);
}

void PlayerScore::OnDestroy() {
  // Both handlers added in Awake are removed here before the base class cleans up.
  GameEvents::ScoreIncreased.Remove(this, &PlayerScore::OnScoreIncreased);
  GameEvents::NewGameStarted.Remove(this, &PlayerScore::OnNewGameStarted);
  BaseBehaviour::OnDestroy();
}

void PlayerScore::Start() { Show(0); }

void PlayerScore::OnScoreIncreased(int totalScore) { Show(totalScore); }

void PlayerScore::OnNewGameStarted() {
  // No total comes with this event, so it is read from ScoreManager, with 0 when there is none.
  const ScoreManager* score = ScoreManager::Instance();
  Show(score ? score->GetScore() : 0);
}

void PlayerScore::Show(int score) {
  if (Engine::Text* text = m_scoreText.Get()) text->SetText(std::to_string(score));
}
