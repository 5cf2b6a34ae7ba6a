#pragma once
// How long the settings document took to arrive, counted from the load start with paused time left
// out, and on which boot.
#include <cstdint>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class GameSettingsReceivedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_settings_received";

  GameSettingsReceivedSchema(float gameSettingsDuration, std::int32_t gameBootCount) {
    m_eventName = EVENT_NAME;
    SetDictValue<AnalyticParameterTypes::GameSettingsDuration>(gameSettingsDuration);
    SetDictValue<AnalyticParameterTypes::GameBootCount>(gameBootCount);
  }
};

}  // namespace ZQAnalytics::Analytics
