// Use statistics on the manual device clock: install and version counters across runs, the session
// timeline of pauses and full-screen ads with its reset on a new analytics session, the level values
// and the day counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ads/AdEvents.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/UseStatsManager.h"
#include "core/savedata/Buckets.h"
#include "engine/Application.h"

namespace {

using ZQAds::AdType;
using ZQAds::Ads::AdEvents;
using ZQAnalytics::Analytics::AnalyticsManager;
using ZQCore::SaveData::BucketUseStats;
using ZQCore::Stats::TimeEvent;
using ZQCore::Stats::TimeEventType;
using ZQCore::Stats::UseStatsManager;

// Drives the use statistics through boots, pauses, ads and plays by moving a manual clock, and
// checks counters, durations and the timeline. The fixture creates a session id before the
// statistics manager starts, then collects the ad durations that the manager announces. Pauses go
// through helpers that keep the statistics and session calls in a fixed order, while ads reach the
// manager only through the static ad events. Counters are kept in save data and so survive a
// simulated restart, whereas the timeline is emptied when a long absence starts a new analytics
// session.
constexpr int64_t kStart = 1709294400000;  // the test world's device clock

class UseStatsTest : public AnalyticsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    AnalyticsManager::TryGenerateNewSessionID(false);
    stats = std::make_unique<UseStatsManager>();  // on the test world's clock
    stats->Initialise(&saveData());
    UseStatsManager::OnAdDisplayedDurationEvent.Add(this, [this](int64_t duration) { durations.push_back(duration); });
  }

  static int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

  // The start-up component's order around use statistics.
  void Pause() {
    // The statistics are told of the pause before the session is ended.
    stats->DoOnApplicationPause(true);
    AnalyticsManager::HandleSessionIDEnd();
  }
  void ResumeAfter(double seconds) {
    world().AdvanceDeviceTime(seconds);
    stats->DoOnApplicationPause(false);
    // The session id may be renewed here, between the two resume calls, so the manager hears of
    // the resume under the old session and of its completion under whichever session follows.
    AnalyticsManager::TryGenerateNewSessionID(true);
    stats->DoOnApplicationPauseCompleted(false);
  }
  void Ad(AdType type, double seconds) {
    // The start event carries a name but no ad type; the type arrives with the finish and decides
    // how the elapsed time is recorded.
    AdEvents::SendFullscreenAdStartedEvent("IronSource");
    world().AdvanceDeviceTime(seconds);
    AdEvents::SendFullscreenAdFinishedEvent(type);
  }

  std::unique_ptr<UseStatsManager> stats;
  std::vector<int64_t> durations;
};

TEST_F(UseStatsTest, InstallBootsAndVersionsAcrossAnUpdate) {
  EXPECT_EQ(stats->GetInstallTime(), kStart);
  EXPECT_TRUE(saveData().GetString(BucketUseStats::INSTALL_TIME, std::nullopt).has_value()) << "stored as text";
  EXPECT_EQ(stats->GetNumberOfBoots(), 1);
  EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 1);
  // A boot alone does not count as a session; the count rises on the resume below.
  EXPECT_EQ(stats->GetNumberOfSessions(), 0);
  EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), 0);
  EXPECT_EQ(saveData().GetString(BucketUseStats::CURRENT_INSTALL_VERSION, ""), "2.1.0.5");
  EXPECT_EQ(saveData().GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, ""), "2.1.0.5");
  EXPECT_FALSE(stats->GetHasBeenUpdated());
  Pause();
  ResumeAfter(1);
  EXPECT_EQ(stats->GetNumberOfSessions(), 1);

  RestartProcess();
  Engine::Application::SetVersion("2.2.0.1");
  // Moving the clock an hour on shows that the install time is read back from save data and not
  // taken from the current time.
  world().AdvanceDeviceTime(3600);
  UseStatsManager updated;
  // The new version must be set before this call, which compares it with the stored one: total
  // boots go from 1 to 2, while the boot count for this version starts again at 1.
  updated.Initialise(&saveData());
  EXPECT_EQ(updated.GetInstallTime(), kStart);
  EXPECT_EQ(updated.GetNumberOfBoots(), 2);
  EXPECT_EQ(updated.GetNumberOfBootsThisVersion(), 1);
  EXPECT_EQ(updated.GetNumberOfSessions(), 1);
  EXPECT_EQ(updated.GetNumberOfSessionsThisVersion(), 0);
  EXPECT_EQ(saveData().GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, ""), "2.1.0.5");
  EXPECT_TRUE(updated.GetHasBeenUpdated());
}

