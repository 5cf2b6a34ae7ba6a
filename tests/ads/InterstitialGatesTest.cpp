// The interstitial gates: the fixed gate's start delay, quiet times and location rules, the adaptive
// gate's thresholds and player ad score, the revenue totals, and the choice between the two.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdsCoolDownManager.h"
#include "ads/CoreMediatorImpressionData.h"
#include "ads/MediationFixture.h"
#include "ads/PlayerAdScoreCalculator.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/DeviceClock.h"
#include "settings/GameSettingsEvents.h"

namespace {

using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdFormat;
using ZQAds::Ads::AdsCoolDownManager;
using ZQAds::Ads::CoreMediatorImpressionData;
using ZQAds::Ads::FixedAdsCoolDownSystem;
using ZQAds::Ads::MetricAdaptiveAdsCoolDownSystem;
using ZQAds::Ads::PlayerAdScoreCalculator;
using ZQCore::SaveData::BucketAds;
using ZQCore::Stats::TimeEventType;
using ZQGameSettings::GameSettings::Coefficient;
using ZQGameSettings::GameSettings::PlayerAdScore;

// Tests use this location without adding it, so the base fixture's settings must already contain
// it. The name is matched with its case: the capitalised spelling used below is not found.
constexpr const char* kLocation = "interstitial_gameover";

class InterstitialGatesTest : public AdsTest::MediationTest {
 protected:
  // This follows the settings pointer without a check, so it must not be called after a test has
  // reset the ad settings.
  ZQGameSettings::GameSettings::AdSettings& Ads() { return *settings.document->adSettings; }

  static int64_t Now() { return Engine::DeviceClock::UtcNowMilliseconds(); }

  // The ad's value is fixed at 0 here, and the defaults describe a plain request: not consecutive,
  // no no-fill, nothing skipped. Tests pass the three flags in that order.
  ZQAds::Ads::CoolDownCheck Fixed(bool consecutive = false, bool noFill = false, bool skip = false,
                                  const std::string& location = kLocation) {
    return fixed.CheckIntLocationAndCoolDown(location, consecutive, 0, noFill, skip);
  }

  static std::shared_ptr<Coefficient> Term(const char* metric, float weight, int64_t window = 0,
                                           float relativeWeight = 1) {
    auto term = std::make_shared<Coefficient>();
    term->metric = metric;
    term->weight = weight;
    term->timeIntervalMs = window;
    term->relativeWeight = relativeWeight;
    return term;
  }

  // The whole score record is replaced each time, so a cap or no-fill scale from an earlier call
  // does not carry over.
  void SetScore(std::vector<std::shared_ptr<Coefficient>> terms, int64_t cap = 0, float noFillScale = 0) {
    auto score = std::make_shared<PlayerAdScore>();
    score->coefficients = std::move(terms);
    score->maxAdTimeCompensationMs = cap;
    score->noFillThresholdScaleFactor = noFillScale;
    Ads().playerAdScore = score;
  }

  // These saved totals are what the relative value of a loaded ad is measured against: revenue
  // divided by impressions is the average.
  void SetTotals(int watched, float revenue) {
    ZQCore::Umbrella::Core().SetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, watched);
    ZQCore::Umbrella::Core().SetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, revenue);
  }

  // Values come back in the order they were reported. A threshold that is no number appears as -1,
  // so it shows up as a mismatch instead of being skipped.
  std::vector<double> Thresholds() const {
    std::vector<double> values;
    for (const auto& event : analytics.Named("ad_interstitial_opportunity")) {
      values.push_back(event.Find("app_ad_threshold_value")->AsNumber().value_or(-1));
    }
    return values;
  }

  // The gate is built with the fixture, before the test body runs, so it can follow the shown-ad
  // events that the tests send.
  FixedAdsCoolDownSystem fixed;
};

