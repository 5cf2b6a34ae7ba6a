#pragma once
// The player ad score of the adaptive interstitial gate: a weighted sum of ratios in [0, 1] built from
// the ad time of the session timeline and the value of the ready ad, each term rounded to 2 decimals
// (halves away from zero) before summing. Double precision throughout.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IUseStatsManager.h"

namespace ZQGameSettings::GameSettings {
class PlayerAdScore;
}

namespace ZQAds {

enum class AdScoreMetric : int32_t { APR = 0, RAPR = 1, LARV = 2 };

}  // namespace ZQAds

namespace ZQAds::Ads {

class PlayerAdScoreCalculator {
 public:
  PlayerAdScoreCalculator() = delete;

  // Upper-cased, one of the three names; none otherwise.
  static std::optional<AdScoreMetric> ParseMetric(const std::string& metric);
  // No coefficients, or weights summing to 0: 0. An unknown metric gives none (the caller fails).
  static std::optional<double> CalculatePlayerAdScore(const ZQGameSettings::GameSettings::PlayerAdScore& settings,
                                                      double impressionRevenue);
  static double CalculateAdPlayRatio(int64_t timeIntervalMs, int64_t maxAdTimeCompensationMs);
  static double CalculateRewardAdPlayRatio(int64_t timeIntervalMs);
  // With no revenue recorded yet (total 0) the ratio is 1, as with no impressions.
  static double CalculateLoadedAdRelativeValueRatio(double impressionRevenue, double relativeWeight);
  // Time of one type inside [start, end] on a timeline, walked from the newest interval; the walk
  // stops at the first interval of any type that ends before start.
  static int64_t GetEventTotalDuration(const std::vector<ZQCore::Stats::TimeEvent>& timeline,
                                       ZQCore::Stats::TimeEventType type, int64_t start, int64_t end);
  static double RoundTwoDecimals(double value);
};

}  // namespace ZQAds::Ads
