#include "core/network/NetworkSettingsManager.h"

namespace ZQCore::Network {

void NetworkSettingsManager::Initialise(CoreUI::IDelegate* del) {
  m_delegate = del;
  m_settings = std::make_unique<NetworkSettings>();
}

bool NetworkSettingsManager::CheckCanPlay(std::function<void()> /*closeCallback*/) { return true; }

}  // namespace ZQCore::Network