TEST_F(InterstitialGatesTest, StartDelayCountsRealTimeSinceStartUp) {
  struct Case {
    int64_t startDelay, firstTimeDelay;
    int boots;
    double at;
    // Time only moves forward through the table, so the rows must stay sorted by their moment. The
    // last two share 45 seconds: the first boot is refused by its 60 second delay, the second boot
    // passes because that delay no longer applies to it.
    bool passes;
  } cases[] = {
      {30000, 0, 5, 29.5, false},
      {30000, 0, 5, 30.5, true},
      {0, 60000, 1, 45, false},
      {0, 60000, 2, 45, true},
  };
  double elapsed = 0;
  for (const Case& c : cases) {
    Ads().interstitialStartDelay = c.startDelay;
    Ads().firstTimeInterstitialStartDelay = c.firstTimeDelay;
    stats.boots = c.boots;
    // Only the difference to the previous row is run, and a row at the same moment runs nothing. A
    // row's moment is therefore counted from the start of the test and not from the row before.
    if (c.at > elapsed) {
      world.RunFor(c.at - elapsed);
      elapsed = c.at;
    }
    const auto check = Fixed();
    EXPECT_EQ(check.passed, c.passes) << c.startDelay << "/" << c.firstTimeDelay << " at " << c.at;
    EXPECT_EQ(check.rejectionCause, c.passes ? "" : "START_DELAY");
  }
}

TEST_F(InterstitialGatesTest, GlobalCoolDownMustBeExceededUnlessTheAdIsConsecutive) {
  Ads().interstitialGlobalCoolDown = 60000;
  world.Step();
  const int64_t shown = Now();
  AdEvents::SendInterstitialAdShownEvent(kLocation);
  // Exactly 60000 milliseconds after the ad the gate is still closed, and one more opens it. The
  // elapsed time must be greater than the cool-down, not equal to it.
  world.SetDeviceTime(shown + 60000);
  EXPECT_EQ(Fixed().rejectionCause, "GLOBAL_COOLDOWN");
  EXPECT_TRUE(Fixed(true).passed) << "a consecutive ad passes the global step";
  world.SetDeviceTime(shown + 60001);
  EXPECT_TRUE(Fixed().passed);

  Ads().rewardAdInterstitialCooldown = 30000;
  // No time passes after the reward ad, so its 30000 are still fully open. Being consecutive skips
  // the global step but not this one.
  AdEvents::SendRewardAdShownEvent("rv");
  EXPECT_EQ(Fixed(true).rejectionCause, "REWARD_AD_COOLDOWN");
}

TEST_F(InterstitialGatesTest, RefusedConsentLengthensTheGlobalCoolDown) {
  Ads().interstitialGlobalCoolDown = 60000;
  settings.document->gdpr = std::make_shared<ZQGameSettings::GameSettings::GDPR>();
  // The multiplier applies only when the player has answered and refused: 60000 times 1.5 is
  // 90000. No answer and a given consent both leave the plain value.
  settings.document->gdpr->interstitialGlobalCoolDownNoConsentMultiplier = 1.5f;
  EXPECT_EQ(FixedAdsCoolDownSystem::GetInterstitialGlobalCoolDown(), 60000) << "unanswered";
  consent.answered = true;
  EXPECT_EQ(FixedAdsCoolDownSystem::GetInterstitialGlobalCoolDown(), 90000);
  consent.given = true;
  EXPECT_EQ(FixedAdsCoolDownSystem::GetInterstitialGlobalCoolDown(), 60000);
}

TEST_F(InterstitialGatesTest, NoFillCoolDownAppliesEvenWithSkipCooldown) {
  Ads().interstitialGlobalCoolDown = 60000;
  settings.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
  world.Step();
  const int64_t shown = Now();
  AdEvents::SendInterstitialAdShownEvent(kLocation);
  // The interstitial is 30000 milliseconds old here. With no no-fill time set, the global 60000
  // stands in and refuses. With 10000 set, the no-fill step passes, and the last check then fails
  // only because it no longer skips the global step.
  world.SetDeviceTime(shown + 30000);
  EXPECT_EQ(Fixed(false, true, true).rejectionCause, "XPROMO_NO_FILL_COOLDOWN") << "0 means the global one";
  settings.document->xPromoSettings->xPromoNoFillCooldown = 10000;
  EXPECT_TRUE(Fixed(false, true, true).passed) << "skipCooldown skips the global and location steps";
  EXPECT_EQ(Fixed(false, true, false).rejectionCause, "GLOBAL_COOLDOWN");
}

