/*
 * Resets car, track and time through the current GameController, for a new game, the menu or a
 * continued run. Without a controller the car and track steps are skipped.
 */
#include "gameplay/Arena.h"

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Time.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"

void Arena::StartNewGame() {
  ZQCore::Umbrella::Core().SetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0);
  if (GameController* game = GameController::m_instance.Get()) game->SetCarAngles(0, 0, Direction::LEFT);
}

void Arena::SetUpForMenu() {
  GameController* game = GameController::m_instance.Get();
  if (!game) return;
  game->ClearCar();
  game->ResetTrack();
}

void Arena::ResetFromOneLastChance() {
  GameController* game = GameController::m_instance.Get();
  if (!game) return;
  game->ResetCarToTrack();
  // Scale and fixed step are restored together, so physics runs at its default rate again.
  Engine::Time::SetTimeScale(1);
  Engine::Time::SetFixedDeltaTime(game->DefaultFixedDeltaTime());
  game->SetCarAngles(0, 0, Direction::LEFT);
}
