#pragma once
// The client A/B tests: draws each player's group per test by weight when the player is created,
// keeps it in save data, and answers which group a test gave. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "core/services/IClientABTestSystem.h"
#include "server/ClientABTest.h"

namespace ZQGameSettings::Interface {
class ClientABTestScriptable;
}

namespace ZQServer::ClientAB {

class ClientABTestSystem : public ZQCore::Services::IClientABTestSystem {
 public:
  // Takes the server interface's asset; none without the interface.
  void Initialise(ZQGameSettings::Interface::ServerInterface* iDelegate) override;
  // Each drawn test's client id is stored as it is drawn.
  std::optional<ZQCore::Json::Table> AssignGroups() override;
  // The chosen group's client id (none when no group is chosen), and its letter: "A" for the first
  // group, on in character code. r is drawn from 0 to the total weight, both included, and the first
  // group whose running sum reaches r is chosen.
  static std::optional<std::string> SelectGroupForTest(const ClientABTest& test, std::string& groupID);
  // The walk for a given r.
  static std::optional<std::string> WalkGroups(const ClientABTest& test, float r, std::string& groupID);
  // The saved client id of the test's group; none for an empty identifier or a test never drawn.
  std::optional<std::string> GetGroupIDFromTestID(const std::string& testID) override;

 private:
  std::shared_ptr<const ZQGameSettings::Interface::ClientABTestScriptable> m_clientAB;
};

}  // namespace ZQServer::ClientAB
