/*
 * Scores how well an interstitial fits the player now, as a weighted mix of configured metrics.
 * Two metrics measure how little of a recent time window went to interstitials or rewarded ads,
 * using the session timeline and duration; the third compares the ready ad's revenue with the
 * recorded average. The class keeps no state: each call reads the clock, the statistics and the
 * saved totals afresh.
 */
#include "ads/PlayerAdScoreCalculator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "settings/AdSettingsRecords.h"

namespace ZQAds::Ads {

namespace {

using ZQCore::Stats::TimeEventType;

const std::vector<ZQCore::Stats::TimeEvent>& Timeline() {
  // A static empty list, so the returned reference stays valid when there is no statistics
  // manager.
  static const std::vector<ZQCore::Stats::TimeEvent> none;
  const auto* stats = ZQCore::Umbrella::Core().GetUseStats();
  return stats ? stats->GetEventsTimeline() : none;
}

int64_t SessionDuration() {
  const auto* stats = ZQCore::Umbrella::Core().GetUseStats();
  return stats ? stats->GetTotalSessionDuration() : 0;
}

int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

}  // namespace

std::optional<AdScoreMetric> PlayerAdScoreCalculator::ParseMetric(const std::string& metric) {
  std::string upper = metric;
  // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
  // char can hold.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper == "APR") return AdScoreMetric::APR;
  if (upper == "RAPR") return AdScoreMetric::RAPR;
  if (upper == "LARV") return AdScoreMetric::LARV;
  return std::nullopt;
}

double PlayerAdScoreCalculator::RoundTwoDecimals(double value) { return std::round(value * 100.0) / 100.0; }

std::optional<double> PlayerAdScoreCalculator::CalculatePlayerAdScore(
    const ZQGameSettings::GameSettings::PlayerAdScore& settings, double impressionRevenue) {
  if (!settings.coefficients || settings.coefficients->empty()) return 0.0;
  double weightsSum = 0;
  for (const auto& coefficient : *settings.coefficients) {
    if (coefficient) weightsSum += coefficient->weight;
  }
  double score = 0;
  for (const auto& coefficient : *settings.coefficients) {
    if (!coefficient) continue;
    const std::optional<AdScoreMetric> metric = ParseMetric(coefficient->metric);
    // Checked before the zero-sum test, so an unknown metric gives none even when the weights sum
    // to 0.
    if (!metric) return std::nullopt;
    if (weightsSum == 0) continue;
    double ratio = 0;
    switch (*metric) {
      case AdScoreMetric::APR:
        ratio = CalculateAdPlayRatio(coefficient->timeIntervalMs, settings.maxAdTimeCompensationMs);
        break;
      case AdScoreMetric::RAPR: ratio = CalculateRewardAdPlayRatio(coefficient->timeIntervalMs); break;
      case AdScoreMetric::LARV:
        ratio = CalculateLoadedAdRelativeValueRatio(impressionRevenue, coefficient->relativeWeight);
        break;
    }
    score += RoundTwoDecimals(ratio * (static_cast<double>(coefficient->weight) / weightsSum));
  }
  return score;
}

// Pauses inside the window push the start of the ad search back by their length. A session shorter
// than the window is charged extra ad time, up to the maximum. With a window of 600000, a session
// of 300000, a maximum of 100000 and 20000 of ads, the ratio is 1 - 120000 / 400000 = 0.7.
double PlayerAdScoreCalculator::CalculateAdPlayRatio(int64_t timeIntervalMs, int64_t maxAdTimeCompensationMs) {
  const int64_t window = timeIntervalMs;
  const int64_t end = Now();
  const auto& timeline = Timeline();
  const int64_t pause = GetEventTotalDuration(timeline, TimeEventType::PAUSE, end - window, end);
  const int64_t adTime = GetEventTotalDuration(timeline, TimeEventType::INTERSTITIAL, end - window - pause, end);
  const int64_t session = SessionDuration();
  const int64_t compensation = session < window ? std::min(window - session, maxAdTimeCompensationMs) : 0;
  const int64_t effective = std::min(window, maxAdTimeCompensationMs + session);
  if (effective == 0) return 0;
  return std::max(1.0 - static_cast<double>(adTime + compensation) / static_cast<double>(effective), 0.0);
}

double PlayerAdScoreCalculator::CalculateRewardAdPlayRatio(int64_t timeIntervalMs) {
  const int64_t window = timeIntervalMs;
  const int64_t end = Now();
  const auto& timeline = Timeline();
  const int64_t pause = GetEventTotalDuration(timeline, TimeEventType::PAUSE, end - window, end);
  const int64_t rewardTime = GetEventTotalDuration(timeline, TimeEventType::REWARD, end - window - pause, end);
  // No compensation here: a short session simply shrinks the divisor, and a session of 0 gives a
  // ratio of 0.
  const int64_t effective = std::min(window, SessionDuration());
  if (effective == 0) return 0;
  return std::max(1.0 - static_cast<double>(rewardTime) / static_cast<double>(effective), 0.0);
}

double PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(double impressionRevenue, double relativeWeight) {
  using ZQCore::SaveData::BucketAds;
  const int watched = ZQCore::Umbrella::Core().GetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 0);
  const double revenue = ZQCore::Umbrella::Core().GetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0);
  if (watched == 0 || revenue == 0) return 1;
  // With 10 impressions worth 0.5 in total the average is 0.05, so an ad worth 0.02 with relative
  // weight 1.5 gives 0.6. Better ads are capped at 1.
  return std::min(impressionRevenue / (revenue / watched) * relativeWeight, 1.0);
}

int64_t PlayerAdScoreCalculator::GetEventTotalDuration(const std::vector<ZQCore::Stats::TimeEvent>& timeline,
                                                       TimeEventType type, int64_t start, int64_t end) {
  int64_t total = 0;
  for (auto it = timeline.rbegin(); it != timeline.rend(); ++it) {
    // Relies on the timeline being ordered by finish time; otherwise later matches would be lost.
    if (it->finishTime < start) break;
    if (it->type != type || it->startTime > end) continue;
    // Counts only the overlap: an interval from 80 to 120 adds 20 to a range from 100 to 200.
    total += std::min(it->finishTime, end) - std::max(it->startTime, start);
  }
  return total;
}

}  // namespace ZQAds::Ads
