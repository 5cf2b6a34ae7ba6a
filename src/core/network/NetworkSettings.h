#pragma once
// Whether the device is offline ("airplane mode"): no network reachability at all.
#include "engine/Application.h"

namespace ZQCore::Network {

class NetworkSettings {
 public:
  virtual ~NetworkSettings() = default;
  virtual bool IsAirplaneMode() {
    return Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable;
  }
};

}  // namespace ZQCore::Network
