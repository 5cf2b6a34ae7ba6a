#pragma once
// The platform-neutral local push notification service.
#include <cstdint>
#include <string>

namespace ZQCore {
class EventsQueue;
}

namespace ZQCore::Utils {

class LocalPushNotification {
 public:
  static constexpr int NOTIFICATIONS_PRIORITY = 3;

  explicit LocalPushNotification(EventsQueue* eventsQueue) : m_eventsQueue(eventsQueue) {}
  virtual ~LocalPushNotification() = default;

  virtual void Initialise() { m_notificationId = 0; }
  virtual void DoOnApplicationPause(bool /*pause*/) {}
  // The notification's id, -1 when none was scheduled.
  virtual int SendLocalPushNotification(int64_t /*inMilliseconds*/, const std::string& /*title*/,
                                        const std::string& /*messageBody*/,
                                        const std::string& /*customData*/) {
    return -1;
  }

 protected:
  EventsQueue* m_eventsQueue;
  int m_notificationId = 0;
};

}  // namespace ZQCore::Utils
