#include "core/huq/HuqManager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "core/huq/ZQHuqNativeWrapper.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/AndroidBridge.h"
#include "engine/Log.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQCore::Huq {

using ZQGameSettings::GameSettings::GameSettingsEvents;

// A plain object kept for the process: its listener is keyed by its address and taken out by it.
HuqManager::HuqManager() {
  GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { HandleGameSettingsUpdated(); });
  m_listening = true;
}

HuqManager::~HuqManager() {
  if (m_listening) GameSettingsEvents::GameSettingsUpdated.Remove(this);
}

void HuqManager::HandleGameSettingsUpdated() {
  if (m_listening) GameSettingsEvents::GameSettingsUpdated.Remove(this);
  m_listening = false;

  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> settings = Umbrella::GameSettings().GetGameSettings();
  std::optional<std::string> region = Umbrella::Core().DeviceGetRegion();
  if (!settings || !settings->huqSettings || !settings->huqSettings->huqCountries ||
      settings->huqSettings->huqCountries->empty() || !region) {
    return;
  }
  std::string upper = *region;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::vector<std::string>& countries = *settings->huqSettings->huqCountries;
  if (std::find(countries.begin(), countries.end(), upper) == countries.end()) return;
  if (!settings->huqSettings->initialiseHuqSDK) return;
  try {
    InitializeHuqSystem();
  } catch (const Engine::AndroidException& error) {
    Engine::Log::Warning(std::string("Huq: the location-data SDK failed to start: ") + error.what());
  }
}

void HuqManager::InitializeHuqSystem() { Native::Huq::ZQHuqNativeWrapper wrapper; }

}  // namespace ZQCore::Huq
