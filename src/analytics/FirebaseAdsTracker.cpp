/*
 * Keeps the running count in save data, so milestones carry on from one run to the next, and
 * mirrors it in a static.
 */
#include "analytics/FirebaseAdsTracker.h"

#include <string>

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/CrashReporter.h"
#include "engine/Statics.h"

namespace ZQCore::Firebase {

void FirebaseAdsTracker::FirebaseAdWatchedEvent() {
  CoreAccess& core = Umbrella::Core();
  const int32_t count = core.GetInt(SaveData::BucketAds::CUSTOM_FIREBASE_AD, 0) + 1;
  Engine::Statics::RegisterReset(&s_count, [] { s_count = 0; });
  s_count = count;
  // A stored 9 becomes 10 and sends "ads_watched_10"; a stored 10 becomes 11 and sends nothing.
  if (count % MILESTONE_EVERY == 0) Engine::CrashReporter::LogEvent("ads_watched_" + std::to_string(count));
  core.SetInt(SaveData::BucketAds::CUSTOM_FIREBASE_AD, count);
}

}  // namespace ZQCore::Firebase
