#pragma once
// Keeps the back end's player record and segments. No player is fetched yet, so none is known.
#include <optional>
#include <string>

#include "core/services/IPlayerHandler.h"

namespace ZQServer::Player {

class PlayerHandler : public ZQCore::Services::IPlayerHandler {
 public:
  static constexpr const char* GAME_SEGMENT_ID = "game_segment_id";

  void Initialise(ZQCore::Services::IServer* server,
                  ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager,
                  ZQCore::Services::IClientABTestSystem* clientABTestSystem) override;
  // The saved segment id, or the last one the back end sent.
  std::string GetSegmentId() override;
  std::optional<std::string> GetCountryCode() override { return std::nullopt; }

 private:
  ZQCore::Services::IServer* m_server = nullptr;
  ZQCore::Utils::DeviceSettingsManager* m_deviceSettingsManager = nullptr;
  std::string m_segmentId;
};

}  // namespace ZQServer::Player
