#pragma once
// Counts watched full-screen ads across runs and sends "ads_watched_" + the count to the analytics
// SDK at every fifth, whether or not crash reporting is set up. Main thread.
#include <cstdint>

namespace ZQCore::Firebase {

class FirebaseAdsTracker {
 public:
  FirebaseAdsTracker() = delete;

  static constexpr int32_t MILESTONE_EVERY = 5;

  // An interstitial finished or a reward was granted.
  static void FirebaseAdWatchedEvent();
  // The count after the last watched ad of this run; 0 before one.
  static int32_t count() { return s_count; }

 private:
  static inline int32_t s_count = 0;
};

}  // namespace ZQCore::Firebase
