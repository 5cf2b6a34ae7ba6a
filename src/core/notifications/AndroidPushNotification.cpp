/*
 * Ties local reminders to the life of the application: a pause posts one per settings entry, and a
 * resume or a start cancels them, so they appear only while the player is away. Initialise puts
 * the permission step on the boot queue, registers the channel and attaches the received handler.
 * The permission routine runs across frames and releases the queue when it has an answer. The
 * received count and the permission result are kept in the core save data.
 */
#include "core/notifications/AndroidPushNotification.h"

#include <memory>
#include <utility>

#include "analytics/SessionSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/JsonSerializer.h"
#include "settings/GameSettings.h"

namespace ZQCore::Utils {

namespace Platform = Engine::LocalNotifications;
using SaveData::BucketCore;
using ZQAnalytics::Analytics::PlayerNotificationSchema;

namespace {

Platform::Channel DefaultChannel() {
  Platform::Channel channel;
  channel.id = AndroidPushNotification::CHANNEL_ID;
  channel.name = "swervix_Notification_Channel";
  channel.description = "swervix Android Push Notification";
  channel.importance = 3;
  channel.canBypassDnd = false;
  channel.canShowBadge = false;
  channel.enableLights = false;
  channel.enableVibration = false;
  channel.lockScreenVisibility = 0;
  return channel;
}

// The reminder's data: escaped by the writer, so any id stays one JSON text.
std::string CustomData(const std::string& messageId) {
  Json::Table data;
  data.Set("id", messageId);
  return JsonSerializer::JsonEncode(Json::Value(std::move(data)));
}

}  // namespace

AndroidPushNotification::AndroidPushNotification(EventsQueue* eventsQueue)
    : LocalPushNotification(eventsQueue),
      m_androidNotificationChannel(DefaultChannel()),
      m_permissionStep(this, [this] { RequestUserPermission(); }) {}

// Both the received handler and the permission routine hold a plain pointer to this object, so
// each must be ended here. Exist is asked first because the helper may already be gone.
AndroidPushNotification::~AndroidPushNotification() {
  if (m_receivedHandler) Platform::RemoveReceivedHandler(m_receivedHandler);
  if (m_permissionRoutine.id && CoroutineHelper::Exist()) CoroutineHelper::Instance()->Stop(m_permissionRoutine);
}

void AndroidPushNotification::Initialise() {
  m_notificationId = 0;
  // Continues the saved total, so the count runs on across launches.
  m_notificationCount = Umbrella::Core().GetInt(BucketCore::PUSH_NOTIFICATION_COUNT, 0);
  if (m_eventsQueue) m_eventsQueue->Subscribe(m_permissionStep, NOTIFICATIONS_PRIORITY);
  // The channel carries the same id that SendLocalPushNotification posts to; Android drops
  // notifications whose channel is not registered.
  Platform::Center().RegisterChannel(m_androidNotificationChannel);
  CancelAllLocalNotifications();
  CheckNotificationReceived();
  // Covers a launch from a notification; DoOnApplicationPause makes the same check for a return to
  // a running game.
  OnUserRespondedToNotification({});
}

void AndroidPushNotification::RequestUserPermission() {
  CoroutineHelper* helper = CoroutineHelper::Instance();
  if (!helper) return;
  const Engine::RoutineHandle routine = helper->Run(RequestNotificationPermission(this));
  // A step that ends at once has already let the queue go on.
  if (routine.running()) m_permissionRoutine = routine;
}

// Static, with the object passed as a plain pointer: the routine does not keep it alive, and
// relies on the destructor to stop it through the stored handle.
Engine::Routine AndroidPushNotification::RequestNotificationPermission(AndroidPushNotification* self) {
  // Only a stored grant skips the request. A refusal is stored as false, so the next launch
  // requests again. The step must be finished on this path too, or the queue would keep waiting
  // for it.
  if (Umbrella::Core().GetBool(BucketCore::PUSH_NOTIFICATION_ENABLED, false)) {
    self->FinishPermissionStep();
    co_return;
  }
  const Platform::PermissionRequest request = Platform::Center().RequestPermission();
  while (request.status() == Platform::PermissionStatus::RequestPending) co_await Engine::NextFrame();
  // Any final status other than Allowed is reported and stored as a refusal.
  const bool allowed = request.status() == Platform::PermissionStatus::Allowed;
  self->SendPlayerNotificationAnalyticEvent(std::make_shared<PlayerNotificationSchema>(
      allowed ? PlayerNotificationSchema::PushNotificationAcceptance::ACCEPTED
              : PlayerNotificationSchema::PushNotificationAcceptance::REJECTED));
  self->FinishPermissionStep();
  // Written after the queue has been released, so steps that start during the release still read
  // the earlier value. This line no longer uses self.
  Umbrella::Core().SetBool(BucketCore::PUSH_NOTIFICATION_ENABLED, allowed);
}

void AndroidPushNotification::FinishPermissionStep() {
  // The handle is emptied before the queue moves on, so the destructor will not try to stop a
  // routine that has finished its work.
  m_permissionRoutine = {};
  if (m_eventsQueue) m_eventsQueue->Unsubscribe(m_permissionStep);
}

void AndroidPushNotification::DoOnApplicationPause(bool pause) {
  if (!pause) {
    CancelAllLocalNotifications();
    OnUserRespondedToNotification({});
    return;
  }
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> settings = Umbrella::GameSettings().GetGameSettings();
  // Settings without a reminder list schedule nothing; null entries inside the list are skipped
  // below.
  if (!settings || !settings->pushNotificationInfos) return;
  for (const auto& info : *settings->pushNotificationInfos) {
    if (!info) continue;
    LocalisationAccess& text = Umbrella::Localisation();
    // Title and message are keys, looked up at the pause, so a reminder shows the language that
    // was current then. A time of 3600000 posts it for one hour after the pause.
    SendLocalPushNotification(info->timeInMilliSeconds, text.GetLocalisedString(info->title),
                              text.GetLocalisedString(info->message), CustomData(info->messageId));
  }
}

int AndroidPushNotification::SendLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                                       const std::string& messageBody,
                                                       const std::string& customData) {
  // The member is reused for each reminder; clearing it keeps fields of the previous one from
  // carrying over.
  m_notification = {};
  m_notification.title = title;
  m_notification.text = messageBody;
  m_notification.smallIcon = GAME_ICON_SMALL;
  m_notification.fireTime = Platform::LocalNow() + inMilliseconds;
  m_notification.largeIcon = GAME_ICON_LARGE;
  m_notification.intentData = customData;
  return Platform::Center().Post(m_notification, CHANNEL_ID);
}

