/*
 * Builds the root settings document with its defaults, registers the keys that fill it and decides
 * whether it may replace a cached copy. The constructor runs first and creates the records that
 * must exist without a reply; reading then overwrites whatever the document carries. AddMappings
 * registers the inherited keys, then the SDK's, then the game's through ProjectAddMappings.
 * Records the constructor does not create stay null until the document sends them, so code using
 * those pointers has to test them first.
 */
#include "settings/GameSettings.h"

namespace ZQGameSettings::GameSettings {

using namespace SwervixServerObject;

// These keys belong to the nested record alone, so names shared with TenjinAttributionSettings,
// such as "attributionWindow", do not clash.
void GameSettings::AppsFlyerAttributionSettings::AddMappings() {
  using A = AppsFlyerAttributionSettings;
  AddMapping("systemDisableAfterHours", &A::systemDisableAfterHours);
  AddMapping("attributionWindow", &A::attributionWindow);
  AddMapping("conversionMethod", &A::conversionMethod);
  AddMapping("conversionTable", &A::conversionTable);
  AddMapping("conversionTableWithStrings", &A::conversionTableWithStrings);
  AddMapping("averageRVAdRevenue", &A::averageRVAdRevenue);
  AddMapping("averageIntAdRevenue", &A::averageIntAdRevenue);
  AddMapping("sendDataToAppsFlyer", &A::sendDataToAppsFlyer);
  // The key has a plural "Events" that the field name lacks; the key's spelling is the one the
  // document uses.
  AddMapping("customEventsSettings", &A::customEventSettings);
  AddMapping("sendRevenueToAppsFlyer", &A::sendRevenueToAppsFlyer);
  AddMapping("idleThresholdSeconds", &A::idleThresholdSeconds);
}

void GameSettings::TenjinAttributionSettings::AddMappings() {
  using T = TenjinAttributionSettings;
  AddMapping("attributionWindow", &T::attributionWindow);
  AddMapping("conversionMethod", &T::conversionMethod);
  AddMapping("conversionTable", &T::conversionTable);
  AddMapping("averageRVAdRevenue", &T::averageRVAdRevenue);
  AddMapping("averageIntAdRevenue", &T::averageIntAdRevenue);
}

// Among the game's records only dynamicDifficultySettings is not created here, so it can be null
// even in a document that was read successfully. gameID is left empty too, and IsNewer relies on
// that.
GameSettings::GameSettings() {
  spawnController = std::make_shared<SpawnControllerSettings>();
  carSettings = std::make_shared<CarSettings>();
  customiseScreenGameSettings = std::make_shared<CustomiseScreenGameSettings>();
  tutorialSettings = std::make_shared<TutorialSettings>();
  // No reply key fills this record, so without this line nothing in a reply would create it.
  currencySettings = std::make_shared<CurrencySettings>();
  performanceSettings = std::make_shared<PerformanceSettings>();
  freePrizeSettings = std::make_shared<FreePrizeSettings>();
  inGameSettings = std::make_shared<InGameSettings>();
  gameOverSettings = std::make_shared<GameOverSettings>();
  questSettings = std::make_shared<QuestSettings>();
  xpSystemSettings = std::make_shared<XPSystemSettings>();
  abGroup = "default";
  // A record that exists with both switches false means muted, whereas a null one would count as
  // both switches on for the audio manager.
  audioSettings = std::make_shared<AudioSettings>();
  gdpr = std::make_shared<GDPR>();
  ratingsSettings = std::make_shared<RatingsSettings>();
}

bool GameSettings::IsNewer(const ServerObjectBase* cached) const {
  // This test comes before the date rule, so a foreign document loses however recent it is, and
  // even when cached is null. A reply without "gameID" keeps the empty string from construction
  // and is refused as well; the comparison is exact, so "Swervix" does not match "swervix".
  if (gameID != GAME_ID) return false;
  return ServerObjectDocument::IsNewer(cached);
}

std::int64_t GameSettings::GetInterstitialGlobalCoolDown() const {
  // adSettings is null until a document brings it, and 0 then means no wait between interstitials.
  return adSettings ? adSettings->interstitialGlobalCoolDown : 0;
}

void GameSettings::AddMappings() {
  // The base call adds the identity keys, among them what the date rule in IsNewer compares;
  // leaving it out would keep them from being read.
  ServerObjectDocument::AddMappings();
  AddMapping("adPlacementProviderWaterfall", &GameSettings::adPlacementProviderWaterfall);
  AddMapping("adSettings", &GameSettings::adSettings);
  AddMapping("audioSettings", &GameSettings::audioSettings);
  AddMapping("abGroup", &GameSettings::abGroup);
  AddMapping("analyticsSampling", &GameSettings::analitycsSamplingSettings);
  AddMapping("crossPromotionGlobalSettings", &GameSettings::crossPromotionSettings);
  AddMapping("firehoseSettings", &GameSettings::firehoseSettings);
  AddMapping("forceConnectionSettings", &GameSettings::forceConnectionSettings);
  AddMapping("gameCoreSettings", &GameSettings::gameCoreSettings);
  AddMapping("gdpr", &GameSettings::gdpr);
  AddMapping("gameID", &GameSettings::gameID);
  AddMapping("idfaSettings", &GameSettings::idfaSettings);
  AddMapping("nimbaSettings", &GameSettings::nimbaSettings);
  AddMapping("links", &GameSettings::links);
  AddMapping("marketSettings", &GameSettings::marketSettings);
  AddMapping("mutationHistorySettings", &GameSettings::mutationHistorySettings);
  // Unlike its neighbours this is a list of records, one PushNotificationInfo for each
  // notification.
  AddMapping("pushNotificationInfos", &GameSettings::pushNotificationInfos);
  AddMapping("pushNotificationSettings", &GameSettings::pushNotificationSettings);
  AddMapping("ratingsSettings", &GameSettings::ratingsSettings);
  AddMapping("webImageSettings", &GameSettings::webImageSettings);
  AddMapping("tenjinAttributionSettings", &GameSettings::tenjinAttributionSettings);
  AddMapping("appsFlyerAttributionSettings", &GameSettings::appsFlyerAttributionSettings);
  AddMapping("xPromoSettings", &GameSettings::xPromoSettings);
  AddMapping("adSettingsIronSource", &GameSettings::adSettingsIronSource);
  AddMapping("huqSettings", &GameSettings::huqSettings);
  AddMapping("surveyGameSettings", &GameSettings::surveyGameSettings);
  // ProjectAddMappings is not virtual and is reached only through this call, so dropping it would
  // leave all the game's records at their constructor values.
  ProjectAddMappings();
}

void GameSettings::ProjectAddMappings() {
  // This is a top-level key, separate from the "noAdsClientID" inside "marketSettings"; setting
  // one does not set the other.
  AddMapping("noAdsClientID", &GameSettings::noAdsClientID);
  AddMapping("spawnController", &GameSettings::spawnController);
  AddMapping("carSettings", &GameSettings::carSettings);
  AddMapping("customiseScreenGameSettings", &GameSettings::customiseScreenGameSettings);
  AddMapping("tutorialSettings", &GameSettings::tutorialSettings);
  AddMapping("performanceSettings", &GameSettings::performanceSettings);
  AddMapping("freePrizeSettings", &GameSettings::freePrizeSettings);
  AddMapping("inGameSettings", &GameSettings::inGameSettings);
  AddMapping("questSettings", &GameSettings::questSettings);
  AddMapping("dynamicDifficultySettings", &GameSettings::dynamicDifficultySettings);
  AddMapping("gameOverSettings", &GameSettings::gameOverSettings);
  AddMapping("XpSystemSettings", &GameSettings::xpSystemSettings);
  // Replies never fill it; the cache files keep it as they keep every declared field.
  AddPersistedField("currencySettings", &GameSettings::currencySettings);
}

}  // namespace ZQGameSettings::GameSettings
