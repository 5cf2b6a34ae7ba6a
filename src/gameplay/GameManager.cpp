/*
 * Keeps one manager alive across scenes and answers questions about tutorial runs, level and car.
 * The counters and the car index live in the preference store, so their static functions work
 * without an instance.
 */
#include "gameplay/GameManager.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SocialSdk.h"
#include "engine/Time.h"
#include "gameplay/StaticInstance.h"

using Engine::PlayerPrefs;

// True until one tutorial run has been counted by OnFTUEFinished; a missing key reads as 0.
bool GameManager::IsOKToPlayFTUE() { return PlayerPrefs::GetInt(FTUE_REPEAT_COUNT, 0) <= 0; }

void GameManager::OnFTUEFinished() { PlayerPrefs::SetInt(FTUE_REPEAT_COUNT, PlayerPrefs::GetInt(FTUE_REPEAT_COUNT, 0) + 1); }

void GameManager::OnFTUEColdReset() { PlayerPrefs::SetInt(FTUE_BOOT_COUNT, PlayerPrefs::GetInt(FTUE_BOOT_COUNT, 0) + 1); }

int GameManager::GetCurrentlevel() {
  const GameManager* instance = s_instance.Get();
  return instance ? instance->m_currentLevelIndex : 0;
}

int GameManager::GetCurrentCarIndex() { return PlayerPrefs::GetInt(CAR_INDEX, 0); }

void GameManager::SetCurrentCarIndex(int index) { PlayerPrefs::SetInt(CAR_INDEX, index); }

std::optional<std::string> GameManager::GetCarModel(int index) const {
  if (m_carModels.empty()) {
    Engine::Log::Warning("GameManager: no car models for index " + std::to_string(index));
    return std::nullopt;
  }
  // Must come before the cast: -1 as size_t would be huge and select the last model instead of the
  // first. With three models, index 7 becomes 2.
  if (index < 0) index = 0;
  const size_t at = std::min(static_cast<size_t>(index), m_carModels.size() - 1);
  return m_carModels[at];
}

void GameManager::Awake() {
  if (!s_instance.alive()) {
    SetStaticInstance(s_instance, this);
    DontDestroyOnLoad(gameObject());
    // Counted only by the instance that stays, so a duplicate from a later scene load does not
    // raise the boot count.
    OnFTUEColdReset();
  } else {
    Destroy(gameObject());
  }
  StartSocialSdk();
}

void GameManager::StartSocialSdk() {
  if (Engine::SocialSdk::IsInitialized()) {
    Engine::SocialSdk::ActivateApp();
    return;
  }
  Engine::SocialSdk::Init(&GameManager::OnSocialSdkInitialised, &GameManager::OnHideGame);
}

void GameManager::OnSocialSdkInitialised() {
  if (Engine::SocialSdk::IsInitialized()) {
    Engine::SocialSdk::ActivateApp();
  } else {
    Engine::Log::Info("GameManager: the social SDK failed to initialise");
  }
}

void GameManager::OnHideGame(bool isGameShown) { Engine::Time::SetTimeScale(isGameShown ? 1 : 0); }
