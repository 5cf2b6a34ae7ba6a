#include "gameplay/GameOverUI.h"

#include <algorithm>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/LevelManager.h"
#include "settings/GameSettings.h"

using ZQCore::Umbrella;

namespace {

// The record's defaults without a settings document or record.
std::shared_ptr<const SwervixServerObject::InGameSettings> InGameSettings() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  if (settings && settings->inGameSettings) return settings->inGameSettings;
  return std::make_shared<SwervixServerObject::InGameSettings>();
}

}  // namespace

void GameOverUI::Config(bool gameWon, int64_t playingDuration) {
  LevelManager* levels = LevelManager::Instance();
  const int fellOff = levels ? levels->GetFellOffPercentage() : 0;
  if (gameWon) {
    m_percentComplete = 100;
    m_levelCompleteBonus = InGameSettings()->levelCompleteBonusCoins;
  } else {
    m_percentComplete = static_cast<float>(std::clamp(fellOff, 0, 99));
  }
  m_coinsCollectedThisLevel = 0;
  m_closingScreen = false;
  if (levels) levels->SetFellOffPercentage(0);
  m_gameDuration = playingDuration;
  m_gameWon = gameWon;
}

bool GameOverUI::IsOneLastChanceAvailable() {
  const int uses = Umbrella::Core().GetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0);
  const float share = InGameLevelDisplay::GetPlayerPercentageAlongTrack() * 100;
  const auto settings = InGameSettings();
  const bool reachable = Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
  return settings->percentLevelCompleteForOneLastChance <= share && reachable &&
         uses < settings->numberOfOneLastChancePerLevel && settings->numberOfOneLastChancePerLevel > 0;
}
