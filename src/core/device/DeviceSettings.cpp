#include "core/device/DeviceSettings.h"

namespace ZQCore::Utils {

Engine::AndroidClass& AndroidDeviceSettings::LocationClass() {
  if (!m_androidLocationCls) m_androidLocationCls.emplace(DEVICE_LOCATION_CLASS);
  return *m_androidLocationCls;
}

std::string AndroidDeviceSettings::GetLanguageCode() {
  return NormaliseLanguageCode(LocationClass().CallStatic<std::string>("GetLanguageCode"));
}

bool AndroidDeviceSettings::HasStoragePermission() {
  return LocationClass().CallStatic<bool>("CheckWriteExternalPermission");
}

std::string AndroidDeviceSettings::GetRegion() {
  return LocationClass().CallStatic<std::string>("GetCountry");
}

std::string AndroidDeviceSettings::NormaliseLanguageCode(const std::string& code) {
  if (code.find("zh") != std::string::npos) {
    return code.find("Hant") != std::string::npos ? "zh_Hant" : "zh_Hans";
  }
  size_t dash = code.find('-');
  if (dash == std::string::npos) return code;
  size_t next = code.find('-', dash + 1);
  return code.substr(0, dash) + "_" +
         code.substr(dash + 1, next == std::string::npos ? next : next - dash - 1);
}

}  // namespace ZQCore::Utils
