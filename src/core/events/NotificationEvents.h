/*
 * Passes badge changes between the code that finds them and the code that draws them, keyed by
 * location strings. It stores no badges or counts, so a view created after a send has to get its
 * starting state elsewhere. Listeners run inside the Send call.
 */
#pragma once
// The older core's hub of in-game "new" badges: badges added, refreshed and cleared by location.
#include <string>

#include "core/events/HubEvent.h"

namespace OldCore::Events {

class NotificationEvents {
 public:
  using UnseenMessagesDelegate = Engine::Callback<const std::string&, int>;
  using GotNotificationsDelegate = Engine::Callback<>;
  using RefreshingNotificationsDelegate = Engine::Callback<>;
  using AddLocalNotificationDelegate = Engine::Callback<const std::string&, const std::string&>;
  using ClearNotificationsLocationDelegate = Engine::Callback<const std::string&>;

  NotificationEvents() = delete;

  // This is the event itself despite its verb name; SendUnseenMessagesEvent is the function that
  // raises it.
  static inline constinit ZQCore::Events::HubEvent<const std::string&, int> SendUnseenMessages;
  static inline constinit ZQCore::Events::HubEvent<> GotNotifications;
  static inline constinit ZQCore::Events::HubEvent<> RefreshingNotifications;
  // (item, location)
  static inline constinit ZQCore::Events::HubEvent<const std::string&, const std::string&> AddLocalNotification;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> ClearNotificationsLocation;

  static void SendUnseenMessagesEvent(const std::string& location, int num) { SendUnseenMessages.Send(location, num); }
  static void SendGotNotificationsEvent() { GotNotifications.Send(); }
  static void RefreshingNotificationsEvent() { RefreshingNotifications.Send(); }
  // Both arguments are strings, so swapping item and location still compiles; the item comes first
  // here and in every listener.
  static void SendAddLocalNotificationEvent(const std::string& item, const std::string& location) {
    AddLocalNotification.Send(item, location);
  }
  static void SendClearNotificationsLocationEvent(const std::string& location) {
    ClearNotificationsLocation.Send(location);
  }
};

}  // namespace OldCore::Events
