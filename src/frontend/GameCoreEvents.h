#pragma once
// The SDK's hub for the game's life cycle: the stage events the progress manager raises and the
// level completion that follows the last stage of a level.
#include "core/events/HubEvent.h"

namespace ZQGameCore {

class GameCoreEvents {
 public:
  GameCoreEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<> GameStageStarted;
  static inline constinit ZQCore::Events::HubEvent<> GameStageCompleted;
  static inline constinit ZQCore::Events::HubEvent<> GameStageFailed;
  static inline constinit ZQCore::Events::HubEvent<> LevelCompleted;

  static void SendGameStageStartedEvent() { GameStageStarted.Send(); }
  static void SendGameStageCompletedEvent() { GameStageCompleted.Send(); }
  static void SendGameStageFailedEvent() { GameStageFailed.Send(); }
  static void SendLevelCompletedEvent() { LevelCompleted.Send(); }
};

}  // namespace ZQGameCore
