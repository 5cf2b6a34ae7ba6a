/*
 * Ties the keys of the game's settings tables to the fields of the records that hold them. Each
 * AddMappings registers pairs of key and member pointer, so the field's type settles whether a key
 * stands for a number, a flag, a text, a list or a nested record. The keys are spelled like their
 * fields but are separate strings: renaming a field leaves its key unchanged, and a misspelled key
 * still compiles. No value is checked or clamped here.
 */
#include "settings/SwervixSettingsRecords.h"

namespace SwervixServerObject {

void InGameSettings::AddMappings() {
  AddMapping("levelCompleteBonusCoins", &InGameSettings::levelCompleteBonusCoins);
  AddMapping("numberOfOneLastChancePerLevel", &InGameSettings::numberOfOneLastChancePerLevel);
  // A percentage, not a fraction: 50 stands for half the track behind the car, 0.5 for half a
  // percent. The default of 0 asks for no progress.
  AddMapping("percentLevelCompleteForOneLastChance", &InGameSettings::percentLevelCompleteForOneLastChance);
  AddMapping("pickupCoinValue", &InGameSettings::pickupCoinValue);
  AddMapping("repeatLastXLevels", &InGameSettings::repeatLastXLevels);
  AddMapping("oneLastChanceCoinRepeatMultiplier", &InGameSettings::oneLastChanceCoinRepeatMultiplier);
  AddMapping("oneLastChanceCoinCost", &InGameSettings::oneLastChanceCoinCost);
}

void GameOverSettings::AddMappings() {
  AddMapping("noOneLastChanceAutoHome", &GameOverSettings::noOneLastChanceAutoHome);
  AddMapping("noOneLastChanceAutoRestartGame", &GameOverSettings::noOneLastChanceAutoRestartGame);
  AddMapping("showSlowDownLevelPopUp", &GameOverSettings::showSlowDownLevelPopUp);
  AddMapping("slowDownSpeedMultiplier", &GameOverSettings::slowDownSpeedMultiplier);
  AddMapping("slowDownPowerUpTitle", &GameOverSettings::slowDownPowerUpTitle);
  AddMapping("slowDownPowerUpBodyDesc", &GameOverSettings::slowDownPowerUpBodyDesc);
  AddMapping("slowDownShowAfterX", &GameOverSettings::slowDownShowAfterX);
  AddMapping("slowDownShowAfterXEveryY", &GameOverSettings::slowDownShowAfterXEveryY);
}

// The order of the rules matters, since the first one whose failCount is at least the player's
// fails is used. With failCounts 3, 5 and 10 in that order, 4 fails picks the rule for 5; with 10
// listed first, 4 fails would pick that one.
void DynamicDifficultySettings::SkipSetting::AddMappings() {
  AddMapping("failCount", &SkipSetting::failCount);
  AddMapping("levelsToSkip", &SkipSetting::levelsToSkip);
}

void DynamicDifficultySettings::AddMappings() {
  // The two bounds form a half-open range: 5 and 8 cover levels 5, 6 and 7, and a skip from 6 goes
  // no further than 7. Equal bounds, like the default 0 and 0, cover no level.
  AddMapping("startLevelNumber", &DynamicDifficultySettings::startLevelNumber);
  AddMapping("finishLevelNumber", &DynamicDifficultySettings::finishLevelNumber);
  AddMapping("skipSettings", &DynamicDifficultySettings::skipSettings);
}

void FreePrizeSettings::AddMappings() {
  // Milliseconds in 64-bit fields: the default time of 100000 is 100 seconds, and the default
  // videoRemoveTime of 50000 is half of that.
  AddMapping("time", &FreePrizeSettings::time);
  AddMapping("videoRemoveTime", &FreePrizeSettings::videoRemoveTime);
  AddMapping("coinsAwarded", &FreePrizeSettings::coinsAwarded);
}

void CustomiseScreenGameSettings::AddMappings() {
  AddMapping("isMultiThemeEnabled", &CustomiseScreenGameSettings::isMultiThemeEnabled);
  AddMapping("coinsGivenForRewardAd", &CustomiseScreenGameSettings::coinsGivenForRewardAd);
  AddMapping("showNewThemePopUp", &CustomiseScreenGameSettings::showNewThemePopUp);
  AddMapping("showNewThemeCloseButton", &CustomiseScreenGameSettings::showNewThemeCloseButton);
  AddMapping("autoEquipThemes", &CustomiseScreenGameSettings::autoEquipThemes);
  AddMapping("autoEquipThemeList", &CustomiseScreenGameSettings::autoEquipThemeList);
  AddMapping("autoThemeEveryXLevels", &CustomiseScreenGameSettings::autoThemeEveryXLevels);
  AddMapping("carsUnlockedByProgress", &CustomiseScreenGameSettings::carsUnlockedByProgress);
  AddMapping("showSpecialStageText", &CustomiseScreenGameSettings::showSpecialStageText);
}

void QuestSettings::AddMappings() {
  AddMapping("shouldQuestsBeRandom", &QuestSettings::shouldQuestsBeRandom);
  AddMapping("enabled", &QuestSettings::enabled);
}

void CategoryChance::AddMappings() {
  AddMapping("category", &CategoryChance::category);
  // Each entry has its own whole-number percentage; nothing here makes the entries of one
  // categoryChance list add up to 100.
  AddMapping("percentage", &CategoryChance::percentage);
}

// The list is wrapped in a record of its own, so the data has to be a table with a "values" key
// and not a bare list.
void CurrencyUnlocks::AddMappings() { AddMapping("values", &CurrencyUnlocks::values); }

void XPLevelSettings::AddMappings() {
  AddMapping("levelNumber", &XPLevelSettings::levelNumber);
  AddMapping("xpToComplete", &XPLevelSettings::xpToComplete);
  AddMapping("unlockClientIDOverride", &XPLevelSettings::unlockClientIDOverride);
  AddMapping("categoryChance", &XPLevelSettings::categoryChance);
  // Unlike the list above, this is a single pointer that starts out null, so code using it has to
  // test it first.
  AddMapping("currencyUnlocks", &XPLevelSettings::currencyUnlocks);
}

void XPGiveAways::AddMappings() {
  AddMapping("rateUs", &XPGiveAways::rateUs);
  AddMapping("giveAwayID", &XPGiveAways::giveAwayID);
}

void CustomiseCatergies::AddMappings() {
  AddMapping("customiseCategories", &CustomiseCatergies::customiseCategories);
  AddMapping("customiseCategoriesLocalisationName", &CustomiseCatergies::customiseCategoriesLocalisationName);
}

void XPSystemSettings::AddMappings() {
  AddMapping("customiseSettings", &XPSystemSettings::customiseSettings);
  // Each element carries its own levelNumber; the mapping neither sorts the list nor ties a
  // position in it to a number.
  AddMapping("xpLevelSettings", &XPSystemSettings::xpLevelSettings);
  AddMapping("xpBarMaxWaitTime", &XPSystemSettings::xpBarMaxWaitTime);
  AddMapping("xpBarValueToGivePerFrame", &XPSystemSettings::xpBarValueToGivePerFrame);
  AddMapping("xpDoubleButtonShowPercentage", &XPSystemSettings::xpDoubleButtonShowPercentage);
  AddMapping("xpSystemOn", &XPSystemSettings::xpSystemOn);
  AddMapping("xpModifier", &XPSystemSettings::xpModifier);
  AddMapping("delayLaterButtonForXLevels", &XPSystemSettings::delayLaterButtonForXLevels);
  AddMapping("forceFTUEAfterXLevels", &XPSystemSettings::forceFTUEAfterXLevels);
  // The record creates an empty XPGiveAways for this field when it is built, so the pointer is not
  // null before decoding, unlike currencyUnlocks in XPLevelSettings.
  AddMapping("xpGiveAways", &XPSystemSettings::xpGiveAways);
  AddMapping("twoStageUnlockReroll", &XPSystemSettings::twoStageUnlockReroll);
  AddMapping("watchVideoToEquip", &XPSystemSettings::watchVideoToEquip);
  AddMapping("groupIDsToExcludeFromRewardSequence", &XPSystemSettings::groupIDsToExcludeFromRewardSequence);
  AddMapping("groupIDsToExcludeFromCustomisationScreen", &XPSystemSettings::groupIDsToExcludeFromCustomisationScreen);
  AddMapping("videoForLevelUpXPRange", &XPSystemSettings::videoForLevelUpXPRange);
  AddMapping("giveXpForever", &XPSystemSettings::giveXpForever);
  AddMapping("giveRemainingXpAfterLevelUp", &XPSystemSettings::giveRemainingXpAfterLevelUp);
  AddMapping("secondRewardUnlockFreeWithNoAds", &XPSystemSettings::secondRewardUnlockFreeWithNoAds);
}

void SpawnControllerSettings::AddMappings() {
  AddMapping("spawnMinAngle", &SpawnControllerSettings::spawnMinAngle);
  AddMapping("spawnMaxAngle", &SpawnControllerSettings::spawnMaxAngle);
  AddMapping("spawnDistance", &SpawnControllerSettings::spawnDistance);
  AddMapping("spawnDelay", &SpawnControllerSettings::spawnDelay);
  AddMapping("initSpawnDelay", &SpawnControllerSettings::initSpawnDelay);
}

void CarSettings::AddMappings() {
  AddMapping("collisionImpactDamageMultiplier", &CarSettings::collisionImpactDamageMultiplier);
  AddMapping("collisionStayDamageMultiplier", &CarSettings::collisionStayDamageMultiplier);
  // The two limits are mapped independently, so a document that changes one has to keep the
  // minimum at or below the maximum itself. The defaults are 1 and 3.
  AddMapping("minCollisionStayDamage", &CarSettings::minCollisionStayDamage);
  AddMapping("maxCollisionStayDamage", &CarSettings::maxCollisionStayDamage);
  AddMapping("oneLastChanceHealthDecreaseMultiplier", &CarSettings::oneLastChanceHealthDecreaseMultiplier);
  AddMapping("playerDeathDelay", &CarSettings::playerDeathDelay);
  AddMapping("minHealthBeforeFlash", &CarSettings::minHealthBeforeFlash);
}

void TutorialSettings::AddMappings() {
  AddMapping("firstNumGamesToShowFullTutorial", &TutorialSettings::firstNumGamesToShowFullTutorial);
  AddMapping("screenTapsToDismissFullTutorial", &TutorialSettings::screenTapsToDismissFullTutorial);
}

void PerformanceSettings::AddMappings() {
  AddMapping("requiredMemoryForAndroid", &PerformanceSettings::requiredMemoryForAndroid);
  AddMapping("requiredMemoryForIOS", &PerformanceSettings::requiredMemoryForIOS);
}

void CurrencySettings::AddMappings() {
  AddMapping("currencyRewardToGiveOnRatingHigh", &CurrencySettings::currencyRewardToGiveOnRatingHigh);
}

// Only this nested type is a record; the enclosing SwervixGameSettings has no mappings of its own.
void SwervixGameSettings::InterstitialLocation::AddMappings() {
  AddMapping("location", &InterstitialLocation::location);
  AddMapping("canShow", &InterstitialLocation::canShow);
}

}  // namespace SwervixServerObject
