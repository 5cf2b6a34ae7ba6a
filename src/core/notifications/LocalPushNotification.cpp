/*
 * Reports a player's response to a notification: the id is taken from its custom data, wrapped in
 * a response schema and passed to analytics, with none of the object's own fields read or changed
 * on the way.
 */
#include "core/notifications/LocalPushNotification.h"

#include <utility>

#include "analytics/SessionSchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/JsonSerializer.h"

namespace ZQCore::Utils {

using ZQAnalytics::Analytics::PlayerNotificationResponseSchema;

void LocalPushNotification::OnUserRespondedToNotification(const std::string& customData) {
  std::optional<std::string> messageId =
      customData.empty() ? std::optional<std::string>("") : GetIDFromNotificationData(customData);
  SendPlayerNotificationAnalyticEvent(std::make_shared<PlayerNotificationResponseSchema>(std::move(messageId)));
}

std::optional<std::string> LocalPushNotification::GetIDFromNotificationData(const std::string& data) {
  bool success = false;
  const Json::Value decoded = JsonSerializer::JsonDecode(data, success);
  if (!success) return std::nullopt;
  const Json::Value* id = decoded.Find("id");
  if (!id || id->IsNull() || id->IsList() || id->IsTable()) return std::nullopt;
  // Text is returned as it stands, because encoding it as JSON would wrap it in quotes:
  // {"id":"a7"} gives a7, while {"id":42} falls through to the last line and gives 42.
  if (const std::string* text = id->AsText()) return *text;
  // A number or a boolean, as its text.
  return JsonSerializer::JsonEncode(*id);
}

void LocalPushNotification::SendPlayerNotificationAnalyticEvent(
    std::shared_ptr<ZQAnalytics::Analytics::ClosedSchema> schema) {
  // Without analytics there is nobody to report to; that is no fault.
  if (Umbrella::IsRegistered(Umbrella::Entry::Analytics)) Umbrella::Analytics().AddEvent(std::move(schema));
}

}  // namespace ZQCore::Utils
