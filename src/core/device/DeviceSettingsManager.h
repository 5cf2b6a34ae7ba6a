#pragma once
// Owns the one device-settings object, on a persistent scene object start-up names
// "DeviceSettingsManager".
#include <memory>

#include "core/device/DeviceSettings.h"
#include "engine/GameObject.h"

namespace ZQCore::Utils {

class DeviceSettingsManager : public Engine::Component {
 public:
  DeviceSettingsManager() : m_settings(std::make_unique<AndroidDeviceSettings>()) {}

  DeviceSettings* Settings() const { return m_settings.get(); }

 private:
  std::unique_ptr<DeviceSettings> m_settings;
};

}  // namespace ZQCore::Utils
