/*
 * Fills the parameters of the session, install, notification and consent-answer events inside
 * their constructors, so an event is complete once built. Values come from the constructor's
 * arguments or are read from the use statistics and the core save data at that moment. A parameter
 * whose source is missing is left out instead of being sent with a made-up value.
 */
#include "analytics/SessionSchemas.h"

#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "settings/GameSettings.h"

namespace ZQAnalytics::Analytics {
namespace {

using Kinds = AnalyticParameterTypes;
using ZQCore::Umbrella;

// Missing settings count as the test being off.
bool LowEndDeviceSupportTest() {
  auto settings = Umbrella::GameSettings().GetGameSettings();
  return settings && settings->xPromoSettings && settings->xPromoSettings->enableLowEndDeviceSupportTest;
}

}  // namespace

PlayerInstallSchema::PlayerInstallSchema() {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::GameDevicePlatform>("android");
}

// The two states carry different parameters: an end reports play and ad time, a start reports the
// notification count and, when enabled, device measurements.
SessionSchema::SessionSchema(State state) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppActionContext>(state == State::STARTED ? "STARTED" : "ENDED");
  const ZQCore::Services::IUseStatsManager* useStats = Umbrella::Core().GetUseStats();
  if (state == State::ENDED) {
    if (!useStats) return;
    // Read at construction, so the event must be built before the statistics are reset for another
    // session.
    SetDictValue<Kinds::AppPlayTime>(useStats->GetSessionGameplayDuration());
    SetDictValue<Kinds::AppAdTime>(useStats->GetSessionAdWatchedDuration());
    return;
  }
  SetDictValue<Kinds::AppActionValue>(
      Umbrella::Core().GetInt(ZQCore::SaveData::BucketCore::PUSH_NOTIFICATION_COUNT, 0));
  // The notification count is already set by now, so a start event keeps it even when the device
  // figures are skipped.
  if (!useStats || !LowEndDeviceSupportTest()) return;
  SetDictValue<Kinds::GameDeviceNetworkBandwidth>(useStats->GetDownloadSpeed());
  SetDictValue<Kinds::GameDeviceAvailableDiskSpace>(useStats->GetAvailableDiskSpaceInMB());
  SetDictValue<Kinds::GameDeviceAvailableRAM>(useStats->GetAvailableRAMSpaceInMB());
}

PlayerNotificationSchema::PlayerNotificationSchema(PushNotificationAcceptance acceptance) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppActionContext>(acceptance == PushNotificationAcceptance::ACCEPTED ? "accepted"
                                                                                          : "rejected");
}

PlayerNotificationResponseSchema::PlayerNotificationResponseSchema(std::optional<std::string> messageID) {
  m_eventName = EVENT_NAME;
  // The argument is taken by value, so its text can be moved into the event.
  if (messageID) SetDictValue<Kinds::AppActionContext>(std::move(*messageID));
}

AppsFlyerStartCalledSchema::AppsFlyerStartCalledSchema() {
  m_eventName = EVENT_NAME;
  if (const auto* useStats = Umbrella::Core().GetUseStats()) {
    SetDictValue<Kinds::GameBootCount>(useStats->GetNumberOfBoots());
  }
}

IDFAAnsweredSchema::IDFAAnsweredSchema(bool accepted, const std::string& context) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppActionAccepted>(accepted);
  SetDictValue<Kinds::AppActionContext>(context);
}

}  // namespace ZQAnalytics::Analytics
