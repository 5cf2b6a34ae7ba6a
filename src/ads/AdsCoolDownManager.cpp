/*
 * Decides whether an interstitial may be shown at a named location, through one of two gates that
 * share an interface. The fixed gate stamps the time when ad-shown events arrive and compares
 * those stamps with cooldowns from the settings. The adaptive gate scores the player and compares
 * the score with a threshold picked by how many locations were reached so far. Both gates listen
 * to events until the first settings update, when the manager keeps one and disposes of the other.
 */
#include "ads/AdsCoolDownManager.h"

#include <memory>
#include <utility>

#include "ads/AdEvents.h"
#include "ads/CoreMediatorImpressionData.h"
#include "ads/PlayerAdScoreCalculator.h"
#include "analytics/AdSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "settings/AdSettingsRecords.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQAds::Ads {

namespace {

using ZQGameSettings::GameSettings::AdSettings;
using ZQGameSettings::GameSettings::InterstitialLocation;

std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> Settings() {
  return ZQCore::Umbrella::GameSettings().GetGameSettings();
}

std::shared_ptr<AdSettings> CurrentAdSettings() {
  const auto settings = Settings();
  return settings ? settings->adSettings : nullptr;
}

// The first entry named exactly `location`; none without settings or entries.
std::shared_ptr<InterstitialLocation> FindLocation(const AdSettings* adSettings, const std::string& location) {
  if (!adSettings || !adSettings->interstitialLocationSettings) return nullptr;
  for (const auto& entry : *adSettings->interstitialLocationSettings) {
    if (entry && entry->location == location) return entry;
  }
  return nullptr;
}

int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

CoolDownCheck Fail(std::string cause, bool canShowAdBreakPopup = false) {
  return CoolDownCheck{false, canShowAdBreakPopup, std::move(cause)};
}

}  // namespace

// The fixed gate.

FixedAdsCoolDownSystem::FixedAdsCoolDownSystem() {
  AdEvents::RewardAdShown.Add(this, [this](const std::string&) { m_timeSinceLastRewardAd = Now(); });
  AdEvents::InterstitialAdShown.Add(this,
                                    [this](const std::string& location) { UpdateLastInterstialAdTime(location); });
  AdEvents::CrossPromotionAdShown.Add(this,
                                      [this](const std::string& location) { UpdateLastInterstialAdTime(location); });
  m_subscribed = true;
}

FixedAdsCoolDownSystem::~FixedAdsCoolDownSystem() { Dispose(); }

// Can run twice, from the manager and then from the destructor; the flag makes the second call do
// nothing.
void FixedAdsCoolDownSystem::Dispose() {
  if (!m_subscribed) return;
  m_subscribed = false;
  AdEvents::RewardAdShown.Remove(this);
  AdEvents::InterstitialAdShown.Remove(this);
  AdEvents::CrossPromotionAdShown.Remove(this);
}

// The members hold the clock reading of the last ad, not a duration; checks subtract them from the
// current time.
void FixedAdsCoolDownSystem::UpdateLastInterstialAdTime(const std::string& location) {
  const int64_t now = Now();
  m_timeSinceLastInterstitial = now;
  m_timeSinceLastInterstitialAtLocation[location] = now;
}

int64_t FixedAdsCoolDownSystem::GetInterstitialGlobalCoolDown() {
  const auto settings = Settings();
  const int64_t coolDown = settings && settings->adSettings ? settings->adSettings->interstitialGlobalCoolDown : 0;
  // The plain cooldown applies while the consent question is unanswered and after a yes. Missing
  // settings also leave here, with 0.
  if (!settings || !ZQCore::Umbrella::GDPR().HasAnsweredGDPR() || ZQCore::Umbrella::GDPR().HasGivenConsent()) {
    return coolDown;
  }
  const double multiplier = settings->gdpr ? settings->gdpr->interstitialGlobalCoolDownNoConsentMultiplier : 1.0f;
  // The product is cut to whole milliseconds: 30000 with a multiplier of 1.5 gives 45000. Without
  // a consent section the multiplier is 1.
  return static_cast<int64_t>(static_cast<double>(coolDown) * multiplier);
}

