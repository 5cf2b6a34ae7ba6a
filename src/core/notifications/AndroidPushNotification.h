#pragma once
// The local push notification service on the platform's local-notification service: asks once for
// the permission through the boot events queue, schedules the settings' reminders at each pause,
// cancels them at each resume, counts the notifications received while the game runs and reports
// the one the player opened the game from.
#include <cstdint>
#include <string>

#include "core/events/EventsQueue.h"
#include "core/notifications/LocalPushNotification.h"
#include "engine/LocalNotifications.h"
#include "engine/Routine.h"

namespace ZQCore::Utils {

class AndroidPushNotification : public LocalPushNotification {
 public:
  static constexpr const char* CHANNEL_ID = "swervix_Default";
  static constexpr const char* GAME_ICON_SMALL = "game_icon_small";
  static constexpr const char* GAME_ICON_LARGE = "game_icon_large";

  explicit AndroidPushNotification(EventsQueue* eventsQueue);
  ~AndroidPushNotification() override;

  void Initialise() override;
  void DoOnApplicationPause(bool pause) override;
  int SendLocalPushNotification(int64_t inMilliseconds, const std::string& title, const std::string& messageBody,
                                const std::string& customData) override;
  void CheckNotificationReceived() override;
  // Reports the notification the game was opened from, if any; the argument is not used.
  void OnUserRespondedToNotification(const std::string& customData) override;
  void CancelAllLocalNotifications() override;

  // The boot step: starts the permission routine.
  void RequestUserPermission();

  const Engine::LocalNotifications::Channel& channel() const { return m_androidNotificationChannel; }

 private:
  static Engine::Routine RequestNotificationPermission(AndroidPushNotification* self);
  void FinishPermissionStep();
  void OnNotificationReceived(const Engine::LocalNotifications::Posted& posted);

  Engine::LocalNotifications::Channel m_androidNotificationChannel;
  Engine::LocalNotifications::Notification m_notification;
  EventsQueue::Event m_permissionStep;
  Engine::LocalNotifications::HandlerId m_receivedHandler = 0;
  Engine::RoutineHandle m_permissionRoutine;
};

}  // namespace ZQCore::Utils
