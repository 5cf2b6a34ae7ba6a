#pragma once
// How long the settings document took to arrive, counted from the load start with paused time left
// out, and on which boot.
#include <cstdint>

#include "analytics/BaseSchema.h"
#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

class GameSettingsReceivedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_settings_received";
  static constexpr const char* GAME_SETTINGS_DURATION = "game_settings_duration";
  static constexpr const char* GAME_BOOT_COUNT = "game_boot_count";

  GameSettingsReceivedSchema(float gameSettingsDuration, std::int32_t gameBootCount)
      : m_gameSettingsDuration(gameSettingsDuration), m_gameBootCount(gameBootCount) {}

  const char* GetEventName() const { return EVENT_NAME; }
  float GetGameSettingsDuration() const { return m_gameSettingsDuration; }
  std::int32_t GetGameBootCount() const { return m_gameBootCount; }
  // The event's parameters, in order.
  ZQCore::Json::Table GetParameters() const {
    ZQCore::Json::Table parameters;
    parameters.Set(GAME_SETTINGS_DURATION, ZQCore::Json::Value(m_gameSettingsDuration));
    parameters.Set(GAME_BOOT_COUNT, ZQCore::Json::Value(m_gameBootCount));
    return parameters;
  }

 private:
  float m_gameSettingsDuration;
  std::int32_t m_gameBootCount;
};

}  // namespace ZQAnalytics::Analytics
