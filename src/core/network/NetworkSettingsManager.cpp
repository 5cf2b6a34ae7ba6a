/*
 * Holds back play only when the device is offline, a popup template exists, the force-connection
 * rule is enabled and all its thresholds are reached. Each check that fails lets the player
 * through. Before Initialise there are no network settings, so the device counts as online.
 */
#include "core/network/NetworkSettingsManager.h"

#include "core/services/IUseStatsManager.h"
#include "core/ui/PopUpForceConnection.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "settings/GameSettings.h"

namespace ZQCore::Network {

void NetworkSettingsManager::Initialise(CoreUI::IDelegate* del) {
  m_delegate = del;
  m_settings = std::make_unique<NetworkSettings>();
}

bool NetworkSettingsManager::CheckCanPlay(std::function<void()> closeCallback) {
  if (!IsInAirplaneMode()) return true;
  if (!m_delegate) return true;
  const std::string popupTemplate = m_delegate->GetForceConnectionPopUp();
  if (popupTemplate.empty()) return true;
  const auto gameSettings = Umbrella::GameSettings().GetGameSettings();
  if (!gameSettings || !gameSettings->forceConnectionSettings || !gameSettings->forceConnectionSettings->enabled) {
    return true;
  }
  // The reference points into the settings document, which the local gameSettings keeps alive.
  const auto& rule = *gameSettings->forceConnectionSettings;
  const Services::IUseStatsManager* useStats = Umbrella::Core().GetUseStats();
  const int plays = useStats ? useStats->GetTotalNumberOfPlays() : 0;
  const int boots = useStats ? useStats->GetNumberOfBoots() : 0;
  const int sessions = useStats ? useStats->GetNumberOfSessions() : 0;
  // One unmet threshold is enough to allow play: with 3 games and 2 boots required, 5 plays and 1
  // boot still pass. Without statistics the counts are 0, so any threshold above 0 allows play.
  if (plays < rule.showAfterXGames || boots < rule.showAfterXBoots || sessions < rule.showAfterXSessions) return true;
  // A template that builds no popup could never call back; the player is let through instead.
  return PopUpBase::ShowPopup<PopUpForceConnection>(popupTemplate, std::move(closeCallback)) == nullptr;
}

}  // namespace ZQCore::Network
