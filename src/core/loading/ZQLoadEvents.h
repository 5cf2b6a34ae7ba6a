#pragma once
// The load gate's hub: the loading screen has closed (every participant is done).
#include "core/events/HubEvent.h"

namespace ZQGameCore::LoadGame {

class ZQLoadEvents {
 public:
  ZQLoadEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<> LoadScreenClosedEvent;

  static void SendLoadScreenClosedEvent() { LoadScreenClosedEvent.Send(); }
};

}  // namespace ZQGameCore::LoadGame
