#pragma once
// The creative player's hub: the stage buttons, the duration counter and the store view's end. Every
// running stage that subscribed hears every event of its kind; only one stage runs at a time, and a
// stage removes its handlers when it ends.
#include "core/events/HubEvent.h"

namespace ZQXPromo::Events {

class XPromoDisplayDriverEvents {
 public:
  XPromoDisplayDriverEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<> OnSkipButtonPressedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnDurationTimerEndedEvent;
  static inline constinit ZQCore::Events::HubEvent<> OnExitButtonPressedEvent;
  static inline constinit ZQCore::Events::HubEvent<bool> OnAudioButtonClickedEvent;  // audio now on
  static inline constinit ZQCore::Events::HubEvent<> OnDebugShowIDsClickedEvent;     // nothing raises it
  static inline constinit ZQCore::Events::HubEvent<> OnDestroyedUniWebViewURLEvent;

  static void SendOnSkipButtonPressedEvent() { OnSkipButtonPressedEvent.Send(); }
  static void SendOnDurationTimerEndedEvent() { OnDurationTimerEndedEvent.Send(); }
  static void SendOnExitButtonPressedEvent() { OnExitButtonPressedEvent.Send(); }
  static void SendOnAudioButtonClickedEvent(bool audioOn) { OnAudioButtonClickedEvent.Send(audioOn); }
  static void SendOnDebugShowIDsClickedEvent() { OnDebugShowIDsClickedEvent.Send(); }
  static void SendOnDestroyedUniWebViewURLEvent() { OnDestroyedUniWebViewURLEvent.Send(); }
};

}  // namespace ZQXPromo::Events
