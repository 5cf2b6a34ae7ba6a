/*
 * Carries framework-wide signals as static events, so sender and listener need only this header.
 * Each Send function calls the current listeners before it returns, and a signal sent with nobody
 * listening is lost. The hub keeps no state such as "paused" or "splash done"; whoever needs it
 * must record it.
 */
#pragma once
// The core framework's notifications between components that do not know each other: application
// lifecycle, popups, splash, canvas, tracking consent and plays.
#include "core/events/HubEvent.h"

namespace ZQCore {
class PopUpBase;
}

namespace ZQCore::Events {

class CoreEvents {
 public:
  CoreEvents() = delete;

  static inline constinit HubEvent<> SystemBackPressed;
  // The popup travels as a raw pointer that the hub neither owns nor checks.
  static inline constinit HubEvent<PopUpBase*> PopupShown;
  static inline constinit HubEvent<PopUpBase*> PopupClosed;
  // The high and low priority events are separate lists. Their order comes only from the order in
  // which the sender calls the two Send functions.
  static inline constinit HubEvent<bool> highPriorityOnApplicationPause;
  static inline constinit HubEvent<bool> lowPriorityOnApplicationPause;
  static inline constinit HubEvent<> highPriorityOnApplicationQuit;
  static inline constinit HubEvent<> lowPriorityOnApplicationQuit;
  static inline constinit HubEvent<> newPlayRecorded;
  static inline constinit HubEvent<> OnIDFACompleted;
  // EventsQueue removes its listener on the first send and starts its first step inside that send.
  static inline constinit HubEvent<bool> OnSplashScreenCompleted;
  static inline constinit HubEvent<> OnCanvasChanged;

  static void SendSystemBackPressedEvent() { SystemBackPressed.Send(); }
  static void SendPopupShownEvent(PopUpBase* popUpBase) { PopupShown.Send(popUpBase); }
  static void SendPopupClosedEvent(PopUpBase* popUpBase) { PopupClosed.Send(popUpBase); }
  static void SendHighPriorityOnApplicationPauseEvent(bool pause) { highPriorityOnApplicationPause.Send(pause); }
  static void SendLowPriorityOnApplicationPauseEvent(bool pause) { lowPriorityOnApplicationPause.Send(pause); }
  static void SendHighPriorityOnApplicationQuitEvent() { highPriorityOnApplicationQuit.Send(); }
  static void SendLowPriorityOnApplicationQuitEvent() { lowPriorityOnApplicationQuit.Send(); }
  static void SendNewPlayRecordedEvent() { newPlayRecorded.Send(); }
  static void SendOnIDFACompleted() { OnIDFACompleted.Send(); }
  static void SendOnSplashScreenCompleted(bool comingFromSplash) { OnSplashScreenCompleted.Send(comingFromSplash); }
  static void SendOnCanvasChangedEvent() { OnCanvasChanged.Send(); }
};

}  // namespace ZQCore::Events
