/*
 * Adds one to the offered count of the reward-offer event for each lifecycle callback whose flag
 * is set, so with both flags set each callback counts separately.
 */
#include "analytics/RewardAdOfferedTrigger.h"

#include "analytics/AdSchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQAnalytics::Analytics {

void RewardAdOfferedTrigger::Start() {
  if (m_triggerOnStart) CountOffer();
}

void RewardAdOfferedTrigger::OnEnable() {
  if (m_triggerOnEnable) CountOffer();
}

void RewardAdOfferedTrigger::CountOffer() {
  // Without an event to join, the offer goes uncounted.
  if (auto offered = ZQCore::Umbrella::Analytics().GetOrJoinEvent<RewardAdOfferedSchema>()) {
    offered->SetOfferedCount(offered->OfferedCount() + 1);
  }
}

}  // namespace ZQAnalytics::Analytics
