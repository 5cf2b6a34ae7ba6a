#pragma once
// How the loading screen ended: on which boot, and whether the settings document arrived before the
// wait for it ran out.
#include <cstdint>

#include "analytics/BaseSchema.h"
#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

class GameLoadedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_loaded";
  static constexpr const char* GAME_BOOT_COUNT = "game_boot_count";
  static constexpr const char* GAME_SETTINGS_RECEIVED = "game_settings_received";

  GameLoadedSchema(std::int32_t gameBootCount, bool gameSettingsReceived)
      : m_gameBootCount(gameBootCount), m_gameSettingsReceived(gameSettingsReceived) {}

  const char* GetEventName() const { return EVENT_NAME; }
  std::int32_t GetGameBootCount() const { return m_gameBootCount; }
  bool GetGameSettingsReceived() const { return m_gameSettingsReceived; }
  // The event's parameters, in order.
  ZQCore::Json::Table GetParameters() const {
    ZQCore::Json::Table parameters;
    parameters.Set(GAME_BOOT_COUNT, ZQCore::Json::Value(m_gameBootCount));
    parameters.Set(GAME_SETTINGS_RECEIVED, ZQCore::Json::Value(m_gameSettingsReceived));
    return parameters;
  }

 private:
  std::int32_t m_gameBootCount;
  bool m_gameSettingsReceived;
};

}  // namespace ZQAnalytics::Analytics
