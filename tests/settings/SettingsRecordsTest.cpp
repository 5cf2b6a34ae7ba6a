// The settings records: every key of every record read into its field and written back in
// declaration order, the constructors' non-zero defaults, keys that differ from their fields, and
// how partial, empty and odd data read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "core/utils/JSON.h"
#include "server/DocumentIdentity.h"
#include "settings/SettingsSample.h"
#include "settings/SettingsTest.h"

namespace {

using namespace SettingsTest;
using namespace ZQGameSettings::GameSettings;
using namespace SwervixServerObject;
using Strings = std::vector<std::string>;
using Floats = std::vector<float>;
using Ints = std::vector<std::int32_t>;

using SettingsRecords = SettingsFixture;

// Each block names every field of its record, so a key mapped to the wrong field shows.
void ExpectEveryField(const GameSettings& s) {
  ServerTest::ExpectSampleIdentity(s, "settings", "game");

  // The ASSERT guards the dereferences below it. It returns from this function, so the first
  // missing record hides the results of all later blocks; mend that one before trusting that the
  // rest are fine.
  ASSERT_TRUE(s.adPlacementProviderWaterfall);
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the comma inside the braces. Lists with one element have no such comma and go without them.
  EXPECT_EQ(s.adPlacementProviderWaterfall->interstitial, (Strings{"IronSource", "House"}));
  EXPECT_EQ(s.adPlacementProviderWaterfall->playable, Strings{"P"});
  EXPECT_EQ(s.adPlacementProviderWaterfall->reward, (Strings{"R1", "R2"}));
  EXPECT_EQ(s.adPlacementProviderWaterfall->banner, Strings{"B"});
  EXPECT_EQ(s.adPlacementProviderWaterfall->native, Strings{"N"});

  ASSERT_TRUE(s.adSettings);
  const AdSettings& ad = *s.adSettings;
  // A list field may hold no list at all, so its presence is asserted before its size, and its
  // size before the first entry is used.
  ASSERT_TRUE(ad.interstitialLocationSettings);
  ASSERT_EQ(ad.interstitialLocationSettings->size(), 1u);
  // The inner dereference opens the list field, the index picks the entry, and the outer
  // dereference follows the entry's pointer.
  const InterstitialLocation& location = *(*ad.interstitialLocationSettings)[0];
  EXPECT_EQ(location.location, "game_over");
  EXPECT_TRUE(location.canShow);
  // The long times start at 10000000011, well above 2147483647, so a field or a conversion
  // narrowed to 32 bits would lose the value. Each such field has its own last two digits, so two
  // swapped keys show up as well.
  EXPECT_EQ(location.cooldown, 10000000011);
  // The fractions in the sample, such as 0.25, 0.375 and 37.5, are exact in binary, so plain
  // equality works on floats. A new value such as 0.1 could differ between float and double on the
  // way through.
  EXPECT_EQ(location.probability, 0.25f);
  EXPECT_TRUE(location.enableAdBreakPopup);
  EXPECT_EQ(location.impressionsThreshold, (Floats{0.5f, 1.5f}));
  EXPECT_EQ(location.noFillImpressionsThreshold, Floats{2.5f});
  ASSERT_TRUE(ad.playerAdScore);
  EXPECT_EQ(ad.playerAdScore->maxAdTimeCompensationMs, 10000000012);
  EXPECT_EQ(ad.playerAdScore->noFillThresholdScaleFactor, 0.75f);
  ASSERT_TRUE(ad.playerAdScore->coefficients);
  ASSERT_EQ(ad.playerAdScore->coefficients->size(), 1u);
  const Coefficient& coefficient = *(*ad.playerAdScore->coefficients)[0];
  EXPECT_EQ(coefficient.metric, "apr");
  EXPECT_EQ(coefficient.weight, 0.5f);
  EXPECT_EQ(coefficient.relativeWeight, 1.25f);
  EXPECT_EQ(coefficient.timeIntervalMs, 10000000013);
  ASSERT_TRUE(ad.rewardAdBlockerSettings);
  EXPECT_TRUE(ad.rewardAdBlockerSettings->enabled);
  EXPECT_EQ(ad.rewardAdBlockerSettings->duration, 10000000014);
  EXPECT_EQ(ad.rewardAdBlockerSettings->overtimeToKill, 10000000015);
  EXPECT_EQ(ad.rewardAdBlockerSettings->retryInterval, 10000000016);
  ASSERT_TRUE(ad.waterfallDataSettings);
  // Checks one platform's three lists. The prefix makes the expected units differ, for example
  // "ios-int" against "and-int", so platforms read into each other's field are noticed. A failed
  // ASSERT leaves only this lambda, and the checks after the call still run.
  const auto waterfalls = [](const std::shared_ptr<AdTypes>& types, const std::string& prefix) {
    ASSERT_TRUE(types);
    // Expects exactly one waterfall in the list. It returns void because gtest's ASSERT macros can
    // only be used in functions that do; a failure for one ad type does not stop the checks of the
    // other two.
    const auto one = [](const Array<std::shared_ptr<Waterfall>>& list, const std::string& unit) {
      ASSERT_TRUE(list);
      ASSERT_EQ(list->size(), 1u);
      // The unit is sent under the key ad_unit, not under the field's name; the test of renamed
      // fields covers the difference.
      EXPECT_EQ((*list)[0]->adUnit, unit);
      EXPECT_TRUE((*list)[0]->enable);
    };
    one(types->interstitial, prefix + "-int");
    one(types->reward, prefix + "-rv");
    one(types->banner, prefix + "-ban");
  };
  waterfalls(ad.waterfallDataSettings->ios, "ios");
  waterfalls(ad.waterfallDataSettings->android, "and");
  EXPECT_TRUE(ad.waterfallDataSettings->enableMultipleWaterfalls);
  EXPECT_TRUE(ad.waterfallDataSettings->enableWaterfallsShuffle);
  ASSERT_TRUE(ad.splashInterstitialSettings);
  EXPECT_EQ(ad.splashInterstitialSettings->startShowingAfterBoots, 3);
  EXPECT_EQ(ad.splashInterstitialSettings->showEveryXBoots, 4);
  ASSERT_TRUE(ad.adBreakPopupSettings);
  const AdBreakPopupSettings& popup = *ad.adBreakPopupSettings;
  EXPECT_EQ(popup.minRewardAmountInt, 5);
  EXPECT_EQ(popup.minRewardAmountRV, 6);
  EXPECT_EQ(popup.backgroundTransparency, 70);
  EXPECT_EQ(popup.rewardPercentageInt, 0.125f);
  EXPECT_EQ(popup.rewardPercentageRV, 0.375f);
  EXPECT_TRUE(popup.enableRVOption);
  EXPECT_TRUE(popup.noRewardOffered);
  EXPECT_EQ(popup.autoplayIntAfterMs, 10000000017);
  EXPECT_EQ(popup.delayUntilNoThanksMs, 10000000018);
  EXPECT_TRUE(popup.enableCollectButton);
  EXPECT_EQ(popup.backgroundColorHexCode, "FF8800");
  EXPECT_TRUE(ad.enableDoubleIntSystem);
  EXPECT_TRUE(ad.enableMetricAdaptiveAdSystem);
  EXPECT_TRUE(ad.rectangularBannersEnabled);
  // The constructor sets this to true, so the sample has to send false to show that the key is
  // read at all.
  EXPECT_FALSE(ad.regularBannersEnabled);
  EXPECT_TRUE(ad.useMainWaterfallOnly);
  EXPECT_EQ(ad.bannerCountUpTime, 10000000019);
  EXPECT_EQ(ad.firstTimeInterstitialStartDelay, 10000000020);
  EXPECT_EQ(ad.interstitialGlobalCoolDown, 10000000021);
  EXPECT_EQ(ad.interstitialStartDelay, 10000000022);
  EXPECT_EQ(ad.rewardAdInterstitialCooldown, 10000000023);
  EXPECT_EQ(ad.interstitialNoFillCooldownTimeMs, 10000000024);
  EXPECT_EQ(ad.mediatorJsonMaxCount, 10000000025);

  ASSERT_TRUE(s.audioSettings);
  EXPECT_TRUE(s.audioSettings->enableMusic);
  EXPECT_TRUE(s.audioSettings->enableSFX);
  EXPECT_EQ(s.abGroup, "group_b");

  // This record comes from the key analyticsSampling, and the cross-promotion record below from
  // crossPromotionGlobalSettings.
  ASSERT_TRUE(s.analitycsSamplingSettings);
  EXPECT_EQ(s.analitycsSamplingSettings->nimbaMandatoryEvents, Strings{"session_start"});
  ASSERT_TRUE(s.analitycsSamplingSettings->samplingLists);
  ASSERT_EQ(s.analitycsSamplingSettings->samplingLists->size(), 1u);
  const AnalyticsSamplingSettings::List& sampling = *(*s.analitycsSamplingSettings->samplingLists)[0];
  EXPECT_TRUE(sampling.isWhiteList);
  EXPECT_EQ(sampling.providers, Strings{"firebase"});
  EXPECT_EQ(sampling.events, (Strings{"level_start", "level_end"}));

  ASSERT_TRUE(s.crossPromotionSettings);
  EXPECT_EQ(s.crossPromotionSettings->maxAdDownloadTime, 10000000031);
  EXPECT_EQ(s.crossPromotionSettings->ambientImageBackupDisplayTime, 10000000032);
  EXPECT_TRUE(s.crossPromotionSettings->noAdsGivesBootAds);
  EXPECT_EQ(s.crossPromotionSettings->videoCacheExpireTime, 10000000033);

  ASSERT_TRUE(s.firehoseSettings);
  EXPECT_TRUE(s.firehoseSettings->enabled);
  EXPECT_EQ(s.firehoseSettings->countToSend, 25);
  EXPECT_EQ(s.firehoseSettings->apiEndPoint, "https://collector.example/");
  EXPECT_TRUE(s.firehoseSettings->debugMode);

  ASSERT_TRUE(s.forceConnectionSettings);
  EXPECT_EQ(s.forceConnectionSettings->showAfterXBoots, 1);
  EXPECT_EQ(s.forceConnectionSettings->showAfterXSessions, 2);
  EXPECT_EQ(s.forceConnectionSettings->showAfterXGames, 3);
  EXPECT_TRUE(s.forceConnectionSettings->enabled);

  ASSERT_TRUE(s.gameCoreSettings);
  // The numbers sent here differ from the constructor's, 10000000041 against 1000 for this one, so
  // a default left in place cannot pass as a value that was read. Keep that difference when
  // changing the sample or a default.
  EXPECT_EQ(s.gameCoreSettings->timeoutOnSubsequentBoots, 10000000041);
  EXPECT_TRUE(s.gameCoreSettings->enableBankAnalytics);

  ASSERT_TRUE(s.gdpr);
  const GDPR& gdpr = *s.gdpr;
  EXPECT_TRUE(gdpr.enabled);
  EXPECT_TRUE(gdpr.enableGoogleGDPR);
  EXPECT_EQ(gdpr.bootsRequired, 1);
  EXPECT_EQ(gdpr.sessionsRequired, 2);
  EXPECT_TRUE(gdpr.allowNoConsent);
  EXPECT_EQ(gdpr.euCountries, (Strings{"FR", "DE"}));
  EXPECT_TRUE(gdpr.useAltText);
  EXPECT_TRUE(gdpr.nativeRating);
  EXPECT_TRUE(gdpr.useOneTapGDPRPopUp);
  EXPECT_EQ(gdpr.showGDPRReminderEveryX, 3);
  EXPECT_TRUE(gdpr.isReminderLocationTopOfScreen);
  EXPECT_TRUE(gdpr.isReminderLocationMiddleOfScreen);
  EXPECT_TRUE(gdpr.isGDPRReminderAutoClose);
  EXPECT_EQ(gdpr.gdprAutoCloseTimer, 4.5f);
  EXPECT_EQ(gdpr.interstitialGlobalCoolDownNoConsentMultiplier, 2.5f);
  EXPECT_EQ(gdpr.privacyPolicyLink, "https://privacy.example/");

  EXPECT_EQ(s.gameID, "swervix");

  ASSERT_TRUE(s.idfaSettings);
  EXPECT_TRUE(s.idfaSettings->delayGDPRshow);
  // These five flags start as true in the constructor, so false is the value that proves they were
  // read.
  EXPECT_FALSE(s.idfaSettings->enabled);
  EXPECT_FALSE(s.idfaSettings->softForceAccept);
  EXPECT_FALSE(s.idfaSettings->showSoftMessage);
  EXPECT_FALSE(s.idfaSettings->useQuorvoStyleOnSoft);
  EXPECT_FALSE(s.idfaSettings->showOnOldOS);

  ASSERT_TRUE(s.nimbaSettings);
  EXPECT_EQ(s.nimbaSettings->productCodeForLocaleIOS, "locale_probe");
  ASSERT_TRUE(s.links);
  EXPECT_EQ(s.links->appstoreIOSURL, "https://ios.example/");
  EXPECT_EQ(s.links->appstoreAndroidURL, "https://android.example/");
  EXPECT_EQ(s.links->publishingLink, "https://publisher.example/");
  EXPECT_EQ(s.links->publishingBannerURI, "https://publisher.example/banner.png");
  ASSERT_TRUE(s.marketSettings);
  // The top level has a noAdsClientID of its own, expected further down as "no_ads_2", so the two
  // fields of the same name cannot be mistaken for each other.
  EXPECT_EQ(s.marketSettings->noAdsClientID, "no_ads_1");
  EXPECT_EQ(s.marketSettings->noAdsCloseBannerClientID, "no_ads_banner");
  ASSERT_TRUE(s.mutationHistorySettings);
  EXPECT_EQ(s.mutationHistorySettings->defaultTimeOut, 20000);
  EXPECT_EQ(s.mutationHistorySettings->defaultPositiveMutationsCount, 20);

  ASSERT_TRUE(s.pushNotificationInfos);
  ASSERT_EQ(s.pushNotificationInfos->size(), 2u);
  // The bound matches the size asserted just above. The pass with i = 0 expects 10000000051,
  // "PushMessage.Title1" and "push_1"; the pass with i = 1 expects 10000000052,
  // "PushMessage.Title2" and "push_2". This also fixes the order of the entries.
  for (int i = 0; i < 2; ++i) {
    const PushNotificationInfo& info = *(*s.pushNotificationInfos)[static_cast<std::size_t>(i)];
    const std::string n = std::to_string(i + 1);
    // The literal is too large for a 32-bit int, so the sum is done in the wider type and i is
    // converted to it.
    EXPECT_EQ(info.timeInMilliSeconds, 10000000051 + i);
    EXPECT_EQ(info.title, "PushMessage.Title" + n);
    EXPECT_EQ(info.message, "PushMessage.Body" + n);
    EXPECT_EQ(info.messageId, "push_" + n);
  }
  ASSERT_TRUE(s.pushNotificationSettings);
  EXPECT_TRUE(s.pushNotificationSettings->registerForNotifications);
  EXPECT_EQ(s.pushNotificationSettings->bootsRequired, 1);
  EXPECT_EQ(s.pushNotificationSettings->sessionsRequired, 2);
  EXPECT_EQ(s.pushNotificationSettings->playsRequired, 3);

  ASSERT_TRUE(s.ratingsSettings);
  EXPECT_TRUE(s.ratingsSettings->enabled);
  EXPECT_TRUE(s.ratingsSettings->native);
  EXPECT_EQ(s.ratingsSettings->ratingReviewThreshold, 5);
  EXPECT_EQ(s.ratingsSettings->showAfterXGames, 6);
  ASSERT_TRUE(s.webImageSettings);
  EXPECT_EQ(s.webImageSettings->imageCacheTimeout, 10000000061);

  ASSERT_TRUE(s.tenjinAttributionSettings);
  EXPECT_EQ(s.tenjinAttributionSettings->attributionWindow, 7);
  EXPECT_EQ(s.tenjinAttributionSettings->conversionMethod, "revenue");
  EXPECT_EQ(s.tenjinAttributionSettings->conversionTable, (Floats{0.5f, 1.5f}));
  EXPECT_EQ(s.tenjinAttributionSettings->averageRVAdRevenue, 0.25f);
  EXPECT_EQ(s.tenjinAttributionSettings->averageIntAdRevenue, 0.125f);

  ASSERT_TRUE(s.appsFlyerAttributionSettings);
  const GameSettings::AppsFlyerAttributionSettings& af = *s.appsFlyerAttributionSettings;
  EXPECT_EQ(af.systemDisableAfterHours, 48);
  EXPECT_EQ(af.attributionWindow, 24);
  EXPECT_EQ(af.conversionMethod, "ad_revenue");
  EXPECT_EQ(af.conversionTable, (Floats{0.25f, 0.75f}));
  EXPECT_EQ(af.conversionTableWithStrings, (Strings{"a", "b"}));
  EXPECT_EQ(af.averageRVAdRevenue, 0.5f);
  EXPECT_EQ(af.averageIntAdRevenue, 0.375f);
  EXPECT_TRUE(af.sendDataToAppsFlyer);
  ASSERT_TRUE(af.customEventSettings);
  // The list is read from the key customEventsSettings, with one more "s" than the field.
  ASSERT_EQ(af.customEventSettings->size(), 1u);
  EXPECT_EQ((*af.customEventSettings)[0]->eventName, "level_reached");
  EXPECT_TRUE((*af.customEventSettings)[0]->enabled);
  EXPECT_EQ((*af.customEventSettings)[0]->eventValues, (Ints{5, 10}));
  EXPECT_TRUE(af.sendRevenueToAppsFlyer);
  EXPECT_EQ(af.idleThresholdSeconds, 30);

  ASSERT_TRUE(s.xPromoSettings);
  const XPromoSettings& xp = *s.xPromoSettings;
  EXPECT_EQ(xp.privacyURL, "https://xpromo.example/privacy");
  EXPECT_EQ(xp.testingAdsResetTime, 60);
  EXPECT_EQ(xp.systemMemorySize, 2048);
  EXPECT_EQ(xp.systemVersion, "10.0");
  EXPECT_EQ(xp.appstoreWebsiteUserAgent, "SwervixAgent");
  EXPECT_TRUE(xp.interstitialNoFillAllowed);
  EXPECT_TRUE(xp.rewardNoFillAllowed);
  EXPECT_TRUE(xp.onlyNoFillMode);
  EXPECT_TRUE(xp.simulationMode);
  EXPECT_TRUE(xp.enableXPromo);
  EXPECT_TRUE(xp.enableLowEndDeviceSupportTest);
  EXPECT_EQ(xp.testingAdProbabilityMargin, 0.5f);
  EXPECT_EQ(xp.testingAdExclusiveProbability, 0.25f);
  EXPECT_TRUE(xp.useAdExclusiveFlag);
  EXPECT_EQ(xp.xPromoNoFillCooldown, 10000000071);

  ASSERT_TRUE(s.adSettingsIronSource);
  EXPECT_EQ(s.adSettingsIronSource->appKeyIos, "key-ios");
  EXPECT_EQ(s.adSettingsIronSource->appKeyAndroid, "key-android");
  EXPECT_EQ(s.adSettingsIronSource->appKeyChina, "key-china");
  EXPECT_TRUE(s.adSettingsIronSource->adQuality);
  ASSERT_TRUE(s.huqSettings);
  EXPECT_EQ(s.huqSettings->huqCountries, (Strings{"GB", "US"}));
  EXPECT_TRUE(s.huqSettings->initialiseHuqSDK);
  ASSERT_TRUE(s.surveyGameSettings);
  EXPECT_TRUE(s.surveyGameSettings->enabled);
  EXPECT_EQ(s.surveyGameSettings->surveyUrl, "https://survey.example/");
  EXPECT_EQ(s.surveyGameSettings->timesToShowSurvey, 1);
  EXPECT_EQ(s.surveyGameSettings->firstShowAfterXBoots, 2);
  EXPECT_EQ(s.surveyGameSettings->firstShowAfterXGames, 3);
  EXPECT_EQ(s.surveyGameSettings->loopShowAfterXBoots, 4);
  EXPECT_EQ(s.surveyGameSettings->loopShowAfterXGames, 5);

  // This is the field at the top level, not the one inside the market settings, which expects
  // "no_ads_1".
  EXPECT_EQ(s.noAdsClientID, "no_ads_2");
  ASSERT_TRUE(s.spawnController);
  EXPECT_EQ(s.spawnController->spawnMinAngle, 10.5f);
  EXPECT_EQ(s.spawnController->spawnMaxAngle, 20.5f);
  EXPECT_EQ(s.spawnController->spawnDistance, 30.5f);
  EXPECT_EQ(s.spawnController->spawnDelay, 40.5f);
  EXPECT_EQ(s.spawnController->initSpawnDelay, 50.5f);
  ASSERT_TRUE(s.carSettings);
  EXPECT_EQ(s.carSettings->collisionImpactDamageMultiplier, 1.5f);
  EXPECT_EQ(s.carSettings->collisionStayDamageMultiplier, 2.5f);
  EXPECT_EQ(s.carSettings->minCollisionStayDamage, 3.5f);
  EXPECT_EQ(s.carSettings->maxCollisionStayDamage, 4.5f);
  EXPECT_EQ(s.carSettings->oneLastChanceHealthDecreaseMultiplier, 5.5f);
  EXPECT_EQ(s.carSettings->playerDeathDelay, 6.5f);
  EXPECT_EQ(s.carSettings->minHealthBeforeFlash, 7.5f);
  ASSERT_TRUE(s.customiseScreenGameSettings);
  const CustomiseScreenGameSettings& customise = *s.customiseScreenGameSettings;
  EXPECT_TRUE(customise.isMultiThemeEnabled);
  EXPECT_EQ(customise.coinsGivenForRewardAd, 50);
  EXPECT_TRUE(customise.showNewThemePopUp);
  EXPECT_TRUE(customise.showNewThemeCloseButton);
  EXPECT_TRUE(customise.autoEquipThemes);
  EXPECT_EQ(customise.autoEquipThemeList, (Strings{"theme_1", "theme_2"}));
  EXPECT_EQ(customise.autoThemeEveryXLevels, 5);
  EXPECT_TRUE(customise.carsUnlockedByProgress);
  EXPECT_TRUE(customise.showSpecialStageText);
  ASSERT_TRUE(s.tutorialSettings);
  EXPECT_EQ(s.tutorialSettings->firstNumGamesToShowFullTutorial, 3);
  EXPECT_EQ(s.tutorialSettings->screenTapsToDismissFullTutorial, 4);
  ASSERT_TRUE(s.performanceSettings);
  EXPECT_EQ(s.performanceSettings->requiredMemoryForAndroid, 1024);
  EXPECT_EQ(s.performanceSettings->requiredMemoryForIOS, 512);
  ASSERT_TRUE(s.freePrizeSettings);
  EXPECT_EQ(s.freePrizeSettings->time, 10000000081);
  EXPECT_EQ(s.freePrizeSettings->videoRemoveTime, 10000000082);
  EXPECT_EQ(s.freePrizeSettings->coinsAwarded, 250);
  ASSERT_TRUE(s.inGameSettings);
  const InGameSettings& race = *s.inGameSettings;
  EXPECT_EQ(race.levelCompleteBonusCoins, 20);
  EXPECT_EQ(race.numberOfOneLastChancePerLevel, 2);
  EXPECT_EQ(race.percentLevelCompleteForOneLastChance, 37.5f);
  EXPECT_EQ(race.pickupCoinValue, 3);
  EXPECT_EQ(race.repeatLastXLevels, 15);
  EXPECT_EQ(race.oneLastChanceCoinRepeatMultiplier, 1.5f);
  EXPECT_EQ(race.oneLastChanceCoinCost, 100);
  ASSERT_TRUE(s.questSettings);
  EXPECT_TRUE(s.questSettings->shouldQuestsBeRandom);
  EXPECT_TRUE(s.questSettings->enabled);
  ASSERT_TRUE(s.dynamicDifficultySettings);
  EXPECT_EQ(s.dynamicDifficultySettings->startLevelNumber, 5);
  EXPECT_EQ(s.dynamicDifficultySettings->finishLevelNumber, 30);
  ASSERT_TRUE(s.dynamicDifficultySettings->skipSettings);
  ASSERT_EQ(s.dynamicDifficultySettings->skipSettings->size(), 2u);
  // Looking at the second entry shows that reading goes past the first one and keeps the order.
  // The first entry is covered by the comparison of the written table with the sample.
  EXPECT_EQ((*s.dynamicDifficultySettings->skipSettings)[1]->failCount, 6);
  EXPECT_EQ((*s.dynamicDifficultySettings->skipSettings)[1]->levelsToSkip, 2);
  ASSERT_TRUE(s.gameOverSettings);
  const GameOverSettings& over = *s.gameOverSettings;
  EXPECT_TRUE(over.noOneLastChanceAutoHome);
  EXPECT_TRUE(over.noOneLastChanceAutoRestartGame);
  EXPECT_TRUE(over.showSlowDownLevelPopUp);
  EXPECT_EQ(over.slowDownSpeedMultiplier, 0.75f);
  EXPECT_EQ(over.slowDownPowerUpTitle, "SlowDown.Title");
  EXPECT_EQ(over.slowDownPowerUpBodyDesc, "SlowDown.Body");
  EXPECT_EQ(over.slowDownShowAfterX, 3);
  EXPECT_EQ(over.slowDownShowAfterXEveryY, 2);

  // The key starts with a capital, XpSystemSettings; the same word with a small x is ignored.
  ASSERT_TRUE(s.xpSystemSettings);
  const XPSystemSettings& xps = *s.xpSystemSettings;
  ASSERT_TRUE(xps.customiseSettings);
  ASSERT_EQ(xps.customiseSettings->size(), 1u);
  EXPECT_EQ((*xps.customiseSettings)[0]->customiseCategories, "cars");
  EXPECT_EQ((*xps.customiseSettings)[0]->customiseCategoriesLocalisationName, "Customise.Cars");
  ASSERT_TRUE(xps.xpLevelSettings);
  ASSERT_EQ(xps.xpLevelSettings->size(), 1u);
  const XPLevelSettings& level = *(*xps.xpLevelSettings)[0];
  EXPECT_EQ(level.levelNumber, 1);
  EXPECT_EQ(level.xpToComplete, 100);
  EXPECT_EQ(level.unlockClientIDOverride, "car_blue");
  ASSERT_TRUE(level.categoryChance);
  ASSERT_EQ(level.categoryChance->size(), 1u);
  EXPECT_EQ((*level.categoryChance)[0]->category, "cars");
  EXPECT_EQ((*level.categoryChance)[0]->percentage, 60);
  ASSERT_TRUE(level.currencyUnlocks);
  EXPECT_EQ(level.currencyUnlocks->values, (Ints{10, 20}));
  EXPECT_EQ(xps.xpBarMaxWaitTime, 1.5f);
  EXPECT_EQ(xps.xpBarValueToGivePerFrame, 0.25f);
  EXPECT_EQ(xps.xpDoubleButtonShowPercentage, 0.5f);
  // True in the constructor, as is giveXpForever below, so both are sent as false to show that
  // they are read.
  EXPECT_FALSE(xps.xpSystemOn);
  EXPECT_EQ(xps.xpModifier, 1.25f);
  EXPECT_EQ(xps.delayLaterButtonForXLevels, 2);
  EXPECT_EQ(xps.forceFTUEAfterXLevels, 3);
  ASSERT_TRUE(xps.xpGiveAways);
  EXPECT_EQ(xps.xpGiveAways->rateUs, "give_rate");
  EXPECT_EQ(xps.xpGiveAways->giveAwayID, "give_xp");
  EXPECT_TRUE(xps.twoStageUnlockReroll);
  EXPECT_TRUE(xps.watchVideoToEquip);
  EXPECT_EQ(xps.groupIDsToExcludeFromRewardSequence, Strings{"grp_a"});
  EXPECT_EQ(xps.groupIDsToExcludeFromCustomisationScreen, Strings{"grp_b"});
  EXPECT_EQ(xps.videoForLevelUpXPRange, 4);
  EXPECT_FALSE(xps.giveXpForever);
  EXPECT_TRUE(xps.giveRemainingXpAfterLevelUp);
  EXPECT_TRUE(xps.secondRewardUnlockFreeWithNoAds);

  // No key fills it.
  ASSERT_TRUE(s.currencySettings);
  // The constructor builds this record and gives it 100. The comparison of tables cannot cover it,
  // as the record is left out when the document is written.
  EXPECT_EQ(s.currencySettings->currencyRewardToGiveOnRatingHigh, 100);
}

// Reads one text along two paths: as a plain table, and into the records and out again. The field
// checks catch a key read into the wrong field even when the same mistake in writing would cancel
// it out, and the comparisons afterwards catch keys that are lost, added or moved.
TEST_F(SettingsRecords, EveryKeyReadsIntoItsFieldAndWritesBackInDeclarationOrder) {
  const ZQCore::Json::Table sample = Data(kEveryKey);
  // With an empty sample the later comparisons would say nothing about the keys, so the test stops
  // here.
  ASSERT_FALSE(sample.empty());
  const auto settings = ReadSettings(kEveryKey);
  // A failed ASSERT inside the helper does not end this test; the writing below is still checked
  // and reported.
  ExpectEveryField(*settings);

  const ZQCore::Json::Table written = settings->GenerateHashTable(false);
  // This settles the contents before the encoded texts are compared, so a failure of the second
  // check alone points to the order or the encoding.
  EXPECT_EQ(written, sample);
  // The same text: keys in the same order at every depth.
  EXPECT_EQ(JSON::JsonEncode(ZQCore::Json::Value(written)), JSON::JsonEncode(ZQCore::Json::Value(sample)));
  // With true, only uploadable fields are written. The table must be empty even though every
  // record was just filled.
  EXPECT_TRUE(settings->GenerateHashTable(true).empty()) << "no settings field is uploadable";
}

// Two forms of writing are compared on the same document: the table for the server leaves these
// fields out, while the cache table carries them into a new document. A new field that no key
// fills needs the cache form, or its value is lost when the cache is read back.
TEST_F(SettingsRecords, TheCacheFilesKeepTheFieldsNoKeyFills) {
  const auto settings = ReadSettings(R"({"firehoseSettings": {"enabled": true},
                                         "currencySettings": {"currencyRewardToGiveOnRatingHigh": 5}})");
  // The fields are set by hand because the document has no other way to get them here: the three
  // stream fields are not in the JSON, and the currency amount in it is ignored.
  settings->firehoseSettings->streamName = "stream";
  settings->firehoseSettings->cognitoIdentityPoolID = "pool";
  settings->firehoseSettings->cognitoRegion = "region";
  // The value differs from the 5 in the JSON and from the constructor's 100, so the 7 expected at
  // the end can only have come through the cache table.
  settings->currencySettings->currencyRewardToGiveOnRatingHigh = 7;

