/*
 * Gives the race code a set of process-wide hubs, so senders and listeners meet here without
 * holding references to each other. A sender calls a Send function, which passes its arguments
 * straight to the matching static hub. A listener adds an object with one of its methods and
 * removes the same pair when it goes, as the game-over screen does for SlowDownActive in Awake and
 * OnDestroy.
 */
#pragma once
// The race's hubs: race flow, score, tutorial, slow-down offer and inventory refresh, and the presses
// on the two steering touch areas. Never instantiated.
#include "core/events/HubEvent.h"
#include "engine/Math.h"

class GameEvents {
 public:
  using GameEvent = Engine::Callback<>;

  GameEvents() = delete;

  // constinit forces constant initialisation, so a hub is ready before dynamic static initialisers
  // in other source files run and can be used from them.
  static inline constinit ZQCore::Events::HubEvent<> RaceStarted;
  static inline constinit ZQCore::Events::HubEvent<> Play321;
  static inline constinit ZQCore::Events::HubEvent<> RaceFinished;
  static inline constinit ZQCore::Events::HubEvent<> NewGameStarted;
  static inline constinit ZQCore::Events::HubEvent<> PlayerCrashed;
  static inline constinit ZQCore::Events::HubEvent<> PlayerFellOff;
  static inline constinit ZQCore::Events::HubEvent<int> ScoreIncreased;  // the new total
  static inline constinit ZQCore::Events::HubEvent<Engine::Vector3> EnemyDestroyed;
  static inline constinit ZQCore::Events::HubEvent<> FTUEFinished;
  static inline constinit ZQCore::Events::HubEvent<> RefreshInventoryItems;
  static inline constinit ZQCore::Events::HubEvent<> CoinCollected;
  static inline constinit ZQCore::Events::HubEvent<> TutorialStarted;
  static inline constinit ZQCore::Events::HubEvent<> SlowDownActive;

  // The event behind this call is RaceStarted; there is no separate hub for the car.
  static void SendCarStartedEvent() { RaceStarted.Send(); }
  static void SendPlay321Event() { Play321.Send(); }
  static void SendRaceFinishedEvent() { RaceFinished.Send(); }
  static void SendNewGameStartedEvent() { NewGameStarted.Send(); }
  static void SendPlayerCrashed() { PlayerCrashed.Send(); }
  static void SendPlayerFellOff() { PlayerFellOff.Send(); }
  static void SendScoreIncreased(int totalScore) { ScoreIncreased.Send(totalScore); }
  static void SendEnemyDestroyed(Engine::Vector3 position) { EnemyDestroyed.Send(position); }
  static void SendFTUEFinished() { FTUEFinished.Send(); }
  static void SendRefreshInventoryItems() { RefreshInventoryItems.Send(); }
  static void SendCoinCollected() { CoinCollected.Send(); }
  static void SendTutorialStarted() { TutorialStarted.Send(); }
  static void SendSlowDownActive() { SlowDownActive.Send(); }
};

class InputEvents {
 public:
  enum class PressType : int32_t { DOWN = 0, UP = 1 };
  enum class InputType : int32_t { LEFT = 0, RIGHT = 1 };
  using InputEvent = Engine::Callback<PressType, InputType>;

  InputEvents() = delete;

  // Both areas and both edges share this hub, so a listener has to check both arguments: a press
  // and release on the left arrives as (DOWN, LEFT), then (UP, LEFT).
  static inline constinit ZQCore::Events::HubEvent<PressType, InputType> Input;

  static void SendInputEvent(PressType pressType, InputType inputType) { Input.Send(pressType, inputType); }
};
