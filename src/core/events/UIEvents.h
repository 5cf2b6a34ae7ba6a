#pragma once
// The count of open popups, announced when a popup is initialised and when it is destroyed.
#include "core/events/HubEvent.h"

namespace ZQCore::Events {

class UIEvents {
 public:
  using BasicEvent1ArgInt = Engine::Callback<int>;

  UIEvents() = delete;

  static inline constinit HubEvent<int> PopUpShown;
  static inline constinit HubEvent<int> PopUpClosed;

  static void SendPopUpShownEvent(int totalActivePopUps) { PopUpShown.Send(totalActivePopUps); }
  static void SendPopUpClosedEvent(int totalActivePopUps) { PopUpClosed.Send(totalActivePopUps); }
};

}  // namespace ZQCore::Events
