#pragma once
// What start-up and the facade call on the player handler.
#include <optional>
#include <string>

namespace ZQCore::Utils {
class DeviceSettingsManager;
}

namespace ZQCore::Services {

class IServer;
class IClientABTestSystem;

class IPlayerHandler {
 public:
  virtual ~IPlayerHandler() = default;

  virtual void Initialise(IServer* server, Utils::DeviceSettingsManager* deviceSettingsManager,
                          IClientABTestSystem* clientABTestSystem) = 0;
  virtual std::string GetSegmentId() = 0;
  // None before a player is known.
  virtual std::optional<std::string> GetCountryCode() = 0;
};

}  // namespace ZQCore::Services
