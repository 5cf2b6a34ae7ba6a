/*
 * Fills the parameters of the player-created event from the engine's description of the device,
 * the caller's country code and the reinstall flag. The constructor writes each value under its
 * typed kind, and ScreenSize turns pixels and density into the inches that give the screen size
 * and the device type.
 */
#include "analytics/PlayerCreatedSchema.h"

#include <cmath>

#include "engine/Application.h"

namespace ZQAnalytics::Analytics {

using Kinds = AnalyticParameterTypes;

// Diagonal in inches: 1200 by 1600 pixels at 200 dpi is 2000 / 200 = 10. A dpi of 0 gives 0
// instead of dividing by it.
float PlayerCreatedSchema::ScreenSize(int width, int height, float dpi) {
  if (dpi == 0) return 0;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  return std::sqrt(w * w + h * h) / dpi;
}

PlayerCreatedSchema::PlayerCreatedSchema(const std::string& countryCode,
                                         const std::optional<std::vector<std::string>>& /*segmentIDs*/,
                                         bool reinstall) {
  using Engine::Application;
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::GameDevicePlatform>("android");
  SetDictValue<Kinds::GameDeviceModel>(Application::deviceModel());
  SetDictValue<Kinds::GameDeviceOS>(Application::operatingSystem());
  SetDictValue<Kinds::GameDeviceScreenDPI>(Application::dpi());
  SetDictValue<Kinds::GameDeviceScreenHeight>(Application::screenHeight());
  SetDictValue<Kinds::GameDeviceScreenWidth>(Application::screenWidth());
  SetDictValue<Kinds::GameDeviceSystemMemory>(Application::systemMemorySize());
  SetDictValue<Kinds::GameDeviceProcessorType>(Application::processorType());
  SetDictValue<Kinds::GameReinstall>(reinstall);
  // An unknown country leaves the parameter out rather than sending it blank.
  if (!countryCode.empty()) SetDictValue<Kinds::GameDeviceCountry>(countryCode);
  const float size = ScreenSize(Application::screenWidth(), Application::screenHeight(), Application::dpi());
  SetDictValue<Kinds::GameDeviceScreenSize>(size);
  // A size exactly at the limit still counts as MOBILE.
  SetDictValue<Kinds::GameDeviceType>(size > TABLET_SCREEN_SIZE ? "TABLET" : "MOBILE");
  // The attribution SDK's device id ("game_appsflyer_id") is not known on this platform yet.
}

}  // namespace ZQAnalytics::Analytics
