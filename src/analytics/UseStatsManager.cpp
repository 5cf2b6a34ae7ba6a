/*
 * Keeps the lifetime counters in save data and the current session's durations in memory. Time is
 * measured in stretches: play runs from m_gameplayResumeTimeStamp until an ad or a pause closes
 * the stretch, and the end of either starts a new one. Ad events and application pauses both drive
 * this, with m_adStarted stopping a pause inside an ad from being counted as well. The session id
 * is noted whenever a stretch closes and compared after a resume or an ad; a different id clears
 * the session figures. Initialise must run before the counters can be read or raised.
 */
#include "analytics/UseStatsManager.h"

#include <chrono>

#include "ads/AdEvents.h"
#include "analytics/AnalyticsManager.h"
#include "core/events/CoreEvents.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/utils/Application.h"
#include "engine/DeviceClock.h"

namespace ZQCore::Stats {

using SaveData::BucketGameCore;
using SaveData::BucketUseStats;
using Utils::TimeUtils;

namespace {

constexpr int64_t DAY_MILLS = 86'400'000;

int64_t Now() { return TimeUtils::GetEpochTimeMills(); }
// The offset comes in seconds and is scaled to milliseconds: one hour ahead of UTC adds 3,600,000.
int64_t LocalNow() { return Now() + Engine::DeviceClock::LocalUtcOffsetSeconds() * 1000; }

// Days since 1970-01-01 of the calendar date that epoch milliseconds fall on.
int64_t CalendarDay(int64_t epochMills) {
  // Rounds down, also before the epoch: 86,400,001 gives day 1, 86,399,999 gives day 0 and -1
  // gives day -1.
  return std::chrono::floor<std::chrono::days>(std::chrono::sys_time<std::chrono::milliseconds>(
                                                   std::chrono::milliseconds(epochMills)))
      .time_since_epoch()
      .count();
}

}  // namespace

UseStatsManager::UseStatsManager() : m_sessionStartTime(Now()) {}

// The listeners capture this object, so they must be removed before it goes.
UseStatsManager::~UseStatsManager() { StopListening(); }

void UseStatsManager::StopListening() {
  ZQAds::Ads::AdEvents::OnFullscreenAdStartedEvent.Remove(this);
  ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Remove(this);
}

// Sets up the device tests and the ad listeners first, because they work without save data; the
// rest needs it. A repeated call replaces the tests and counts another boot.
void UseStatsManager::Initialise(SaveData::SaveDataManager* saveDataManager) {
  m_saveDataManager = saveDataManager;
  StopListening();  // once per boot, even when initialised again
  m_bandwidthTest = std::make_unique<LowEndDeviceTests::BandwidthTest>();
  m_framerateTest = std::make_unique<LowEndDeviceTests::FramerateTest>();
  m_memoryInfoTest = std::make_unique<LowEndDeviceTests::MemoryInfoTest>();
  ZQAds::Ads::AdEvents::OnFullscreenAdStartedEvent.Add(
      this, [this](const std::optional<std::string>& provider) { HandleAdStartedEvent(provider); });
  ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Add(this,
                                                         [this](ZQAds::AdType adType) { HandleAdCompletedEvent(adType); });
  if (!m_saveDataManager) return;
  SaveData::SaveDataManager& data = *m_saveDataManager;
  const int64_t now = Now();
  // Written as text, the form the 64-bit reader also accepts.
  if (data.GetLong(BucketUseStats::INSTALL_TIME, 0) == 0) data.SetString(BucketUseStats::INSTALL_TIME, std::to_string(now));
  const std::string version = Utils::Application::GetApplicationVersion();
  // The per-version counters are cleared before the boot is counted below, so the first boot of a
  // new version reads 1. Raising first would lose that boot.
  if (data.GetString(BucketUseStats::CURRENT_INSTALL_VERSION, "") != version) {
    data.SetInt(BucketUseStats::SESSION_COUNT_THIS_VERSION, 0);
    data.SetInt(BucketUseStats::BOOT_COUNT_THIS_VERSION, 0);
    data.SetString(BucketUseStats::CURRENT_INSTALL_VERSION, version);
  }
  Raise(BucketUseStats::BOOT_COUNT);
  Raise(BucketUseStats::BOOT_COUNT_THIS_VERSION);
  // Written only while nothing is stored, so it keeps the first version seen and GetHasBeenUpdated
  // can compare against it.
  if (data.GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "").empty()) {
    data.SetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, version);
  }
  m_gameplayResumeTimeStamp = now;
  SetupGameSessionValues();
}

