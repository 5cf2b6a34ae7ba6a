#include "settings/GameSettingsManager.h"

namespace ZQGameSettings::GameSettings {

void GameSettingsManager::Initialise(IDelegate* del) {
  m_delegate = del;
  if (m_delegate) m_gameSettings = m_delegate->GetGameSettings();
}

}  // namespace ZQGameSettings::GameSettings