TEST_F(UseStatsTest, APauseIsOneIntervalAndALongOneStartsANewSession) {
  world().AdvanceDeviceTime(10);
  // Taken before the pause so that it can serve as the start of the expected interval.
  const int64_t pausedAt = Now();
  Pause();
  EXPECT_EQ(stats->GetAccumulativeSessionTime(), 10000) << "the stored total while paused";
  world().AdvanceDeviceTime(7);
  EXPECT_EQ(stats->GetAccumulativeSessionTime(), 10000);
  // The 7 s already passed and these 5 s form one absence of 12 s, recorded as a single interval.
  ResumeAfter(5);
  EXPECT_EQ(stats->GetEventsTimeline(), (std::vector<TimeEvent>{{pausedAt, pausedAt + 12000, TimeEventType::PAUSE}}));
  EXPECT_EQ(stats->GetSessionGameplayDuration(), 10000) << "the time away is not play";
  EXPECT_EQ(stats->GetAccumulativeSessionTime(), 10000);
  world().AdvanceDeviceTime(2);
  // 10 s before the pause plus 2 s after it; the 12 s away are left out of this total as well.
  EXPECT_EQ(stats->GetTotalSessionDuration(), 12000);

  // Up to 120000 ms away continues the session; more starts a new one and empties it.
  Pause();
  ResumeAfter(120);
  EXPECT_EQ(stats->GetEventsTimeline().size(), 2u);
  EXPECT_EQ(stats->GetSessionGameplayDuration(), 12000);
  Pause();
  ResumeAfter(121);
  EXPECT_TRUE(stats->GetEventsTimeline().empty());
  EXPECT_EQ(stats->GetSessionGameplayDuration(), 0);
  // Three resumes give three sessions, although only the last one was long enough to start a new
  // analytics session.
  EXPECT_EQ(stats->GetNumberOfSessions(), 3);
}

TEST_F(UseStatsTest, FullScreenAdsFillTheTimelineAndTheAdTimes) {
  const int64_t start = Now();
  Ad(AdType::INTERSTITIAL, 3);
  EXPECT_EQ(stats->GetEventsTimeline(), (std::vector<TimeEvent>{{start, start + 3000, TimeEventType::INTERSTITIAL}}));
  EXPECT_EQ(stats->GetSessionInterstitialAdWatchedDuration(), 3000);
  EXPECT_EQ(stats->GetSessionAdWatchedDuration(), 3000);
  EXPECT_EQ(durations, std::vector<int64_t>{3000});
  EXPECT_EQ(stats->GetSessionGameplayDuration(), 0) << "the ad is not play";

  Ad(AdType::REWARD, 2);
  Ad(AdType::BANNER, 1);
  EXPECT_EQ(stats->GetEventsTimeline().size(), 2u) << "a banner adds no interval";
  EXPECT_EQ(stats->GetEventsTimeline().back().type, TimeEventType::REWARD);
  EXPECT_EQ(stats->GetSessionRewardAdWatchedDuration(), 2000);
  EXPECT_EQ(stats->GetSessionInterstitialAdWatchedDuration(), 3000);
  // The banner's 1 s counts here even though it has no interval: 3000 + 2000 + 1000.
  EXPECT_EQ(stats->GetSessionAdWatchedDuration(), 6000);

  // A finish without a start (a refused cross-promotion show) measures nothing.
  world().AdvanceDeviceTime(4);
  AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
  EXPECT_EQ(stats->GetEventsTimeline().size(), 2u);
  EXPECT_EQ(stats->GetSessionAdWatchedDuration(), 6000);
  // One duration for each of the three ads, the banner included; the finish without a start
  // announced none.
  EXPECT_EQ(durations.size(), 3u);
  EXPECT_EQ(stats->GetSessionGameplayDuration(), 4000) << "the stretch of play stays open";

  // An ad that takes the app away across a session change is recorded as nothing.
  AdEvents::SendFullscreenAdStartedEvent(std::nullopt);
  Pause();
  ResumeAfter(200);
  AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
  // The 200 s away exceeds the limit and empties the timeline, taking the ad's start with it. The
  // late finish still adds an entry, with zero for both ends, and announces a duration of 0.
  EXPECT_EQ(stats->GetEventsTimeline(), (std::vector<TimeEvent>{{0, 0, TimeEventType::REWARD}}));
  EXPECT_EQ(durations.back(), 0);
  EXPECT_EQ(stats->GetSessionAdWatchedDuration(), 0);
}