void AndroidPushNotification::CheckNotificationReceived() {
  // An earlier handler is removed first, otherwise a second call would make each notification
  // count twice.
  if (m_receivedHandler) Platform::RemoveReceivedHandler(m_receivedHandler);
  m_receivedHandler = Platform::Center().AddReceivedHandler(
      [this](const Platform::Posted& posted) { OnNotificationReceived(posted); });
}

void AndroidPushNotification::OnNotificationReceived(const Platform::Posted& posted) {
  // Reminders posted at a pause carry their id as data; a notification without data is not
  // counted.
  if (posted.notification.intentData.empty()) return;
  ++m_notificationCount;
  // Saved at each arrival, so the stored total does not depend on an orderly exit.
  Umbrella::Core().SetInt(BucketCore::PUSH_NOTIFICATION_COUNT, m_notificationCount);
}

void AndroidPushNotification::OnUserRespondedToNotification(const std::string& /*customData*/) {
  if (std::optional<Platform::Posted> opened = Platform::Center().TakeLastIntent()) {
    // The qualified call runs the base class's report with the opened notification's data; an
    // unqualified one would call this method again. With nothing opened, no report is made.
    LocalPushNotification::OnUserRespondedToNotification(opened->notification.intentData);
  }
}

void AndroidPushNotification::CancelAllLocalNotifications() { Platform::Center().CancelAll(); }

}  // namespace ZQCore::Utils
