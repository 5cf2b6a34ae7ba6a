#pragma once
// The client A/B tests: answers which group a test gave this player. Groups are not drawn yet.
#include <optional>
#include <string>

#include "core/services/IClientABTestSystem.h"

namespace ZQServer::ClientAB {

class ClientABTestSystem : public ZQCore::Services::IClientABTestSystem {
 public:
  void Initialise(ZQGameSettings::Interface::ServerInterface* /*iDelegate*/) override {}
  // The saved client id of the test's group; none for an empty identifier or a test never drawn.
  std::optional<std::string> GetGroupIDFromTestID(const std::string& testID) override;
};

}  // namespace ZQServer::ClientAB