  // Neither a reply nor a request carries them.
  const ZQCore::Json::Table reply = settings->GenerateHashTable(false);
  EXPECT_FALSE(reply.Contains("currencySettings"));
  // The pointer is null when the key holds no table, so it is asserted before use. The record
  // itself must still be written, with only the fields that have no key left out.
  const ZQCore::Json::Table* firehose = ZQCore::Json::TableAt(reply, "firehoseSettings");
  ASSERT_TRUE(firehose);
  EXPECT_FALSE(firehose->Contains("streamName"));

  // Reading into a new document makes sure that the values come from the cache table and not from
  // the object they were set on.
  const auto back = std::make_shared<GameSettings>();
  back->ParseCacheTable(std::make_shared<const ZQCore::Json::Table>(settings->GenerateCacheTable()));
  EXPECT_EQ(back->firehoseSettings->streamName, "stream");
  EXPECT_EQ(back->firehoseSettings->cognitoIdentityPoolID, "pool");
  EXPECT_EQ(back->firehoseSettings->cognitoRegion, "region");
  // An ordinary field that has a key travels through the cache as well, next to those that have
  // none.
  EXPECT_TRUE(back->firehoseSettings->enabled);
  EXPECT_EQ(back->currencySettings->currencyRewardToGiveOnRatingHigh, 7);
}

