#pragma once
// Owns the one current remote settings document. It starts from the scene interface's default (else
// the constructor document), and every read refreshes it from the back end once the last successful
// fetch is more than ten minutes old. A fetched document is adopted, the object cache written out,
// GameSettingsUpdated raised and "game_settings_received" reported; a stale cached copy handed over
// before the fetch is adopted silently. Main thread.
#include <cstdint>
#include <memory>

#include "core/services/IGameSettingsManager.h"
#include "server/GameSettingsServer.h"

namespace ZQServer::Requests {
class Player;
}

namespace ZQGameSettings::GameSettings {

class GameSettingsManager : public ZQCore::Services::IGameSettingsManager,
                            public ZQServer::Requests::GameSettingsServer::IDelegate {
 public:
  // The scene interface; the adaptor's delegate interface is the manager itself.
  using IDelegate = ZQCore::Services::IGameSettingsManager::IDelegate;
  using Handler = ZQServer::Requests::GameSettingsServer::Handler;

  static constexpr int64_t GAME_SETTINGS_REQUEST_DELAY = 600000;      // ms between refreshes
  static constexpr int32_t GAME_SETTINGS_REQUEST_CACHE_TIME = 540000;  // ms a cached reply stays fresh

  GameSettingsManager();
  ~GameSettingsManager() override;
  GameSettingsManager(const GameSettingsManager&) = delete;
  GameSettingsManager& operator=(const GameSettingsManager&) = delete;

  void Initialise(IDelegate* del) override;
  // The current document, after the refresh rule; none only before Initialise.
  std::shared_ptr<GameSettings> GetGameSettings() override;
  void RequestGameSettings();
  // A new player starts the settings over and asks at once, even with a request in flight.
  void HandleNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player);
  // The next read asks again; nothing is sent here.
  void InvalidateSettings();
  bool HasSettings() const { return m_hasSettings; }
  void DoOnApplicationPause(bool isPaused) override;

  void GetGameSettingsSuccess(Handler handler) override;
  void GetGameSettingsCache(Handler handler) override;
  void GetGameSettingsFail() override;

  void SendGameSettingsReceivedAnalyticEvent();

 private:
  std::shared_ptr<GameSettings> m_gameSettings;
  int64_t m_lastGameSettingsRequestTime = 0;  // device epoch ms of the last successful fetch
  bool m_requestSent = false;
  bool m_hasSettings = false;
  IDelegate* m_delegate = nullptr;
  std::unique_ptr<ZQServer::Requests::GameSettingsServer> m_server;
  int64_t m_totalTimeInPause = 0;  // ms
  int64_t m_lastPauseTime = 0;     // device epoch ms
};

}  // namespace ZQGameSettings::GameSettings
