#pragma once
// Keeps the back end's player: creates it at the first start and fetches it at every later one,
// keeps its advertising identifier and push token up to date, and keeps the segment identifiers the
// back end sends with its replies. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "core/services/IPlayerHandler.h"
#include "engine/Ref.h"
#include "server/Player.h"
#include "server/PlayerServer.h"

namespace ZQServer::Player {

class PlayerHandler : public ZQCore::Services::IPlayerHandler, public Requests::PlayerServer::IDelegate {
 public:
  static constexpr const char* GAME_SEGMENT_ID = "game_segment_id";

  PlayerHandler();
  ~PlayerHandler() override;

  // Subscribes to the push token, the tracking prompt's answer and the replies' extra data (for the
  // process), then creates or fetches the player.
  void Initialise(ZQCore::Services::IServer* server,
                  ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager,
                  ZQCore::Services::IClientABTestSystem* clientABTestSystem) override;
  void CreateOrGetPlayer(ZQCore::Services::IClientABTestSystem* clientABTestSystem);
  void CreatePlayer(ZQCore::Services::IClientABTestSystem* clientABTestSystem);

  // The fetched or updated player: its consent record goes to the consent manager, then GotPlayer.
  void HandlePlayer(std::shared_ptr<Requests::Player> player, Requests::PlayerServer::Handler reply) override;
  // The created player (its identity is saved by now): the analytics event, then NewPlayer.
  void PlayerCreated(std::shared_ptr<Requests::Player> player) override;
  void Error() override {}

  void SetPlayer(std::shared_ptr<Requests::Player> player);
  void HandleIDFAReceived(bool trackingEnabled);
  void GotAdvertisingIdentifier(const std::string& advertisingId, bool trackingEnabled);
  void SendADIDEvent(const std::string& hash);
  void GotNotificationToken(const std::string& token);
  void UpdatePlayerSegments(const ZQCore::Json::Table& extraData);

  // The saved segment id, or the last one the back end sent.
  std::string GetSegmentId() override;
  std::string CreateSegmentIdString() const;
  // None before a player is known.
  std::optional<std::string> GetCountryCode() override;

  const std::shared_ptr<Requests::Player>& player() const { return m_player; }

 private:
  void RequestAdvertisingID();

  std::unique_ptr<Requests::PlayerServer> m_playerServer;
  std::shared_ptr<Requests::Player> m_player;
  bool m_requestedAdvertisingIDThisBoot = false;
  bool m_sentCountryCode = false;
  ZQCore::Services::IServer* m_server = nullptr;
  Engine::Ref<ZQCore::Utils::DeviceSettingsManager> m_deviceSettingsManager;
  std::optional<std::vector<std::string>> m_segmentIDs;
  std::string m_segmentId;
  // The subscriptions and the device's answer hold it weakly: none reaches a handler that is gone.
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace ZQServer::Player