TEST_F(InterstitialGatesTest, LocationRules) {
  world.Step();
  AddLocation("off")->canShow = false;
  AddLocation("slow", 5000)->enableAdBreakPopup = true;
  EXPECT_EQ(Fixed(false, false, false, "Interstitial_gameover").rejectionCause, "LOCATION_NOT_FOUND");
  EXPECT_EQ(Fixed(false, false, false, "off").rejectionCause, "LOCATION_DISABLED");
  const int64_t shown = Now();
  AdEvents::SendInterstitialAdShownEvent("slow");
  world.SetDeviceTime(shown + 5000);
  // The location follows the same strict rule as the global cool-down: 5000 is still too early and
  // 5001 passes.
  const auto cooling = Fixed(false, false, false, "slow");
  EXPECT_EQ(cooling.rejectionCause, "LOCATION_COOLDOWN");
  EXPECT_TRUE(Fixed(false, false, true, "slow").canShowAdBreakPopup) << "skipCooldown skips the location's quiet";
  world.SetDeviceTime(shown + 5001);
  EXPECT_TRUE(Fixed(false, false, false, "slow").passed);

  // This question involves no location, so it tests the general steps alone. That is why the
  // missing settings get a cause of their own further down.
  EXPECT_EQ(fixed.IsIntCoolDownOver(false).rejectionCause, "");
  settings.document->adSettings->interstitialLocationSettings->clear();
  EXPECT_EQ(Fixed().rejectionCause, "LOCATION_NOT_FOUND");
  // With the settings gone altogether, a check by location still answers that the location was not
  // found. Only the check without a location reports the settings as missing.
  settings.document->adSettings.reset();
  EXPECT_EQ(Fixed().rejectionCause, "LOCATION_NOT_FOUND");
  EXPECT_EQ(fixed.IsIntCoolDownOver(false).rejectionCause, "GAME_SETTINGS_MISSING");
}

// Right after an ad closes the provider is reloading: a consecutive request then counts as a no-fill.
TEST_F(InterstitialGatesTest, ConsecutiveAdUnderTheFixedGate) {
  Ads().interstitialGlobalCoolDown = 60000;
  world.Step();
  AdEvents::SendInterstitialAdShownEvent(kLocation);
  world.Step();
  // A consecutive ad skips the global step, but the no-fill step still applies. This test sets no
  // no-fill time, so it falls back to the global 60000, of which only one frame has passed.
  EXPECT_EQ(Fixed(true, true).rejectionCause, "XPROMO_NO_FILL_COOLDOWN");
  EXPECT_TRUE(Fixed(true, false).passed) << "a ready ad and a location cool-down of 0";
}

TEST_F(InterstitialGatesTest, AdaptiveThresholdsRiseWithLocationsReached) {
  auto entry = settings.document->adSettings->interstitialLocationSettings->front();
  entry->impressionsThreshold = std::vector<float>{0.3f, 0.5f, 0.8f};
  // A score without terms stays below even the lowest threshold, so each counted request is
  // refused and the test can read the thresholds from the reports.
  SetScore({}, 0, 0.5f);
  MetricAdaptiveAdsCoolDownSystem adaptive;
  // Four requests meet three thresholds: 0.3, 0.5, 0.8, and then 0.8 again, because the last one
  // holds for any further request.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, false, false).rejectionCause,
              "PAS_VALUE_IS_SMALLER");
  }
  EXPECT_TRUE(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, false, true).passed);
  EXPECT_EQ(adaptive.numIntLocationsReached(), 4) << "skipCooldown neither counts nor reports";
  // Without a no-fill list the regular threshold is scaled: 0.8 times 0.5 gives 0.4. Once the
  // location has its own no-fill list, its 0.1 is used unscaled.
  adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, true, false);
  entry->noFillImpressionsThreshold = std::vector<float>{0.1f};
  adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, true, false);
  // The values are written as floats and widened to doubles just as the settings are, so they can
  // be compared exactly. Plain double literals such as 0.3 would differ in their last digits.
  const std::vector<double> expected{0.3f, 0.5f, 0.8f, 0.8f, 0.8f * 0.5f, 0.1f};
  EXPECT_EQ(Thresholds(), expected);
  EXPECT_EQ(adaptive.CheckIntLocationAndCoolDown("Interstitial_gameover", false, 0, false, false).rejectionCause,
            "LOCATION_NOT_FOUND");
}

