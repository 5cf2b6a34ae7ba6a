/*
 * Keeps the badge list in step with its stored JSON text and with the notification events. A new
 * badge arrives as an add event, whose handler puts it in the list and writes the whole list out.
 * A refresh empties the list and sends the badges out again, relying on that same handler to
 * refill it, so it must run between Init and OnDestroy.
 */
#include "core/notifications/NotificationRefresher.h"

#include <algorithm>

#include "core/events/NotificationEvents.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/AppDelegateLoudspeaker.h"
#include "core/utils/JSON.h"

namespace OldCore::Notifications {

using Events::NotificationEvents;
using ZQCore::Umbrella;
using ZQCore::Utils::AppDelegateLoudspeaker;

void NotificationRefresher::Init() {
  AppDelegateLoudspeaker::ReceivedRemoteNotification.Add(this, &NotificationRefresher::HandleRemoteNotification);
  AppDelegateLoudspeaker::OpenURL.Add(this, &NotificationRefresher::HandleOpenURL);
  NotificationEvents::AddLocalNotification.Add(this, &NotificationRefresher::HandleAddLocalNotification);

  // The subscriptions come before the load because the early returns below, taken when the stored
  // text is empty or not a table, must still leave the handlers in place.
  const std::string stored = Umbrella::Core().GetString(SAVE_KEY, "");
  if (stored.empty()) return;
  const ZQCore::Json::Value decoded = JSON::JsonDecode(stored);
  const ZQCore::Json::Table* entries = decoded.AsTable();
  if (!entries) return;
  for (const auto& [item, value] : *entries) {
    const ZQCore::Json::Table* table = value.AsTable();
    // An entry without an item could never be read or cleared by item.
    if (!table || !table->Contains(Notification::ITEM)) continue;
    Put(item, Notification(*table));
  }
}

void NotificationRefresher::OnDestroy() {
  AppDelegateLoudspeaker::ReceivedRemoteNotification.Remove(this, &NotificationRefresher::HandleRemoteNotification);
  AppDelegateLoudspeaker::OpenURL.Remove(this, &NotificationRefresher::HandleOpenURL);
  NotificationEvents::AddLocalNotification.Remove(this, &NotificationRefresher::HandleAddLocalNotification);
  MonoSingleton::OnDestroy();
}

void NotificationRefresher::HandleRemoteNotification(const std::string& /*payload*/) {}
void NotificationRefresher::HandleOpenURL(const std::string& /*url*/) {}

void NotificationRefresher::SendLocalNotification(const std::string& item, const std::string& location) {
  NotificationEvents::SendAddLocalNotificationEvent(item, location);
}

void NotificationRefresher::Put(const std::string& item, Notification notification) {
  auto found = std::find_if(m_localNotificationLocations.begin(), m_localNotificationLocations.end(),
                            [&](const auto& entry) { return entry.first == item; });
  if (found != m_localNotificationLocations.end()) {
    // A known item is replaced in place and keeps its position: marking A, B and then A again
    // leaves the order A, B, with A at its new location.
    found->second = std::move(notification);
  } else {
    m_localNotificationLocations.emplace_back(item, std::move(notification));
  }
}

void NotificationRefresher::HandleAddLocalNotification(const std::string& item, const std::string& location) {
  Put(item, Notification(item, location));
  WriteOutLocalNotifications();
}

void NotificationRefresher::WriteOutLocalNotifications() {
  ZQCore::Json::Table stored;
  for (const auto& [item, notification] : m_localNotificationLocations) stored.Set(item, notification.GetHashtable());
  Umbrella::Core().SetString(SAVE_KEY, JSON::JsonEncode(ZQCore::Json::Value(std::move(stored))));
}

void NotificationRefresher::RefreshLocalNotifications() {
  NotificationEvents::RefreshingNotificationsEvent();
  // The member is emptied before the events go out, since the add handler changes that same list
  // and would invalidate the iterators of a loop over it.
  const std::vector<std::pair<std::string, Notification>> copy = std::exchange(m_localNotificationLocations, {});
  for (const auto& [item, notification] : copy) {
    NotificationEvents::SendAddLocalNotificationEvent(item, notification.location);
  }
}

void NotificationRefresher::SetNotificationsRead(const std::vector<Notification>& notifications) {
  size_t removed = 0;
  for (const Notification& read : notifications) {
    if (read.item.empty()) {
      removed += std::erase_if(m_localNotificationLocations,
                               [&](const auto& entry) { return entry.second.location == read.location; });
    } else {
      removed += std::erase_if(m_localNotificationLocations,
                               [&](const auto& entry) { return entry.first == read.item; });
    }
  }
  if (removed > 0) {
    // Clears go out before the refresh, so a badge that remains at a cleared location is announced
    // again afterwards.
    for (const Notification& read : notifications) NotificationEvents::SendClearNotificationsLocationEvent(read.location);
    RefreshLocalNotifications();
  }
  // Needed when the last badge was removed: the refresh then sends no add event, so no handler
  // writes, and the old list would stay stored.
  WriteOutLocalNotifications();
}

}  // namespace OldCore::Notifications
