#pragma once
// Owns the one local push notification service, made with the boot events queue.
#include <memory>

#include "core/notifications/AndroidPushNotification.h"

namespace ZQCore::Utils {

class LocalPushNotificationManager {
 public:
  explicit LocalPushNotificationManager(EventsQueue* eventsQueue)
      : m_eventsQueue(eventsQueue), m_pushSettings(std::make_unique<AndroidPushNotification>(eventsQueue)) {}

  LocalPushNotification* Settings() const { return m_pushSettings.get(); }

 private:
  EventsQueue* m_eventsQueue;
  std::unique_ptr<LocalPushNotification> m_pushSettings;
};

}  // namespace ZQCore::Utils