// A pause stores the session time and closes the running stretch of play; a resume counts a
// session and opens a new stretch. Initialise raises only the boot counters, so session counts
// come from resumes.
void UseStatsManager::DoOnApplicationPause(bool paused) {
  if (m_bandwidthTest) m_bandwidthTest->DoOnApplicationPause(paused);
  if (paused && m_memoryInfoTest) m_memoryInfoTest->PerformMemoryInfoTests();
  const int64_t now = Now();
  if (paused) {
    if (m_saveDataManager) {
      m_saveDataManager->SetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, now);
      // Must run before m_paused is set: from then on GetAccumulativeSessionTime returns the
      // stored value alone, and the time since the session started would not be added.
      m_saveDataManager->SetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, GetAccumulativeSessionTime());
    }
    // During an ad the stretch was already closed by HandleAdStartedEvent. Closing it again would
    // count the ad's time as play.
    if (!m_adStarted) {
      m_pauseStartTime = now;
      CloseGameplayStretch(now);
    }
    m_paused = true;
  } else {
    Raise(BucketUseStats::SESSION_COUNT);
    Raise(BucketUseStats::SESSION_COUNT_THIS_VERSION);
    m_sessionStartTime = now;
    // If an ad is still up, play has not resumed yet; HandleAdCompletedEvent sets the resume time
    // instead.
    if (!m_adStarted) {
      m_eventsTimeline.push_back(TimeEvent{m_pauseStartTime, now, TimeEventType::PAUSE});
      m_gameplayResumeTimeStamp = now;
    }
    m_paused = false;
  }
}

// This getter and the three below return 0 until Initialise has made the tests.
float UseStatsManager::GetDownloadSpeed() const {
  return m_bandwidthTest ? m_bandwidthTest->GetBandWidthTestDownloadSpeed() : 0;
}
float UseStatsManager::GetAverageFPSPerStage() const {
  return m_framerateTest ? m_framerateTest->GetAverageFPS() : 0;
}
int UseStatsManager::GetAvailableDiskSpaceInMB() const {
  return m_memoryInfoTest ? m_memoryInfoTest->GetAvailableDiskSpaceInMB() : 0;
}
int UseStatsManager::GetAvailableRAMSpaceInMB() const {
  return m_memoryInfoTest ? m_memoryInfoTest->GetAvailableRAMSpaceInMB() : 0;
}

void UseStatsManager::DoOnApplicationPauseCompleted(bool pause) {
  // The session check waits for this later call after a resume, and may then clear the pause
  // interval that DoOnApplicationPause has just added.
  if (!pause) CheckSessionIDChanged();
}

// Returns true when the session figures were cleared. An id not noted yet counts as changed, as
// does one that differs from the current id. The noted id is not updated here;
// CloseGameplayStretch does that.
bool UseStatsManager::CheckSessionIDChanged() {
  const std::optional<std::string> current = ZQAnalytics::Analytics::AnalyticsManager::GetGameSessionID();
  if (m_currentSessionID && m_currentSessionID == current) return false;
  m_adStartedTime = 0;
  m_currentSessionAdWatchedDuration = 0;
  m_lastUpdatedSessionGameplayDuration = 0;
  m_sessionInterstitialAdWatchedDuration = 0;
  m_sessionRewardAdWatchedDuration = 0;
  m_eventsTimeline.clear();
  return true;
}