int64_t FixedAdsCoolDownSystem::GetXPromoNoFillCooldown() {
  const auto settings = Settings();
  const int64_t own = settings && settings->xPromoSettings ? settings->xPromoSettings->xPromoNoFillCooldown : 0;
  // The fallback goes through the global method, so it also carries the no-consent multiplier.
  return own != 0 ? own : GetInterstitialGlobalCoolDown();
}

CoolDownCheck FixedAdsCoolDownSystem::IsIntCoolDownOver(bool isConsecutiveAd) const {
  const auto adSettings = CurrentAdSettings();
  if (!adSettings) return Fail("GAME_SETTINGS_MISSING");
  // Real time since start-up in ms, as the 32-bit floats the engine's clock gives.
  const float realSeconds = Engine::Time::realtimeSinceStartup();
  const float realMs = realSeconds * 1000.0f;
  const auto t = static_cast<int64_t>(realMs);
  const auto* stats = ZQCore::Umbrella::Core().GetUseStats();
  const int boots = stats ? stats->GetNumberOfBoots() : 0;
  const int64_t now = Now();
  // On the first boot both delays must have passed, from the second boot on only the general one.
  // With 30000 and 60000 ms set and 45000 ms since start-up, one boot fails and two boots pass.
  const bool startDelayOver =
      adSettings->interstitialStartDelay < t && (boots >= 2 || adSettings->firstTimeInterstitialStartDelay < t);
  const bool rewardQuietOver = now - m_timeSinceLastRewardAd > adSettings->rewardAdInterstitialCooldown;
  const bool globalQuietOver = now - m_timeSinceLastInterstitial > GetInterstitialGlobalCoolDown();
  CoolDownCheck check;
  // A consecutive ad is let off the global quiet time only; the start delay and the reward quiet
  // time still bind it.
  check.passed = startDelayOver && rewardQuietOver && (isConsecutiveAd || globalQuietOver);
  if (!startDelayOver) {
    check.rejectionCause = "START_DELAY";
  } else if (!rewardQuietOver) {
    check.rejectionCause = "REWARD_AD_COOLDOWN";
  } else if (!globalQuietOver) {
    check.rejectionCause = "GLOBAL_COOLDOWN";
  }
  return check;
}

CoolDownCheck FixedAdsCoolDownSystem::CheckIntLocationAndCoolDown(const std::string& location, bool isConsecutiveAd,
                                                                  double, bool isProviderNoFill, bool skipCooldown) {
  const int64_t now = Now();
  // This test comes before skipCooldown is looked at, so it holds a no-fill request even when the
  // other cooldowns are skipped. With a cooldown of 30000 ms, 30000 ms after the last interstitial
  // is rejected and 30001 goes on.
  if (isProviderNoFill && now - m_timeSinceLastInterstitial <= GetXPromoNoFillCooldown()) {
    return Fail("XPROMO_NO_FILL_COOLDOWN");
  }
  const auto adSettings = CurrentAdSettings();
  if (!adSettings || !adSettings->interstitialLocationSettings || adSettings->interstitialLocationSettings->empty()) {
    return Fail("LOCATION_NOT_FOUND");
  }
  if (!skipCooldown) {
    CoolDownCheck time = IsIntCoolDownOver(isConsecutiveAd);
    if (!time.passed) return time;
  }
  const auto entry = FindLocation(adSettings.get(), location);
  if (!entry) return Fail("LOCATION_NOT_FOUND");
  if (!entry->canShow) return Fail("LOCATION_DISABLED");
  CoolDownCheck check{true, entry->enableAdBreakPopup, {}};
  if (skipCooldown) return check;
  // Stamps live in memory only and start empty, so a location with no ad yet in this run passes
  // without a cooldown test.
  const auto recorded = m_timeSinceLastInterstitialAtLocation.find(location);
  if (recorded == m_timeSinceLastInterstitialAtLocation.end()) return check;
  if (entry->cooldown < now - recorded->second) return check;
  return Fail("LOCATION_COOLDOWN", entry->enableAdBreakPopup);
}

