#include "server/PlayerHandler.h"

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQServer::Player {

void PlayerHandler::Initialise(ZQCore::Services::IServer* server,
                               ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager,
                               ZQCore::Services::IClientABTestSystem*) {
  m_server = server;
  m_deviceSettingsManager = deviceSettingsManager;
}

std::string PlayerHandler::GetSegmentId() {
  return ZQCore::Umbrella::Core().GetString(GAME_SEGMENT_ID, m_segmentId);
}

}  // namespace ZQServer::Player
