#pragma once
// Device facts only the platform can give. The base gives neutral answers; the Android variant asks
// the app's device-settings plugin through the platform bridge.
#include <optional>
#include <string>

#include "engine/AndroidBridge.h"

namespace ZQCore::Utils {

class DeviceSettings {
 public:
  virtual ~DeviceSettings() = default;

  virtual std::string GetLanguageCode() { return "en_GB"; }
  virtual bool IsHardIDFAAvailable() { return false; }
  virtual bool IsSoftIDFAAvailable() { return false; }
  virtual bool HasStoragePermission() { return false; }
  virtual std::string GetRegion() { return ""; }
};

class AndroidDeviceSettings : public DeviceSettings {
 public:
  static constexpr const char* DEVICE_LOCATION_CLASS = "com.coreplugins.devicesettings.DeviceLocation";

  std::string GetLanguageCode() override;
  bool HasStoragePermission() override;
  std::string GetRegion() override;

  // The plugin's language tag in the SDK's form: "en-US" gives "en_US", any Chinese tag "zh_Hant" or
  // "zh_Hans".
  static std::string NormaliseLanguageCode(const std::string& code);

 private:
  Engine::AndroidClass& LocationClass();

  std::optional<Engine::AndroidClass> m_androidLocationCls;
};

}  // namespace ZQCore::Utils