void UseStatsManager::CloseGameplayStretch(int64_t now) {
  m_currentSessionID = ZQAnalytics::Analytics::AnalyticsManager::GetGameSessionID();
  // A stretch resumed at 10,000 and closed at 25,000 adds 15,000 ms. The resume time is left
  // alone, so the caller must see that a new stretch is opened later.
  m_lastUpdatedSessionGameplayDuration += now - m_gameplayResumeTimeStamp;
}

void UseStatsManager::HandleAdStartedEvent(const std::optional<std::string>& /*providerBaseName*/) {
  const int64_t now = Now();
  m_adStarted = true;
  // Play stops counting at the same instant the ad starts, so the two durations neither overlap
  // nor leave a gap.
  CloseGameplayStretch(now);
  m_adStartedTime = now;
}

void UseStatsManager::HandleAdCompletedEvent(ZQAds::AdType adType) {
  // A finish with no start to measure from (a refused cross-promotion show sends one) would give an
  // interval reaching back to the epoch; it is not an ad that was watched.
  if (!m_adStarted) return;
  const bool reset = CheckSessionIDChanged();
  const int64_t now = Now();
  // A session change has just set m_adStartedTime to 0, so finish is 0 too and the duration comes
  // out as 0. Using the current time would give an interval as long as the whole epoch time.
  // Without a change, a start at 5,000 and a finish at 35,000 give 30,000 ms.
  const int64_t finish = reset ? 0 : now;
  const int64_t start = m_adStartedTime;
  const int64_t duration = finish - start;
  if (adType == ZQAds::AdType::REWARD) {
    m_sessionRewardAdWatchedDuration += duration;
    m_eventsTimeline.push_back(TimeEvent{start, finish, TimeEventType::REWARD});
  } else if (adType == ZQAds::AdType::INTERSTITIAL) {
    // Ads of other types reach neither this sum nor the timeline, but still count in the session
    // total below.
    m_sessionInterstitialAdWatchedDuration += duration;
    m_eventsTimeline.push_back(TimeEvent{start, finish, TimeEventType::INTERSTITIAL});
  }
  // Listeners run before this ad is in the session total and while AdStarted() is still true.
  OnAdDisplayedDurationEvent.Send(duration);
  m_currentSessionAdWatchedDuration += duration;
  // Opens the next stretch of play, so the ad's time stays out of it.
  m_gameplayResumeTimeStamp = now;
  m_adStarted = false;
}

void UseStatsManager::RecordANewPlay() {
  ++m_gamesPlayedThisBoot;
  // Raised before the event is sent, so its listeners read a total that includes this play.
  Raise(BucketUseStats::TOTAL_NUMBER_OF_PLAYS);
  Events::CoreEvents::SendNewPlayRecordedEvent();
}

int64_t UseStatsManager::GetInstallTime() const {
  return m_saveDataManager ? m_saveDataManager->GetLong(BucketUseStats::INSTALL_TIME, 0) : 0;
}

int64_t UseStatsManager::GetTimeSinceInstallTime() const { return Now() - GetInstallTime(); }

// Gives the moment of the install as a date, not the time elapsed since.
Utils::DateTime UseStatsManager::DateTimeSinceInstall() const {
  return TimeUtils::GetDateTimeFromEpochTime(GetInstallTime());
}

int UseStatsManager::NumberOfDaysSinceInstall() const {
  return static_cast<int>((LocalNow() - GetInstallTime()) / DAY_MILLS);
}

int UseStatsManager::NumberOfDaysSinceInstallIgnoringTime() const {
  return static_cast<int>(CalendarDay(LocalNow()) - CalendarDay(GetInstallTime()));
}

bool UseStatsManager::GetHasBeenUpdated() const {
  const std::string original =
      m_saveDataManager ? m_saveDataManager->GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "") : std::string();
  return Utils::Application::GetApplicationVersion() != original;
}

