#pragma once
// Announces each settings document fetched from the back end and adopted; cached copies are not
// announced.
#include "core/events/HubEvent.h"

namespace ZQGameSettings::GameSettings {

class GameSettingsEvents {
 public:
  GameSettingsEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<> GameSettingsUpdated;

  static void SendGameSettingsUpdatedEvent() { GameSettingsUpdated.Send(); }
};

}  // namespace ZQGameSettings::GameSettings