// One reading to try: the name shown on failure, the JSON text, and the checks to run on the
// document read from it.
struct ReadCase {
  const char* name;
  const char* json;
  // An ASSERT in such a lambda leaves only the lambda, so the remaining cases still run.
  std::function<void(const GameSettings&)> check;
};

// Runs each case on a document of its own, so nothing read in one case can reach the next.
void ExpectReads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    // Adds the case name to any failure reported until the end of this pass; the lambdas share
    // their line numbers with no name of their own.
    SCOPED_TRACE(c.name);
    // The local variable keeps the document alive while the check holds a reference to it.
    const auto settings = ReadSettings(c.json);
    c.check(*settings);
  }
}

// Shared by the cases that leave the GDPR record at its defaults: the country list left out, empty
// or null, and the whole record sent as text. The list is compared in order, so moving a country
// in the constructor fails here as well.
void ExpectDefaultGDPR(const GDPR& gdpr) {
  EXPECT_EQ(gdpr.euCountries, (Strings{"GB", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                                       "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                                       "PL", "PT", "RO", "SK", "SI", "ES", "SE", "CH", "AT"}));
  EXPECT_EQ(gdpr.showGDPRReminderEveryX, 2);
  EXPECT_EQ(gdpr.interstitialGlobalCoolDownNoConsentMultiplier, 1.0f);
  EXPECT_FALSE(gdpr.enabled);
}

// Each record sent with one other key keeps the constructor's values for the keys left out.
TEST_F(SettingsRecords, KeysLeftOutKeepTheConstructorsNonZeroDefaults) {
  // Each case sends either an empty record or one with a key that the checks mostly leave alone,
  // because the interest is in the neighbours. Changing a constructor's default means changing its
  // number here, and it changes what players get when the server leaves the key out.
  ExpectReads({
      {"game core", R"({"gameCoreSettings": {"enableBankAnalytics": true}})",
       [](const GameSettings& s) {
         ASSERT_TRUE(s.gameCoreSettings);
         EXPECT_EQ(s.gameCoreSettings->timeoutOnSubsequentBoots, 1000);
       }},
      {"mutation history", R"({"mutationHistorySettings": {}})",
       [](const GameSettings& s) {
         // Even an empty table makes the record, which stays null only when its key is not sent.
         ASSERT_TRUE(s.mutationHistorySettings);
         EXPECT_EQ(s.mutationHistorySettings->defaultTimeOut, 10);
         EXPECT_EQ(s.mutationHistorySettings->defaultPositiveMutationsCount, 10);
       }},
      {"idfa", R"({"idfaSettings": {"delayGDPRshow": true}})",
       [](const GameSettings& s) {
         ASSERT_TRUE(s.idfaSettings);
         EXPECT_TRUE(s.idfaSettings->enabled);
         EXPECT_TRUE(s.idfaSettings->softForceAccept);
         EXPECT_TRUE(s.idfaSettings->showSoftMessage);
         EXPECT_TRUE(s.idfaSettings->useQuorvoStyleOnSoft);
         EXPECT_TRUE(s.idfaSettings->showOnOldOS);
       }},
      {"ad settings", R"({"adSettings": {"interstitialGlobalCoolDown": 5}})",
       [](const GameSettings& s) {
         ASSERT_TRUE(s.adSettings);
         EXPECT_TRUE(s.adSettings->regularBannersEnabled);
         // The other banner kind starts as false, so the pair shows that the two defaults are not
         // the same.
         EXPECT_FALSE(s.adSettings->rectangularBannersEnabled);
       }},
      {"gdpr", R"({"gdpr": {"enabled": false}})", [](const GameSettings& s) { ExpectDefaultGDPR(*s.gdpr); }},
      {"ratings", R"({"ratingsSettings": {"enabled": true}})",
       [](const GameSettings& s) {
         // The key that was sent is read, and the two numbers beside it stay at 4 and 2.
         EXPECT_TRUE(s.ratingsSettings->enabled);
         EXPECT_EQ(s.ratingsSettings->ratingReviewThreshold, 4);
         EXPECT_EQ(s.ratingsSettings->showAfterXGames, 2);
       }},
      {"xpromo privacy address", R"({"xPromoSettings": {"enableXPromo": true}})",
       [](const GameSettings& s) {
         ASSERT_TRUE(s.xPromoSettings);
         EXPECT_EQ(s.xPromoSettings->privacyURL, "");
       }},
      {"race", R"({"inGameSettings": {"oneLastChanceCoinCost": 50}})",
       [](const GameSettings& s) {
         const InGameSettings& race = *s.inGameSettings;
         EXPECT_EQ(race.levelCompleteBonusCoins, 10);
         EXPECT_EQ(race.numberOfOneLastChancePerLevel, 1);
         EXPECT_EQ(race.pickupCoinValue, 1);
         EXPECT_EQ(race.repeatLastXLevels, 10);
         EXPECT_EQ(race.oneLastChanceCoinRepeatMultiplier, 1.0f);
       }},
      {"game over", R"({"gameOverSettings": {"slowDownShowAfterX": 4}})",
       [](const GameSettings& s) { EXPECT_EQ(s.gameOverSettings->slowDownSpeedMultiplier, 1.0f); }},
      {"free prize", R"({"freePrizeSettings": {}})",
       [](const GameSettings& s) {
         EXPECT_EQ(s.freePrizeSettings->time, 100000);
         EXPECT_EQ(s.freePrizeSettings->videoRemoveTime, 50000);
         EXPECT_EQ(s.freePrizeSettings->coinsAwarded, 400);
       }},
      {"experience", R"({"XpSystemSettings": {"xpModifier": 2.5}})",
       [](const GameSettings& s) {
         const XPSystemSettings& xps = *s.xpSystemSettings;
         EXPECT_TRUE(xps.xpSystemOn);
         EXPECT_TRUE(xps.giveXpForever);
         // This record inside the experience settings is there although the JSON does not send it,
         // so it comes from the constructor. The next line dereferences it.
         ASSERT_TRUE(xps.xpGiveAways);
         EXPECT_EQ(xps.xpGiveAways->rateUs, "");
       }},
      {"tutorial", R"({"tutorialSettings": {}})",
       [](const GameSettings& s) {
         EXPECT_EQ(s.tutorialSettings->firstNumGamesToShowFullTutorial, 2);
         EXPECT_EQ(s.tutorialSettings->screenTapsToDismissFullTutorial, 2);
       }},
      {"spawn controller", R"({"spawnController": {}})",
       [](const GameSettings& s) {
         const SpawnControllerSettings& spawn = *s.spawnController;
         EXPECT_EQ(spawn.spawnMinAngle, 90.0f);
         EXPECT_EQ(spawn.spawnMaxAngle, 180.0f);
         EXPECT_EQ(spawn.spawnDistance, 15.0f);
         EXPECT_EQ(spawn.spawnDelay, 3.0f);
         EXPECT_EQ(spawn.initSpawnDelay, 3.0f);
       }},
      {"car", R"({"carSettings": {}})",
       [](const GameSettings& s) {
         const CarSettings& car = *s.carSettings;
         EXPECT_EQ(car.collisionImpactDamageMultiplier, 90.0f);
         EXPECT_EQ(car.collisionStayDamageMultiplier, 180.0f);
         EXPECT_EQ(car.minCollisionStayDamage, 1.0f);
         EXPECT_EQ(car.maxCollisionStayDamage, 3.0f);
         EXPECT_EQ(car.oneLastChanceHealthDecreaseMultiplier, 1.0f);
         EXPECT_EQ(car.playerDeathDelay, 3.0f);
         EXPECT_EQ(car.minHealthBeforeFlash, 20.0f);
       }},
      {"currency, whatever is sent", R"({"currencySettings": {"currencyRewardToGiveOnRatingHigh": 5}})",
       [](const GameSettings& s) { EXPECT_EQ(s.currencySettings->currencyRewardToGiveOnRatingHigh, 100); }},
  });
}

// A renamed field is read from its key only; its field name sent as a key is ignored.
TEST_F(SettingsRecords, RenamedFieldsReadFromTheirKeysOnly) {
  // Holds two texts that differ in one name only, the field's name against the real key, and one
  // question that both documents are asked.
  struct Case {
    const char* name;
    const char* byFieldName;
    const char* byKey;
    // Has to be false for the constructor's defaults, or the first expectation below could not
    // hold. It also has to be true for the value sent under the real key.
    std::function<bool(const GameSettings&)> filled;
  };
  // Only the name under test is wrong in the first text; the keys around it are right. The records
  // that the lambdas dereference on the way are therefore present in both documents.
  const Case cases[] = {
      {"analytics sampling", R"({"analitycsSamplingSettings": {}})", R"({"analyticsSampling": {}})",
       [](const GameSettings& s) { return s.analitycsSamplingSettings != nullptr; }},
      {"cross-promotion", R"({"crossPromotionSettings": {}})", R"({"crossPromotionGlobalSettings": {}})",
       [](const GameSettings& s) { return s.crossPromotionSettings != nullptr; }},
      {"banner close product", R"({"marketSettings": {"noAdsCloseBannerClientID": "x"}})",
       R"({"marketSettings": {"noAdsIDForBannerClose": "x"}})",
       [](const GameSettings& s) { return s.marketSettings->noAdsCloseBannerClientID == "x"; }},
      {"custom events", R"({"appsFlyerAttributionSettings": {"customEventSettings": [{"eventName": "e"}]}})",
       R"({"appsFlyerAttributionSettings": {"customEventsSettings": [{"eventName": "e"}]}})",
       [](const GameSettings& s) { return s.appsFlyerAttributionSettings->customEventSettings.has_value(); }},
      {"ambient image time", R"({"crossPromotionGlobalSettings": {"ambientImageBackupDisplayTime": 5}})",
       R"({"crossPromotionGlobalSettings": {"imageBackupDisplayTime": 5}})",
       [](const GameSettings& s) { return s.crossPromotionSettings->ambientImageBackupDisplayTime == 5; }},
      {"ad unit", R"({"adSettings": {"waterfallDataSettings": {"ios": {"banner": [{"adUnit": "x"}]}}}})",
       R"({"adSettings": {"waterfallDataSettings": {"ios": {"banner": [{"ad_unit": "x"}]}}}})",
       [](const GameSettings& s) {
         // The banner entry exists in both documents, since just its innermost key differs, so
         // indexing the list is valid either way.
         return (*s.adSettings->waterfallDataSettings->ios->banner)[0]->adUnit == "x";
       }},
      {"experience (small x)", R"({"xpSystemSettings": {"xpSystemOn": false}})",
       R"({"XpSystemSettings": {"xpSystemOn": false}})",
       [](const GameSettings& s) { return !s.xpSystemSettings->xpSystemOn; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document returned by ReadSettings is a temporary that lives until the end of the full
    // expression, long enough for the predicate to use the reference.
    EXPECT_FALSE(c.filled(*ReadSettings(c.byFieldName)));
    EXPECT_TRUE(c.filled(*ReadSettings(c.byKey)));
  }
}

// Covers what a server may leave out or send in an odd form. An empty list reads as no list, so
// code that uses one has to test for it first; the GDPR countries are different and keep the
// constructor's list when they are sent empty or null.
TEST_F(SettingsRecords, PartialEmptyAndMissingData) {
  ExpectReads({
      {"music only", R"({"audioSettings": {"enableMusic": true}})",
       [](const GameSettings& s) {
         EXPECT_TRUE(s.audioSettings->enableMusic);
         EXPECT_FALSE(s.audioSettings->enableSFX);
       }},
      {"no audio record", R"({"gameID": "swervix"})",
       [](const GameSettings& s) {
         // The constructor makes the audio record, so it is present without its key, unlike the
         // market settings further down, which stay null.
         ASSERT_TRUE(s.audioSettings);
         EXPECT_FALSE(s.audioSettings->enableMusic);
         EXPECT_FALSE(s.audioSettings->enableSFX);
       }},
      {"race coins only", R"({"inGameSettings": {"pickupCoinValue": 2}})",
       [](const GameSettings& s) {
         const InGameSettings& race = *s.inGameSettings;
         // The one coin value sent is taken over, and the three numbers after it keep the
         // constructor's 10, 1 and 10.
         EXPECT_EQ(race.pickupCoinValue, 2);
         EXPECT_EQ(race.levelCompleteBonusCoins, 10);
         EXPECT_EQ(race.numberOfOneLastChancePerLevel, 1);
         EXPECT_EQ(race.repeatLastXLevels, 10);
       }},
      {"no notifications", R"({"pushNotificationInfos": []})",
       [](const GameSettings& s) { EXPECT_FALSE(s.pushNotificationInfos); }},
      {"no interstitial locations", R"({"adSettings": {"interstitialLocationSettings": []}})",
       [](const GameSettings& s) { EXPECT_FALSE(s.adSettings->interstitialLocationSettings); }},
      {"no regions", R"({"gdpr": {"euCountries": []}})", [](const GameSettings& s) { ExpectDefaultGDPR(*s.gdpr); }},
      {"regions null", R"({"gdpr": {"euCountries": null}})", [](const GameSettings& s) { ExpectDefaultGDPR(*s.gdpr); }},
      {"ad unit written otherwise", R"({"adSettings": {"waterfallDataSettings": {"android":
                                        {"interstitial": [{"adUnit": "x", "enable": true}]}}}})",
       [](const GameSettings& s) {
         // The unknown key inside the entry does not make the reader drop the entry: it is still
         // in the list, and its enable flag is read.
         const Waterfall& waterfall = *(*s.adSettings->waterfallDataSettings->android->interstitial)[0];
         EXPECT_EQ(waterfall.adUnit, "");
         EXPECT_TRUE(waterfall.enable);
       }},
      {"no market settings", R"({"noAdsClientID": "no_ads_0"})",
       [](const GameSettings& s) { EXPECT_FALSE(s.marketSettings); }},
      {"no level skipping", R"({"inGameSettings": {}})",
       [](const GameSettings& s) { EXPECT_FALSE(s.dynamicDifficultySettings); }},
      {"a record sent as text", R"({"gdpr": "off", "links": 5})",
       [](const GameSettings& s) {
         // A text in place of the table leaves the defaults visible. The check looks at values
         // only, so it holds whether the constructor's record was kept or a new one was made.
         ExpectDefaultGDPR(*s.gdpr);
         ASSERT_TRUE(s.links);  // a new record with its defaults
         EXPECT_EQ(s.links->appstoreAndroidURL, "");
       }},
  });
}

}  // namespace
