/*
 * Gives each occurrence one program-wide event, paired with a static method that sends it.
 * Listeners attach to the public event members directly, while the game calls the Send methods, so
 * neither side has to know the other. Most of these methods only forward to their event; the money
 * one first converts its currency id, in the source file.
 */
#pragma once
// The SDK's hub for the game's life cycle (game, level, stage) and for money changes. Listeners may
// be added and removed from any thread; sends run on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/events/HubEvent.h"
#include "frontend/IProgressRewardable.h"

namespace ZQGameCore {

class GameCoreEvents {
 public:
  using Rewardable = std::shared_ptr<IProgressRewardable>;

  // Everything here is static, so no instance can be made.
  GameCoreEvents() = delete;

  // constinit rules out initialisation at run time, so a listener added from another file's static
  // initialiser already finds the event built.
  static inline constinit ZQCore::Events::HubEvent<> GameStarted;
  static inline constinit ZQCore::Events::HubEvent<> GameOver;
  static inline constinit ZQCore::Events::HubEvent<> GameRestarted;
  static inline constinit ZQCore::Events::HubEvent<> GameStageStarted;
  static inline constinit ZQCore::Events::HubEvent<> GameStageCompleted;
  static inline constinit ZQCore::Events::HubEvent<> GameStageFailed;
  static inline constinit ZQCore::Events::HubEvent<> LevelCompleted;
  static inline constinit ZQCore::Events::HubEvent<> GameplayLevelCompleted;
  static inline constinit ZQCore::Events::HubEvent<> GameplayStageComplete;
  static inline constinit ZQCore::Events::HubEvent<> LevelGeneratedEvent;
  // New balance, currency id ("" for none), difference.
  static inline constinit ZQCore::Events::HubEvent<int64_t, const std::string&, int64_t> MoneyValueChanged;
  // Listeners get a reference to the shared pointer; one that keeps the item must copy the
  // pointer.
  static inline constinit ZQCore::Events::HubEvent<const Rewardable&> NewProgressRewardable;

  static void SendGameStartedEvent() { GameStarted.Send(); }
  static void SendGameOverEvent() { GameOver.Send(); }
  static void SendGameRestartedEvent() { GameRestarted.Send(); }
  static void SendGameStageStartedEvent() { GameStageStarted.Send(); }
  static void SendGameStageCompletedEvent() { GameStageCompleted.Send(); }
  static void SendGameStageFailedEvent() { GameStageFailed.Send(); }
  static void SendLevelCompletedEvent() { LevelCompleted.Send(); }
  static void SendGameplayLevelCompletedEvent() { GameplayLevelCompleted.Send(); }
  static void SendGameplayStageCompleteEvent() { GameplayStageComplete.Send(); }
  static void SendLevelGeneratedEvent() { LevelGeneratedEvent.Send(); }
  // A missing currency id and an empty one look the same to listeners.
  static void SendMoneyValueChanged(int64_t rewardAmount, const std::optional<std::string>& currencyID,
                                    int64_t diffAmount);
  static void SendNewProgressRewardable(const Rewardable& rewardable) { NewProgressRewardable.Send(rewardable); }
};

}  // namespace ZQGameCore
