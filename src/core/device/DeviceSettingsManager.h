#pragma once
// Owns the one device-settings object, on a persistent scene object start-up names
// "DeviceSettingsManager", and receives the plugins' answers there as messages by operation name.
#include <memory>
#include <string>

#include "core/device/DeviceSettings.h"
#include "engine/GameObject.h"

namespace ZQCore::Utils {

class DeviceSettingsManager : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "DeviceSettingsManager";

  DeviceSettingsManager() : m_settings(std::make_unique<AndroidDeviceSettings>()) {}

  DeviceSettings* Settings() const { return m_settings.get(); }

  // Makes the receiving operations reachable by message. Runs when the component wakes.
  static void RegisterReceivers();

  // Receiving operations; the names bind the plugins' messages.
  void _OnProductLocaleFetched(const std::string& countryCode);
  void _OnIDFAReceived(const std::string& status);
  // "<id>~<True|False>"; anything else changes nothing.
  void _OnAdvertisingIDReceived(const std::string& result);

 protected:
  void Awake() override { RegisterReceivers(); }

 private:
  std::unique_ptr<DeviceSettings> m_settings;
};

}  // namespace ZQCore::Utils