int UseStatsManager::GetNumberOfBoots() const { return ReadInt(BucketUseStats::BOOT_COUNT); }
int UseStatsManager::GetNumberOfBootsThisVersion() const { return ReadInt(BucketUseStats::BOOT_COUNT_THIS_VERSION); }
int UseStatsManager::GetTotalNumberOfPlays() const { return ReadInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS); }
int UseStatsManager::GetNumberOfSessions() const { return ReadInt(BucketUseStats::SESSION_COUNT); }
int UseStatsManager::GetNumberOfSessionsThisVersion() const {
  return ReadInt(BucketUseStats::SESSION_COUNT_THIS_VERSION);
}
int UseStatsManager::GetInterstitialsWatched() const { return ReadInt(BucketUseStats::INTERSTITIALS_WATCHED); }

int64_t UseStatsManager::GetLastSessionFinishedTimeStamp() const {
  return m_saveDataManager ? m_saveDataManager->GetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, 0) : 0;
}

int64_t UseStatsManager::GetTimeSinceSessionStartTime() const { return Now() - m_sessionStartTime; }

int64_t UseStatsManager::GetAccumulativeSessionTime() const {
  const int64_t stored =
      m_saveDataManager ? m_saveDataManager->GetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, 0) : 0;
  // While running, the time since the session start is added to the stored sum: 60,000 stored and
  // a start 30,000 ms ago give 90,000. While paused, that part is already in the stored value and
  // would be counted twice.
  return m_paused ? stored : stored + Now() - m_sessionStartTime;
}

int64_t UseStatsManager::GetSessionGameplayDuration() const {
  return Now() - m_gameplayResumeTimeStamp + m_lastUpdatedSessionGameplayDuration;
}

int64_t UseStatsManager::GetTotalSessionDuration() const {
  return GetSessionGameplayDuration() + m_currentSessionAdWatchedDuration;
}

std::string UseStatsManager::GetLevelClientIDFromBucket() const {
  return m_saveDataManager ? m_saveDataManager->GetString(BucketGameCore::CLIENT_ID, "NONE") : std::string("NONE");
}

// Attempts are kept per level, with the level id passed along with the key; -1 means no count is
// known.
int UseStatsManager::GetLevelAttemptCount(const std::string& levelClientID) const {
  return m_saveDataManager ? m_saveDataManager->GetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, -1, levelClientID) : -1;
}

// Changes the value in memory only; SaveGameSessionValues is what stores it. An empty id becomes
// "NONE", the same value used when no level is known.
void UseStatsManager::SetLevelClientID(const std::string& levelClientId) {
  m_levelClientId = levelClientId.empty() ? "NONE" : levelClientId;
}

// The members are updated even without save data. What is stored here is what
// SetupGameSessionValues restores at the next Initialise.
void UseStatsManager::SaveGameSessionValues(const std::string& levelClientID, int levelAttempt) {
  m_levelClientId = levelClientID;
  m_levelAttemptCount = levelAttempt;
  if (!m_saveDataManager) return;
  m_saveDataManager->SetString(BucketGameCore::CLIENT_ID, levelClientID);
  m_saveDataManager->SetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, levelAttempt, levelClientID);
}

void UseStatsManager::SetupGameSessionValues() {
  // The level id must be read first, because the attempt count is looked up under it.
  m_levelClientId = GetLevelClientIDFromBucket();
  m_levelAttemptCount = GetLevelAttemptCount(m_levelClientId);
}

int UseStatsManager::ReadInt(const char* key) const {
  return m_saveDataManager ? m_saveDataManager->GetInt(key, 0) : 0;
}

void UseStatsManager::Raise(const char* key) {
  // A counter never written reads as 0, so its first raise stores 1. Without save data nothing is
  // counted.
  if (m_saveDataManager) m_saveDataManager->SetInt(key, ReadInt(key) + 1);
}

}  // namespace ZQCore::Stats
