#include "gameplay/GameOverUI.h"

#include <algorithm>

#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/SwervixScreenManager.h"
#include "gameplay/Arena.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/GameController.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ScoreManager.h"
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
  const int fellOff = levels ? levels->GetFellOffPercent() : 0;
  if (gameWon) {
    m_percentComplete = 100;
    m_levelCompleteBonus = InGameSettings()->levelCompleteBonusCoins;
  } else {
    m_percentComplete = static_cast<float>(std::clamp(fellOff, 0, 99));
  }
  m_coinsCollectedThisLevel = 0;
  m_closingScreen = false;
  if (levels) levels->SetFellOffPercent(0);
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

void GameOverUI::Start() {
  if (Engine::GameObject* result = m_gameOverUI.Get()) result->SetActive(m_gameWon);
  if (Engine::GameObject* offer = m_oneLastChanceUI.Get()) offer->SetActive(!m_gameWon);
}

void GameOverUI::OnClosePressed() {
  if (m_closingScreen) return;
  m_closingScreen = true;
  GameOverStatsOutroFinished();
}

void GameOverUI::OnOneLastChanceNoThanksPressed() {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->AUDIO_SFX_NOT_NOW, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
  GoHome();
}

namespace {

void RestoreTime() {
  const GameController* game = GameController::m_instance.Get();
  if (game) Engine::Time::SetFixedDeltaTime(game->DefaultFixedDeltaTime());
  Engine::Time::SetTimeScale(1);
}

}  // namespace

void GameOverUI::GoHome() {
  RestoreTime();
  Umbrella::Audio().Stop(AudioChannels::CHANNEL_TICKING);
  GameOverStatsOutroFinished();
}

void GameOverUI::GameOverStatsOutroFinished() {
  if (ScoreManager* score = ScoreManager::Instance()) score->ResetScore();
  if (Engine::GameObject* result = m_gameOverUI.Get()) result->SetActive(false);
  if (Engine::GameObject* offer = m_oneLastChanceUI.Get()) offer->SetActive(false);
  SwervixScreenManager::ReplaceAllScreens(SwervixScreenManager::Screen::START_SCREEN);
  RestoreTime();
  if (Arena* arena = Arena::Instance()) arena->SetUpForMenu();
  if (!m_gameWon) {
    ZQCore::CoreAccess& core = Umbrella::Core();
    core.SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS,
                core.GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0) + 1);
  }
}
