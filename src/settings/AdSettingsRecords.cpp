/*
 * Registers the advertising settings fields, one AddMappings override per record, tying a JSON key
 * to a member pointer. A field added in the header has no key until it gets a line here.
 * AdSettings is the root of a tree: its array and shared pointers lead to the location rules, the
 * player ad score with its coefficients, and the waterfalls per platform and ad kind, and each
 * nested record registers its own fields. The provider lists and the mediation SDK's keys are
 * separate records that AdSettings does not hold.
 */
#include "settings/AdSettingsRecords.h"

namespace ZQGameSettings::GameSettings {

void InterstitialLocation::AddMappings() {
  AddMapping("location", &InterstitialLocation::location);
  AddMapping("canShow", &InterstitialLocation::canShow);
  AddMapping("cooldown", &InterstitialLocation::cooldown);
  AddMapping("probability", &InterstitialLocation::probability);
  AddMapping("enableAdBreakPopup", &InterstitialLocation::enableAdBreakPopup);
  // Position carries meaning in both threshold lists, as the opportunity count picks the entry, so
  // neither may be sorted or stripped of duplicates.
  AddMapping("impressionsThreshold", &InterstitialLocation::impressionsThreshold);
  AddMapping("noFillImpressionsThreshold", &InterstitialLocation::noFillImpressionsThreshold);
}

void Coefficient::AddMappings() {
  AddMapping("metric", &Coefficient::metric);
  AddMapping("weight", &Coefficient::weight);
  AddMapping("relativeWeight", &Coefficient::relativeWeight);
  AddMapping("timeIntervalMs", &Coefficient::timeIntervalMs);
}

void PlayerAdScore::AddMappings() {
  AddMapping("maxAdTimeCompensationMs", &PlayerAdScore::maxAdTimeCompensationMs);
  AddMapping("noFillThresholdScaleFactor", &PlayerAdScore::noFillThresholdScaleFactor);
  AddMapping("coefficients", &PlayerAdScore::coefficients);
}

void RewardAdBlockerSettings::AddMappings() {
  AddMapping("enabled", &RewardAdBlockerSettings::enabled);
  AddMapping("duration", &RewardAdBlockerSettings::duration);
  AddMapping("overtimeToKill", &RewardAdBlockerSettings::overtimeToKill);
  AddMapping("retryInterval", &RewardAdBlockerSettings::retryInterval);
}

void Waterfall::AddMappings() {
  // The one key in these records that differs from its member's name; respelling it as adUnit
  // would stop a sent ad_unit from reaching the member.
  AddMapping("ad_unit", &Waterfall::adUnit);
  AddMapping("enable", &Waterfall::enable);
}

void AdTypes::AddMappings() {
  AddMapping("interstitial", &AdTypes::interstitial);
  AddMapping("reward", &AdTypes::reward);
  AddMapping("banner", &AdTypes::banner);
}

void WaterfallDataSettings::AddMappings() {
  // Both platforms use the same AdTypes record. Each pointer starts null on its own, so one
  // platform can have waterfalls while the other has none.
  AddMapping("ios", &WaterfallDataSettings::ios);
  AddMapping("android", &WaterfallDataSettings::android);
  AddMapping("enableMultipleWaterfalls", &WaterfallDataSettings::enableMultipleWaterfalls);
  AddMapping("enableWaterfallsShuffle", &WaterfallDataSettings::enableWaterfallsShuffle);
}

void SplashInterstitialSettings::AddMappings() {
  // Both counts start at 0, so a reader that divides by showEveryXBoots has to rule out 0 first.
  AddMapping("startShowingAfterBoots", &SplashInterstitialSettings::startShowingAfterBoots);
  AddMapping("showEveryXBoots", &SplashInterstitialSettings::showEveryXBoots);
}

void AdBreakPopupSettings::AddMappings() {
  AddMapping("minRewardAmountInt", &AdBreakPopupSettings::minRewardAmountInt);
  AddMapping("minRewardAmountRV", &AdBreakPopupSettings::minRewardAmountRV);
  AddMapping("backgroundTransparency", &AdBreakPopupSettings::backgroundTransparency);
  AddMapping("rewardPercentageInt", &AdBreakPopupSettings::rewardPercentageInt);
  AddMapping("rewardPercentageRV", &AdBreakPopupSettings::rewardPercentageRV);
  AddMapping("enableRVOption", &AdBreakPopupSettings::enableRVOption);
  AddMapping("noRewardOffered", &AdBreakPopupSettings::noRewardOffered);
  AddMapping("autoplayIntAfterMs", &AdBreakPopupSettings::autoplayIntAfterMs);
  AddMapping("delayUntilNoThanksMs", &AdBreakPopupSettings::delayUntilNoThanksMs);
  AddMapping("enableCollectButton", &AdBreakPopupSettings::enableCollectButton);
  // Bound as text, not as a number, so leading zeros survive: 00FF7F keeps its six digits.
  AddMapping("backgroundColorHexCode", &AdBreakPopupSettings::backgroundColorHexCode);
}

void AdSettings::AddMappings() {
  AddMapping("interstitialLocationSettings", &AdSettings::interstitialLocationSettings);
  // This and the four records after it are shared pointers that start null, not default records,
  // so test each before use.
  AddMapping("playerAdScore", &AdSettings::playerAdScore);
  AddMapping("rewardAdBlockerSettings", &AdSettings::rewardAdBlockerSettings);
  AddMapping("waterfallDataSettings", &AdSettings::waterfallDataSettings);
  AddMapping("splashInterstitialSettings", &AdSettings::splashInterstitialSettings);
  AddMapping("adBreakPopupSettings", &AdSettings::adBreakPopupSettings);
  AddMapping("enableDoubleIntSystem", &AdSettings::enableDoubleIntSystem);
  AddMapping("enableMetricAdaptiveAdSystem", &AdSettings::enableMetricAdaptiveAdSystem);
  AddMapping("rectangularBannersEnabled", &AdSettings::rectangularBannersEnabled);
  // The one switch here that starts true: regular banners are on unless a value of false arrives.
  AddMapping("regularBannersEnabled", &AdSettings::regularBannersEnabled);
  AddMapping("useMainWaterfallOnly", &AdSettings::useMainWaterfallOnly);
  // The six times from here on are 64-bit; a signed 32-bit count of milliseconds would end after
  // about 24.8 days.
  AddMapping("bannerCountUpTime", &AdSettings::bannerCountUpTime);
  AddMapping("firstTimeInterstitialStartDelay", &AdSettings::firstTimeInterstitialStartDelay);
  AddMapping("interstitialGlobalCoolDown", &AdSettings::interstitialGlobalCoolDown);
  AddMapping("interstitialStartDelay", &AdSettings::interstitialStartDelay);
  AddMapping("rewardAdInterstitialCooldown", &AdSettings::rewardAdInterstitialCooldown);
  AddMapping("interstitialNoFillCooldownTimeMs", &AdSettings::interstitialNoFillCooldownTimeMs);
  AddMapping("mediatorJsonMaxCount", &AdSettings::mediatorJsonMaxCount);
}

// Entries are bare names with no enable flag of their own, unlike the Waterfall records that
// AdTypes lists.
void AdPlacementProviderWaterfall::AddMappings() {
  AddMapping("interstitial", &AdPlacementProviderWaterfall::interstitial);
  AddMapping("playable", &AdPlacementProviderWaterfall::playable);
  AddMapping("reward", &AdPlacementProviderWaterfall::reward);
  AddMapping("banner", &AdPlacementProviderWaterfall::banner);
  AddMapping("native", &AdPlacementProviderWaterfall::native);
}

void AdSettingsIronSource::AddMappings() {
  AddMapping("appKeyIos", &AdSettingsIronSource::appKeyIos);
  AddMapping("appKeyAndroid", &AdSettingsIronSource::appKeyAndroid);
  AddMapping("appKeyChina", &AdSettingsIronSource::appKeyChina);
  AddMapping("adQuality", &AdSettingsIronSource::adQuality);
}

}  // namespace ZQGameSettings::GameSettings