TEST_F(InterstitialGatesTest, AdaptiveGateNeedsThresholdsAndKnownMetrics) {
  MetricAdaptiveAdsCoolDownSystem adaptive;
  EXPECT_EQ(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, false, false).rejectionCause,
            "PLAYER_AD_SCORE_SETTINGS_MISSING");
  // The score settings exist now, but the location still has no thresholds, so the cause stays the
  // same and the warning tells the cases apart.
  SetScore({Term("apr", 1, 1000)});
  EXPECT_EQ(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, false, false).rejectionCause,
            "PLAYER_AD_SCORE_SETTINGS_MISSING");
  world.ExpectLog(Engine::Log::Level::Warning, "no impression thresholds at \"interstitial_gameover\"");
  settings.document->adSettings->interstitialLocationSettings->front()->impressionsThreshold = std::vector<float>{0.1f};
  // One unknown metric spoils the whole score, although the first term alone could have been
  // computed.
  SetScore({Term("APR", 1, 1000), Term("CTR", 1)});
  EXPECT_EQ(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0, false, false).rejectionCause,
            "PLAYER_AD_SCORE_SETTINGS_MISSING");
  world.ExpectLog(Engine::Log::Level::Warning, "unknown player ad score metric \"CTR\" at \"interstitial_gameover\"");
  EXPECT_TRUE(Thresholds().empty()) << "no opportunity is reported without a score and a threshold";
}

TEST_F(InterstitialGatesTest, PlayerAdScoreOfTwoEqualTerms) {
  const int64_t now = Now();
  stats.session = 200000;
  // The interstitial took 10000 of the last 100000 milliseconds, so the first term is 0.9. The
  // average earned is 0.04 / 4 = 0.01 and the loaded ad brings 0.005, so the second term is 0.5.
  // With equal weights the score is (0.9 + 0.5) / 2 = 0.70.
  stats.timeline = {{now - 50000, now - 40000, TimeEventType::INTERSTITIAL}};
  SetTotals(4, 0.04f);
  // The second metric is given in lower case and still counts, so metric names are matched without
  // regard to case, unlike location names.
  SetScore({Term("APR", 1, 100000), Term("larv", 1)});
  EXPECT_DOUBLE_EQ(PlayerAdScoreCalculator::CalculatePlayerAdScore(*Ads().playerAdScore, 0.005).value(), 0.70);
  auto entry = settings.document->adSettings->interstitialLocationSettings->front();
  MetricAdaptiveAdsCoolDownSystem adaptive;
  // The two thresholds lie on either side of the score of 0.70, so the same request passes at 0.5
  // and is refused at 0.8.
  entry->impressionsThreshold = std::vector<float>{0.5f};
  EXPECT_TRUE(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0.005, false, false).passed);
  entry->impressionsThreshold = std::vector<float>{0.8f};
  EXPECT_EQ(adaptive.CheckIntLocationAndCoolDown(kLocation, false, 0.005, false, false).rejectionCause,
            "PAS_VALUE_IS_SMALLER");
  // Weights that add up to 0 must give a score of 0 and not a division by zero.
  SetScore({Term("APR", 0, 100000), Term("LARV", 0)});
  EXPECT_EQ(PlayerAdScoreCalculator::CalculatePlayerAdScore(*Ads().playerAdScore, 0.005), 0.0) << "weights of 0";
}

TEST_F(InterstitialGatesTest, LoadedAdRelativeValue) {
  // With no history to compare against, the ratio is 1, the highest value. The same holds when ads
  // were watched but earned nothing, which would otherwise mean dividing by an average of 0.
  EXPECT_EQ(PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.005, 1), 1) << "no impressions";
  SetTotals(4, 0);
  EXPECT_EQ(PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.005, 1), 1) << "no revenue yet";
  SetTotals(4, 0.04f);
  // The average is 0.01, so an ad worth 0.02 would give 2 and is held at 1. An ad worth 0.005
  // gives 0.5, compared with a tolerance because the total is stored as a float.
  EXPECT_EQ(PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.02, 1), 1) << "capped";
  EXPECT_NEAR(PlayerAdScoreCalculator::CalculateLoadedAdRelativeValueRatio(0.005, 1), 0.5, 1e-6);
}