// The adaptive gate.

MetricAdaptiveAdsCoolDownSystem::MetricAdaptiveAdsCoolDownSystem() {
  // The handler writes to the saved totals, not to this object, so it captures nothing. Until the
  // first settings update it also counts while the fixed gate is in use.
  AdEvents::OnMediatorRevenuePaidEvent.Add(this, [](const CoreMediatorImpressionData& data) {
    SetIntImpressionsDataToBucket(data);
  });
  m_subscribed = true;
}

MetricAdaptiveAdsCoolDownSystem::~MetricAdaptiveAdsCoolDownSystem() { Dispose(); }

void MetricAdaptiveAdsCoolDownSystem::Dispose() {
  if (!m_subscribed) return;
  m_subscribed = false;
  AdEvents::OnMediatorRevenuePaidEvent.Remove(this);
}

void MetricAdaptiveAdsCoolDownSystem::SetIntImpressionsDataToBucket(const CoreMediatorImpressionData& data) {
  using ZQCore::SaveData::BucketAds;
  if (data.AdFormat != AdFormat::INTERSTITIAL) return;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, core.GetInt(BucketAds::TOTAL_INT_IMPRESSIONS_WATCHED, 0) + 1);
  // An impression with no revenue value still counts as one watched and adds 0 to the sum.
  const float revenue = static_cast<float>(data.Revenue.value_or(0));
  core.SetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE,
                core.GetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0) + revenue);
}

// Applies no time test, so isConsecutiveAd goes unused. Location problems are reported first;
// after them a skipped cooldown passes at once.
CoolDownCheck MetricAdaptiveAdsCoolDownSystem::CheckIntLocationAndCoolDown(const std::string& location, bool,
                                                                           double impressionRevenue,
                                                                           bool isProviderNoFill, bool skipCooldown) {
  const auto adSettings = CurrentAdSettings();
  const auto entry = FindLocation(adSettings.get(), location);
  if (!entry) return Fail("LOCATION_NOT_FOUND");
  if (!entry->canShow) return Fail("LOCATION_DISABLED");
  const bool adBreak = entry->enableAdBreakPopup;
  if (skipCooldown) return CoolDownCheck{true, adBreak, {}};
  // Counts checks at an enabled location, whether or not an ad follows, including those that fail
  // below for missing settings. It also makes the counter at least 1, which pick relies on.
  ++m_numIntLocationsReached;
  if (!adSettings->playerAdScore) return Fail("PLAYER_AD_SCORE_SETTINGS_MISSING", adBreak);
  const auto& scoreSettings = *adSettings->playerAdScore;

  if (scoreSettings.coefficients) {
    for (const auto& coefficient : *scoreSettings.coefficients) {
      // One unknown metric name rejects the whole check before a score is worked out; null
      // coefficients are passed over.
      if (!coefficient || PlayerAdScoreCalculator::ParseMetric(coefficient->metric)) continue;
      Engine::Log::Warning("Interstitial gate: unknown player ad score metric \"" + coefficient->metric + "\" at \"" +
                           location + "\"");
      return Fail("PLAYER_AD_SCORE_SETTINGS_MISSING", adBreak);
    }
  }
  const std::optional<double> score = PlayerAdScoreCalculator::CalculatePlayerAdScore(scoreSettings, impressionRevenue);
  if (!score) return Fail("PLAYER_AD_SCORE_SETTINGS_MISSING", adBreak);
  // The nth location reached takes the nth entry, and the last entry serves from then on. With
  // three thresholds the first check reads index 0 and the fifth reads min(5, 3) - 1 = 2. An empty
  // list would give index -1, so both uses test for that first.
  const auto pick = [n = m_numIntLocationsReached](const std::vector<float>& list) {
    return list[static_cast<size_t>(std::min<int>(n, static_cast<int>(list.size())) - 1)];
  };
  if (!entry->impressionsThreshold || entry->impressionsThreshold->empty()) {
    Engine::Log::Warning("Interstitial gate: no impression thresholds at \"" + location + "\"");
    return Fail("PLAYER_AD_SCORE_SETTINGS_MISSING", adBreak);
  }
  float threshold = pick(*entry->impressionsThreshold);
  // A no-fill list is indexed by the same counter but clamped to its own length. Without one, the
  // normal threshold is scaled: 0.8 with a factor of 0.5 becomes 0.4.
  if (isProviderNoFill) {
    if (entry->noFillImpressionsThreshold && !entry->noFillImpressionsThreshold->empty()) {
      threshold = pick(*entry->noFillImpressionsThreshold);
    } else {
      threshold = threshold * scoreSettings.noFillThresholdScaleFactor;
    }
  }
  // Sent before the verdict, so opportunities that pass and ones that are turned down are both
  // reported; checks that returned earlier send nothing.
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdInterstitialOpportunitySchema>(
      location, *score, static_cast<double>(threshold)));
  if (*score >= static_cast<double>(threshold)) return CoolDownCheck{true, adBreak, {}};
  return Fail("PAS_VALUE_IS_SMALLER", adBreak);
}

