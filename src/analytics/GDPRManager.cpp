#include "analytics/GDPRManager.h"

#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQGDPR {

void GDPRManager::Initialise(IDelegate* del, ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager) {
  m_delegate = del;
  m_deviceSettingsManager = deviceSettingsManager;
}

std::string GDPRManager::GetPrivacyButtonText() {
  return ZQCore::Umbrella::Localisation().GetLocalisedString("PopUpSettings.PrivacyPolicy");
}

}  // namespace ZQGDPR
