#pragma once
// The in-game "new" badges: at most one entry per item, each at a location; reading a location
// clears its entries, and a refresh announces every badge again. The list is kept under
// "local_notifications", which no save bucket holds, so it lasts only for the run.
#include <string>
#include <utility>
#include <vector>

#include "core/notifications/Notification.h"
#include "core/utils/MonoSingleton.h"

namespace OldCore::Notifications {

class NotificationRefresher final : public ZQCore::Utils::MonoSingleton<NotificationRefresher> {
 public:
  static constexpr const char* SAVE_KEY = "local_notifications";

  static void SendLocalNotification(const std::string& item, const std::string& location);

  void HandleAddLocalNotification(const std::string& item, const std::string& location);
  void WriteOutLocalNotifications();
  void RefreshLocalNotifications();
  // An entry with an empty item reads its whole location.
  void SetNotificationsRead(const std::vector<Notification>& notifications);

  // Item and entry, in the order the items were first marked.
  const std::vector<std::pair<std::string, Notification>>& localNotifications() const {
    return m_localNotificationLocations;
  }

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  void HandleRemoteNotification(const std::string& payload);
  void HandleOpenURL(const std::string& url);
  void Put(const std::string& item, Notification notification);

  std::vector<std::pair<std::string, Notification>> m_localNotificationLocations;
};

}  // namespace OldCore::Notifications