// The manager.

AdsCoolDownManager::AdsCoolDownManager()
    : m_fixedAdsCoolDownSystem(std::make_unique<FixedAdsCoolDownSystem>()),
      m_metricAdaptiveAdsCoolDownSystem(std::make_unique<MetricAdaptiveAdsCoolDownSystem>()) {
  // Missing settings choose the fixed gate. The pointer does not own its target; both gates belong
  // to the unique pointers and live as long as the manager.
  if (SettingsChooseAdaptive()) {
    m_coolDownSystem = m_metricAdaptiveAdsCoolDownSystem.get();
  } else {
    m_coolDownSystem = m_fixedAdsCoolDownSystem.get();
  }
  ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Add(this,
                                                                           [this] { HandleGameSettingsUpdated(); });
  m_waitingForUpdate = true;
}

AdsCoolDownManager::~AdsCoolDownManager() {
  if (m_waitingForUpdate) ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(this);
}

bool AdsCoolDownManager::SettingsChooseAdaptive() {
  const auto adSettings = CurrentAdSettings();
  return adSettings && adSettings->enableMetricAdaptiveAdSystem;
}

// Makes the final choice, since it unsubscribes itself at the end; later updates change the values
// a gate reads but not which gate is used. The gate not chosen is unsubscribed, not destroyed, so
// references from the accessors stay valid.
void AdsCoolDownManager::HandleGameSettingsUpdated() {
  if (SettingsChooseAdaptive()) {
    m_coolDownSystem = m_metricAdaptiveAdsCoolDownSystem.get();
    m_fixedAdsCoolDownSystem->Dispose();
  } else {
    m_coolDownSystem = m_fixedAdsCoolDownSystem.get();
    m_metricAdaptiveAdsCoolDownSystem->Dispose();
  }
  m_waitingForUpdate = false;
  ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(this);
}

CoolDownCheck AdsCoolDownManager::CanShowInterstitialAtLocation(const std::string& location, bool isConsecutiveAd,
                                                                double impressionRevenue, bool isProviderNoFill,
                                                                bool skipCoolDown) {
  return m_coolDownSystem->CheckIntLocationAndCoolDown(location, isConsecutiveAd, impressionRevenue, isProviderNoFill,
                                                       skipCoolDown);
}

}  // namespace ZQAds::Ads
