#include "settings/GameSettingsManager.h"

#include "analytics/GameSettingsReceivedSchema.h"
#include "core/loading/ZQLoadGameSettings.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQGameSettings::GameSettings {

using ZQCore::Umbrella;
using ZQCore::Utils::TimeUtils;
using ZQServer::Events::ServerEvents;

GameSettingsManager::GameSettingsManager() = default;

GameSettingsManager::~GameSettingsManager() {
  // The manager lives for the run; a shorter-lived one must not be called once gone.
  ServerEvents::NewPlayer.Remove(this);
}

void GameSettingsManager::Initialise(IDelegate* del) {
  m_delegate = del;
  ServerEvents::NewPlayer.Add(this, [this](const std::shared_ptr<ZQServer::Requests::Player>& player) {
    HandleNewPlayer(player);
  });
  m_server = std::make_unique<ZQServer::Requests::GameSettingsServer>(this);
  if (m_delegate) m_gameSettings = m_delegate->GetGameSettings();
  if (!m_gameSettings) m_gameSettings = std::make_shared<GameSettings>();
}

std::shared_ptr<GameSettings> GameSettingsManager::GetGameSettings() {
  const int64_t now = TimeUtils::GetEpochTimeMills();
  if (m_server && now - m_lastGameSettingsRequestTime > GAME_SETTINGS_REQUEST_DELAY && !m_requestSent) {
    RequestGameSettings();
  }
  // Read after the request: a fresh cached reply is adopted inside it.
  return m_gameSettings;
}

void GameSettingsManager::RequestGameSettings() {
  if (!m_server) return;
  m_requestSent = true;
  m_server->GetGameSettings(m_hasSettings ? GAME_SETTINGS_REQUEST_CACHE_TIME : 0);
  if (!m_requestSent) return;
  // The queue drops an unforced request without any callback while there is no player id, or while
  // requests are frozen and nothing fresh is cached. Left set, the flag would stop every later read
  // from asking again.
  ZQCore::ServerAccess& server = Umbrella::Server();
  if (!server.GetHasAuthPlayer() || server.GetRequestsFrozen()) m_requestSent = false;
}

void GameSettingsManager::HandleNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& /*player*/) {
  m_lastGameSettingsRequestTime = 0;
  m_hasSettings = false;
  RequestGameSettings();
}

void GameSettingsManager::InvalidateSettings() {
  m_lastGameSettingsRequestTime = 0;
  m_hasSettings = false;
}

void GameSettingsManager::DoOnApplicationPause(bool isPaused) {
  const int64_t now = TimeUtils::GetEpochTimeMills();
  if (isPaused) {
    m_lastPauseTime = now;
  } else if (m_lastPauseTime > 0) {
    m_totalTimeInPause += now - m_lastPauseTime;
  }
}

void GameSettingsManager::GetGameSettingsSuccess(Handler handler) {
  m_requestSent = false;
  m_hasSettings = true;
  m_lastGameSettingsRequestTime = TimeUtils::GetEpochTimeMills();
  if (!handler) return;
  // The back end sends the document as the helper "settings"; the object cache answers its own copy
  // when it kept that one (same updated_on, or another game's document).
  std::shared_ptr<GameSettings> found = handler->GetHelperObject<GameSettings>();
  if (!found) found = handler->GetHit<GameSettings>("settings");
  if (!found) return;
  m_gameSettings = std::move(found);
  Umbrella::Server().WriteOutCache();
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  SendGameSettingsReceivedAnalyticEvent();
}

void GameSettingsManager::GetGameSettingsCache(Handler handler) {
  m_hasSettings = true;
  if (!handler) return;
  if (auto cached = handler->GetHit<GameSettings>("settings")) m_gameSettings = std::move(cached);
}

void GameSettingsManager::GetGameSettingsFail() { m_requestSent = false; }

void GameSettingsManager::SendGameSettingsReceivedAnalyticEvent() {
  ZQCore::Services::IUseStatsManager* useStats = Umbrella::Core().GetUseStats();
  if (!useStats) return;
  const int64_t start = ZQGameCore::LoadGame::ZQLoadGameSettings::LoadingStartTime();
  const int64_t now = TimeUtils::GetEpochTimeMills();
  const float duration = start < 0 ? 0.0f : static_cast<float>(now - start - m_totalTimeInPause);
  Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::GameSettingsReceivedSchema>(duration, useStats->GetNumberOfBoots()));
}

}  // namespace ZQGameSettings::GameSettings
