#pragma once
// How the loading screen ended: on which boot, and whether the settings document arrived before the
// wait for it ran out.
#include <cstdint>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class GameLoadedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_loaded";

  GameLoadedSchema(std::int32_t gameBootCount, bool gameSettingsReceived) {
    m_eventName = EVENT_NAME;
    SetDictValue<AnalyticParameterTypes::GameBootCount>(gameBootCount);
    SetDictValue<AnalyticParameterTypes::GameSettingsReceived>(gameSettingsReceived);
  }
};

}  // namespace ZQAnalytics::Analytics
