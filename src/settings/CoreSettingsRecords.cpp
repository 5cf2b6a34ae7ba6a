/*
 * Binds the keys of the settings document to the fields of the core, device and economy records.
 * Each AddMappings hands over pairs of a key and a pointer to member and sets no value itself; the
 * starting values come from the field initialisers and stand for keys the document leaves out. The
 * records do not depend on one another, and a field added to one of them needs its own mapping
 * here to be filled from the document.
 */
#include "settings/CoreSettingsRecords.h"

namespace ZQGameSettings::GameSettings {

// A record sent as {"enableMusic": true} turns music on and leaves effects off, because enableSFX
// starts false.
void AudioSettings::AddMappings() {
  AddMapping("enableMusic", &AudioSettings::enableMusic);
  AddMapping("enableSFX", &AudioSettings::enableSFX);
}

void ForceConnectionSettings::AddMappings() {
  AddMapping("showAfterXBoots", &ForceConnectionSettings::showAfterXBoots);
  AddMapping("showAfterXSessions", &ForceConnectionSettings::showAfterXSessions);
  AddMapping("showAfterXGames", &ForceConnectionSettings::showAfterXGames);
  AddMapping("enabled", &ForceConnectionSettings::enabled);
}

// Only delayGDPRshow starts false, so a record sent as {"enabled": false} still has the other four
// switches on.
void ZQIDFASettings::AddMappings() {
  AddMapping("delayGDPRshow", &ZQIDFASettings::delayGDPRshow);
  AddMapping("enabled", &ZQIDFASettings::enabled);
  AddMapping("softForceAccept", &ZQIDFASettings::softForceAccept);
  AddMapping("showSoftMessage", &ZQIDFASettings::showSoftMessage);
  AddMapping("useQuorvoStyleOnSoft", &ZQIDFASettings::useQuorvoStyleOnSoft);
  AddMapping("showOnOldOS", &ZQIDFASettings::showOnOldOS);
}

void Links::AddMappings() {
  AddMapping("appstoreIOSURL", &Links::appstoreIOSURL);
  AddMapping("appstoreAndroidURL", &Links::appstoreAndroidURL);
  AddMapping("publishingLink", &Links::publishingLink);
  AddMapping("publishingBannerURI", &Links::publishingBannerURI);
}

void PushNotificationInfo::AddMappings() {
  // The field is 64 bits wide: a signed 32-bit count of milliseconds would end at 2,147,483,647, a
  // little under 25 days.
  AddMapping("timeInMilliSeconds", &PushNotificationInfo::timeInMilliSeconds);
  AddMapping("title", &PushNotificationInfo::title);
  AddMapping("message", &PushNotificationInfo::message);
  AddMapping("messageId", &PushNotificationInfo::messageId);
}

void PushNotificationSettings::AddMappings() {
  AddMapping("registerForNotifications", &PushNotificationSettings::registerForNotifications);
  AddMapping("bootsRequired", &PushNotificationSettings::bootsRequired);
  AddMapping("sessionsRequired", &PushNotificationSettings::sessionsRequired);
  AddMapping("playsRequired", &PushNotificationSettings::playsRequired);
}

void WebImageSettings::AddMappings() { AddMapping("imageCacheTimeout", &WebImageSettings::imageCacheTimeout); }

void HuqSettings::AddMappings() {
  AddMapping("huqCountries", &HuqSettings::huqCountries);
  AddMapping("initialiseHuqSDK", &HuqSettings::initialiseHuqSDK);
}

void NimbaSettings::AddMappings() { AddMapping("productCodeForLocaleIOS", &NimbaSettings::productCodeForLocaleIOS); }

void GameCoreSettings::AddMappings() {
  AddMapping("timeoutOnSubsequentBoots", &GameCoreSettings::timeoutOnSubsequentBoots);
  AddMapping("enableBankAnalytics", &GameCoreSettings::enableBankAnalytics);
}

void MutationHistorySettings::AddMappings() {
  AddMapping("defaultTimeOut", &MutationHistorySettings::defaultTimeOut);
  AddMapping("defaultPositiveMutationsCount", &MutationHistorySettings::defaultPositiveMutationsCount);
}

void MarketSettings::AddMappings() {
  AddMapping("noAdsClientID", &MarketSettings::noAdsClientID);
  // The key and the field have different names; the string has to match the document, so renaming
  // the field must leave it alone.
  AddMapping("noAdsIDForBannerClose", &MarketSettings::noAdsCloseBannerClientID);
}

}  // namespace ZQGameSettings::GameSettings
