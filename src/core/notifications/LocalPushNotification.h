#pragma once
// The platform-neutral local push notification service.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ZQAnalytics::Analytics {
class ClosedSchema;
}
namespace ZQCore {
class EventsQueue;
}

namespace ZQCore::Utils {

class LocalPushNotification {
 public:
  static constexpr int NOTIFICATIONS_PRIORITY = 3;

  explicit LocalPushNotification(EventsQueue* eventsQueue) : m_eventsQueue(eventsQueue) {}
  virtual ~LocalPushNotification() = default;
  LocalPushNotification(const LocalPushNotification&) = delete;
  LocalPushNotification& operator=(const LocalPushNotification&) = delete;

  virtual void Initialise() { m_notificationId = 0; }
  virtual void DoOnApplicationPause(bool /*pause*/) {}
  // The notification's id, -1 when none was scheduled.
  virtual int SendLocalPushNotification(int64_t /*inMilliseconds*/, const std::string& /*title*/,
                                        const std::string& /*messageBody*/,
                                        const std::string& /*customData*/) {
    return -1;
  }
  virtual void CheckNotificationReceived() {}
  // Reports that the player opened the application from a notification with this data; empty data
  // reports an empty id.
  virtual void OnUserRespondedToNotification(const std::string& customData);
  virtual void CancelAllLocalNotifications() {}

  // The "id" of a JSON object; none for anything else. Never throws.
  static std::optional<std::string> GetIDFromNotificationData(const std::string& data);
  void SendPlayerNotificationAnalyticEvent(std::shared_ptr<ZQAnalytics::Analytics::ClosedSchema> schema);

 protected:
  EventsQueue* m_eventsQueue;
  int m_notificationId = 0;
  int m_notificationCount = 0;
};

}  // namespace ZQCore::Utils
