#pragma once
// What start-up and the facade call on the client A/B test system.
#include <optional>
#include <string>

#include "core/json/Value.h"

namespace ZQGameSettings::Interface {
class ServerInterface;
}

namespace ZQCore::Services {

class IClientABTestSystem {
 public:
  virtual ~IClientABTestSystem() = default;

  virtual void Initialise(ZQGameSettings::Interface::ServerInterface* iDelegate) = 0;
  // Draws the groups of the tests not drawn yet: test identifier -> group letter for those drawn now;
  // none when none was.
  virtual std::optional<ZQCore::Json::Table> AssignGroups() = 0;
  // None for an empty identifier or a test never drawn.
  virtual std::optional<std::string> GetGroupIDFromTestID(const std::string& testID) = 0;
};

}  // namespace ZQCore::Services