TEST_F(UseStatsTest, LevelValuesPlaysAndDaysSinceInstall) {
  EXPECT_EQ(stats->GetLevelAttemptCount("never"), -1);
  EXPECT_EQ(stats->GetLevelClientIDFromBucket(), "NONE");
  // An empty id is stored as "NONE", the same value that is read when nothing was saved.
  stats->SetLevelClientID("");
  EXPECT_EQ(stats->LevelClientId(), "NONE");
  stats->SaveGameSessionValues("level-3", 2);
  stats->SetLevelClientID("other");
  // Loads the saved values back, replacing the "other" that was set in between.
  stats->SetupGameSessionValues();
  EXPECT_EQ(stats->LevelClientId(), "level-3");
  EXPECT_EQ(stats->LevelAttemptCount(), 2);

  stats->RecordANewPlay();
  stats->RecordANewPlay();
  EXPECT_EQ(stats->GetNumberOfPlaysThisBoot(), 2);
  EXPECT_EQ(stats->GetTotalNumberOfPlays(), 2);

  // Installed at 23:00 UTC; local time is 2 hours ahead. Local now is set against the install
  // date-time as written.
  RestartProcess();
  world().SetDeviceTime(kStart + 11 * 3600 * 1000);
  world().SetLocalUtcOffset(2 * 3600);
  // Without the stored time the next manager records a fresh install, now at 23:00 UTC.
  saveData().DeleteKey(BucketUseStats::INSTALL_TIME);
  UseStatsManager late;
  late.Initialise(&saveData());
  EXPECT_EQ(late.GetNumberOfPlaysThisBoot(), 0);
  struct Case {
    double hoursLater;
    int days, calendarDays;
  } cases[] = {{0, 0, 1}, {20, 0, 1}, {22, 1, 1}, {45.5, 1, 2}};
  // Local time at the install is already 01:00 the next day, so 2 hours count as elapsed from the
  // start. After 22 hours that makes 24, one full day. After 45.5 hours it makes 47.5, still one
  // full day, but local time is 22:30 two dates after the written install date.
  for (const Case& c : cases) {
    // The cast comes after the multiplication so that the half hour in 45.5 is kept.
    world().SetDeviceTime(kStart + 11 * 3600 * 1000 + static_cast<int64_t>(c.hoursLater * 3600 * 1000));
    EXPECT_EQ(late.NumberOfDaysSinceInstall(), c.days) << c.hoursLater;
    EXPECT_EQ(late.NumberOfDaysSinceInstallIgnoringTime(), c.calendarDays) << c.hoursLater;
  }
}

}  // namespace
