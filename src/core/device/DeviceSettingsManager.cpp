/*
 * Passes each plugin answer on: the country code goes out through a static DeviceSettings call,
 * while the advertising answers go as raw text to the held settings object, which interprets them.
 */
#include "core/device/DeviceSettingsManager.h"

#include "engine/PlatformMessages.h"

namespace ZQCore::Utils {

void DeviceSettingsManager::RegisterReceivers() {
  using Self = DeviceSettingsManager;
  using Engine::PlatformMessages::RegisterReceiver;
  RegisterReceiver<Self>("_OnProductLocaleFetched", &Self::_OnProductLocaleFetched);
  RegisterReceiver<Self>("_OnIDFAReceived", &Self::_OnIDFAReceived);
  RegisterReceiver<Self>("_OnAdvertisingIDReceived", &Self::_OnAdvertisingIDReceived);
}

void DeviceSettingsManager::_OnProductLocaleFetched(const std::string& countryCode) {
  // A static call, so this answer does not touch m_settings.
  DeviceSettings::SendRecievedCountryCodeEvent(countryCode);
}

void DeviceSettingsManager::_OnIDFAReceived(const std::string& status) { m_settings->HandleIDFAResponseReceived(status); }

void DeviceSettingsManager::_OnAdvertisingIDReceived(const std::string& result) {
  m_settings->SetAdvertisingInfoFromMessage(result);
}

}  // namespace ZQCore::Utils