TEST_F(InterstitialGatesTest, PauseInsideTheWindowMovesTheInterstitialWindowBack) {
  const int64_t now = Now();
  stats.session = 700000;
  SetScore({Term("APR", 1, 600000)}, 0);
  // The window is 600000 long. The pause of 10000 moves its start back to 610000 ago, so the whole
  // ad of 10000 falls inside: 1 - 10000 / 600000 is 0.98 to two decimals. Without the pause the
  // window cuts the ad in half and 1 - 5000 / 600000 gives 0.99.
  stats.timeline = {{now - 605000, now - 595000, TimeEventType::INTERSTITIAL},
                    {now - 300000, now - 290000, TimeEventType::PAUSE}};
  EXPECT_DOUBLE_EQ(PlayerAdScoreCalculator::CalculatePlayerAdScore(*Ads().playerAdScore, 0).value(), 0.98);
  stats.timeline.pop_back();
  EXPECT_DOUBLE_EQ(PlayerAdScoreCalculator::CalculatePlayerAdScore(*Ads().playerAdScore, 0).value(), 0.99);
}

// The choice at the first settings update disposes of the other gate, for good.
TEST_F(InterstitialGatesTest, RevenueTotalsOnlyForInterstitialsUnderTheAdaptiveGate) {
  const CoreMediatorImpressionData interstitial("id", AdFormat::INTERSTITIAL, "interstitial", "interstitial", 0.02,
                                                "{}", "IronSource", "net");
  // The copy differs from the interstitial in its format alone, so nothing else can be the reason
  // that it is left out of the totals.
  CoreMediatorImpressionData reward = interstitial;
  reward.AdFormat = AdFormat::REWARD;
  auto watched = [] { return ZQCore::Umbrella::Core().GetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 0); };
  auto revenue = [] { return ZQCore::Umbrella::Core().GetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0); };

  Ads().enableMetricAdaptiveAdSystem = true;
  {
    // The block ends this manager's life before the next one is made, so the second part measures
    // the second manager alone.
    AdsCoolDownManager manager;
    EXPECT_TRUE(manager.usesAdaptiveGate());
    // The gate is already adaptive when the manager is built, but this first update is what makes
    // the choice final. It must come before the revenue events and before the setting is switched.
    ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    AdEvents::SendMediatorRevenuePaidEvent(interstitial);
    AdEvents::SendMediatorRevenuePaidEvent(reward);
    EXPECT_EQ(watched(), 1);
    EXPECT_FLOAT_EQ(revenue(), 0.02f);
    // The fixed gate no longer follows shown interstitials.
    Ads().interstitialGlobalCoolDown = 60000;
    AdEvents::SendInterstitialAdShownEvent(kLocation);
    world.Step();
    Ads().enableMetricAdaptiveAdSystem = false;
    ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_TRUE(manager.usesAdaptiveGate()) << "later updates change nothing";
    // An interstitial was shown one frame ago and the global cool-down is 60000, so a gate that
    // still listened would refuse here. An empty cause shows that it recorded nothing.
    EXPECT_EQ(manager.fixedGate().CheckIntLocationAndCoolDown(kLocation, false, 0, false, false).rejectionCause, "");
  }
  {
    // The setting was switched off inside the first block and stays off, so this manager picks the
    // fixed gate.
    AdsCoolDownManager manager;
    EXPECT_FALSE(manager.usesAdaptiveGate());
    ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    AdEvents::SendMediatorRevenuePaidEvent(interstitial);
    // The totals are saved data and outlive the first manager, so the count is still 1 from
    // before. A 2 would mean that the fixed gate had counted as well.
    EXPECT_EQ(watched(), 1) << "the fixed gate keeps no totals";
  }
}

}  // namespace
