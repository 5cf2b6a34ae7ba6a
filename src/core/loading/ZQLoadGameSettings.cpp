#include "core/loading/ZQLoadGameSettings.h"

#include <algorithm>
#include <memory>

#include "analytics/GameLoadedSchema.h"
#include "core/services/IGameSettingsManager.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQGameCore::LoadGame {

using SettingsEvents = ZQGameSettings::GameSettings::GameSettingsEvents;

void ZQLoadGameSettings::SetLoadingStartTime(int64_t epochMills) {
  Engine::Statics::RegisterReset(&s_loadingStartTime, [] { s_loadingStartTime = -1; });
  s_loadingStartTime = epochMills;
}

void ZQLoadGameSettings::Start() {
  m_started = true;
  ZQCore::Umbrella::GameCore().RegisterObject(this);
  SettingsEvents::GameSettingsUpdated.Add(this, &ZQLoadGameSettings::HandleGameSettingsUpdated);
  m_timeRemaining = static_cast<float>(ChooseTimeoutMs()) / 1000.0f;
  SetLoadingStartTime(ZQCore::Utils::TimeUtils::GetEpochTimeMills());
}

void ZQLoadGameSettings::Update() {
  if (!m_started || m_timeRemaining <= 0) return;
  m_timeRemaining -= std::min(Engine::Time::unscaledDeltaTime(), MAX_FRAME_SECONDS);
  if (m_timeRemaining <= 0) {
    m_timeRemaining = 0;
    TimeRanOut();
  }
}

void ZQLoadGameSettings::OnDestroy() {
  SettingsEvents::GameSettingsUpdated.Remove(this, &ZQLoadGameSettings::HandleGameSettingsUpdated);
}

void ZQLoadGameSettings::HandleGameSettingsUpdated() {
  SendGameLoaded(true);
  UnregisterObject();
}

void ZQLoadGameSettings::TimeRanOut() {
  SendGameLoaded(false);
  OnTimerRunOut.Send();
  UnregisterObject();
}

void ZQLoadGameSettings::UnregisterObject() { ZQCore::Umbrella::GameCore().UnregisterObject(this); }

int ZQLoadGameSettings::BootCount() {
  ZQCore::Services::IUseStatsManager* useStats = ZQCore::Umbrella::Core().GetUseStats();
  return useStats ? useStats->GetNumberOfBoots() : 0;
}

int64_t ZQLoadGameSettings::ChooseTimeoutMs() {
  // Start-up makes both before the screen starts; without them the wait still has to end.
  if (!ZQCore::Umbrella::Core().GetUseStats()) {
    Engine::Log::Warning("ZQLoadGameSettings: no use statistics; waiting as on a first boot");
  }
  if (BootCount() < 2) return TIME_WAIT_MS_FIRST_BOOT;
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings) {
    Engine::Log::Warning("ZQLoadGameSettings: no settings document; waiting the default time");
    return TIME_WAIT_MS_OTHER_BOOT;
  }
  return settings->gameCoreSettings ? settings->gameCoreSettings->timeoutOnSubsequentBoots : TIME_WAIT_MS_OTHER_BOOT;
}

void ZQLoadGameSettings::SendGameLoaded(bool settingsReceived) {
  if (m_gameLoadedAnalyticSent) return;
  ZQCore::Services::IUseStatsManager* useStats = ZQCore::Umbrella::Core().GetUseStats();
  if (!useStats) return;
  m_gameLoadedAnalyticSent = true;
  ZQCore::Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::GameLoadedSchema>(useStats->GetNumberOfBoots(), settingsReceived));
}

}  // namespace ZQGameCore::LoadGame
