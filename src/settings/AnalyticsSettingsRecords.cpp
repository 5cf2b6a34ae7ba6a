/*
 * Registers the fields of the analytics, consent, rating, survey and cross-promotion settings, one
 * AddMappings override per record. AddMapping gives a field a key, while AddPersistedField, used
 * by FirehoseSettings alone, is for fields that the cache files keep without one. The records
 * stand apart from one another, except that AnalyticsSamplingSettings holds an array of its nested
 * List. The default consent regions are also defined here, and a new GDPR record's euCountries
 * starts from them.
 */
#include "settings/AnalyticsSettingsRecords.h"

namespace ZQGameSettings::GameSettings {

void AnalyticsSamplingSettings::List::AddMappings() {
  // Starts false, so a rule that names only providers and events blocks those events rather than
  // allowing them.
  AddMapping("isWhiteList", &List::isWhiteList);
  AddMapping("providers", &List::providers);
  AddMapping("events", &List::events);
}

void AnalyticsSamplingSettings::AddMappings() {
  AddMapping("nimbaMandatoryEvents", &AnalyticsSamplingSettings::nimbaMandatoryEvents);
  AddMapping("samplingLists", &AnalyticsSamplingSettings::samplingLists);
}

void FirehoseSettings::AddMappings() {
  AddMapping("enabled", &FirehoseSettings::enabled);
  AddMapping("countToSend", &FirehoseSettings::countToSend);
  // The back end cannot fill these three by key; turning them into AddMapping calls would change
  // that.
  AddPersistedField("streamName", &FirehoseSettings::streamName);
  AddPersistedField("cognitoIdentityPoolID", &FirehoseSettings::cognitoIdentityPoolID);
  AddPersistedField("cognitoRegion", &FirehoseSettings::cognitoRegion);
  AddMapping("apiEndPoint", &FirehoseSettings::apiEndPoint);
  AddMapping("debugMode", &FirehoseSettings::debugMode);
}

void CustomEventSettings::AddMappings() {
  AddMapping("eventName", &CustomEventSettings::eventName);
  AddMapping("enabled", &CustomEventSettings::enabled);
  AddMapping("eventValues", &CustomEventSettings::eventValues);
}

// Not the same as EU membership: the list also holds GB and CH, 29 codes in all. It is not sorted,
// AT being last, so a lookup must scan it and not use a binary search.
const std::vector<std::string>& GDPR::DefaultEuCountries() {
  // Built on the first call, which C++ makes thread-safe, and never deleted, so the returned
  // reference stays valid even while static objects are destroyed at exit.
  static const auto* codes = new std::vector<std::string>{
      "GB", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
      "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "CH", "AT"};
  return *codes;  // immutable: nothing to reset
}

void GDPR::AddMappings() {
  AddMapping("enabled", &GDPR::enabled);
  AddMapping("enableGoogleGDPR", &GDPR::enableGoogleGDPR);
  AddMapping("bootsRequired", &GDPR::bootsRequired);
  AddMapping("sessionsRequired", &GDPR::sessionsRequired);
  AddMapping("allowNoConsent", &GDPR::allowNoConsent);
  AddMapping("euCountries", &GDPR::euCountries);
  AddMapping("useAltText", &GDPR::useAltText);
  AddMapping("nativeRating", &GDPR::nativeRating);
  AddMapping("useOneTapGDPRPopUp", &GDPR::useOneTapGDPRPopUp);
  AddMapping("showGDPRReminderEveryX", &GDPR::showGDPRReminderEveryX);
  // Two independent flags, both false at first, so a reader has to cope with neither or both being
  // set.
  AddMapping("isReminderLocationTopOfScreen", &GDPR::isReminderLocationTopOfScreen);
  AddMapping("isReminderLocationMiddleOfScreen", &GDPR::isReminderLocationMiddleOfScreen);
  AddMapping("isGDPRReminderAutoClose", &GDPR::isGDPRReminderAutoClose);
  AddMapping("gdprAutoCloseTimer", &GDPR::gdprAutoCloseTimer);
  AddMapping("interstitialGlobalCoolDownNoConsentMultiplier", &GDPR::interstitialGlobalCoolDownNoConsentMultiplier);
  AddMapping("privacyPolicyLink", &GDPR::privacyPolicyLink);
}

void RatingsSettings::AddMappings() {
  AddMapping("enabled", &RatingsSettings::enabled);
  AddMapping("native", &RatingsSettings::native);
  // With the starting value of 4, ratings of 4 and 5 stars lead to the store review and 3 does
  // not.
  AddMapping("ratingReviewThreshold", &RatingsSettings::ratingReviewThreshold);
  AddMapping("showAfterXGames", &RatingsSettings::showAfterXGames);
}

void SurveyGameSettings::AddMappings() {
  AddMapping("enabled", &SurveyGameSettings::enabled);
  AddMapping("surveyUrl", &SurveyGameSettings::surveyUrl);
  AddMapping("timesToShowSurvey", &SurveyGameSettings::timesToShowSurvey);
  AddMapping("firstShowAfterXBoots", &SurveyGameSettings::firstShowAfterXBoots);
  AddMapping("firstShowAfterXGames", &SurveyGameSettings::firstShowAfterXGames);
  AddMapping("loopShowAfterXBoots", &SurveyGameSettings::loopShowAfterXBoots);
  AddMapping("loopShowAfterXGames", &SurveyGameSettings::loopShowAfterXGames);
}

void CrossPromotionSettings::AddMappings() {
  AddMapping("maxAdDownloadTime", &CrossPromotionSettings::maxAdDownloadTime);
  // Key and member name differ here; the back end knows only the key, so renaming the member must
  // leave the text alone.
  AddMapping("imageBackupDisplayTime", &CrossPromotionSettings::ambientImageBackupDisplayTime);
  AddMapping("noAdsGivesBootAds", &CrossPromotionSettings::noAdsGivesBootAds);
  AddMapping("videoCacheExpireTime", &CrossPromotionSettings::videoCacheExpireTime);
}

void XPromoSettings::AddMappings() {
  AddMapping("privacyURL", &XPromoSettings::privacyURL);
  // In seconds, while xPromoNoFillCooldown below is in milliseconds: a minute and a half is 90
  // here and 90000 there.
  AddMapping("testingAdsResetTime", &XPromoSettings::testingAdsResetTime);
  AddMapping("systemMemorySize", &XPromoSettings::systemMemorySize);
  AddMapping("systemVersion", &XPromoSettings::systemVersion);
  AddMapping("appstoreWebsiteUserAgent", &XPromoSettings::appstoreWebsiteUserAgent);
  AddMapping("interstitialNoFillAllowed", &XPromoSettings::interstitialNoFillAllowed);
  AddMapping("rewardNoFillAllowed", &XPromoSettings::rewardNoFillAllowed);
  AddMapping("onlyNoFillMode", &XPromoSettings::onlyNoFillMode);
  AddMapping("simulationMode", &XPromoSettings::simulationMode);
  AddMapping("enableXPromo", &XPromoSettings::enableXPromo);
  AddMapping("enableLowEndDeviceSupportTest", &XPromoSettings::enableLowEndDeviceSupportTest);
  AddMapping("testingAdProbabilityMargin", &XPromoSettings::testingAdProbabilityMargin);
  AddMapping("testingAdExclusiveProbability", &XPromoSettings::testingAdExclusiveProbability);
  AddMapping("useAdExclusiveFlag", &XPromoSettings::useAdExclusiveFlag);
  AddMapping("xPromoNoFillCooldown", &XPromoSettings::xPromoNoFillCooldown);
}

}  // namespace ZQGameSettings::GameSettings
