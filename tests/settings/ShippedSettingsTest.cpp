// The shipped default settings document: it decodes, every key it holds is one its record maps, and
// it holds the offline values the game plays on.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/Value.h"
#include "core/utils/JSON.h"
#include "engine/Resources.h"
#include "settings/SettingsTest.h"
#include "settings/SwervixSettingsRecords.h"

namespace {

using namespace SettingsTest;
using namespace ZQGameSettings::GameSettings;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using Strings = std::vector<std::string>;

constexpr const char* kShipped = "Configs/GameSettings";

class ShippedSettings : public SettingsFixture {
 protected:
  void SetUp() override {
    const std::optional<std::string> text = Engine::Resources::LoadText(kShipped);
    ASSERT_TRUE(text) << kShipped;
    bool success = false;
    const Value value = JSON::JsonDecode(*text, success);
    ASSERT_TRUE(success);
    ASSERT_TRUE(value.IsTable());
    file = *value.AsTable();
    settings = std::make_shared<GameSettings>();
    settings->ParseResponse(file, true);
  }

  Table file;
  std::shared_ptr<GameSettings> settings;
};

// The file's value against what its record writes back: a key the record does not map, or a value it
// did not take (a wrong kind), would otherwise be dropped without a word.
void ExpectTaken(const Value& shipped, const Value& written, const std::string& path) {
  if (const Table* table = shipped.AsTable()) {
    const Table* back = written.AsTable();
    ASSERT_TRUE(back) << path;
    for (const auto& [key, value] : *table) {
      const Value* found = back->Find(key);
      if (!found) {
        ADD_FAILURE() << path << "/" << key << " is not a key of its record";
        continue;
      }
      ExpectTaken(value, *found, path + "/" + key);
    }
  } else if (const List* list = shipped.AsList()) {
    const List* back = written.AsList();
    ASSERT_TRUE(back) << path;
    ASSERT_EQ(back->size(), list->size()) << path;
    for (std::size_t i = 0; i < list->size(); ++i) ExpectTaken((*list)[i], (*back)[i], path + "/" + std::to_string(i));
  } else if (shipped.IsNumber() && written.IsNumber()) {
    EXPECT_EQ(*shipped.AsNumber(), *written.AsNumber()) << path;
  } else {
    EXPECT_EQ(shipped, written) << path;
  }
}

TEST_F(ShippedSettings, EveryKeyItHoldsIsOneItsRecordMaps) {
  ASSERT_FALSE(file.empty());
  ExpectTaken(Value(file), Value(settings->GenerateHashTable(false)), "");
}

TEST_F(ShippedSettings, HoldsTheOfflineValues) {
  const GameSettings& s = *settings;
  EXPECT_EQ(s.objectID, "settings");
  EXPECT_EQ(s.objectType, "game");
  EXPECT_EQ(s.gameID, "swervix");
  EXPECT_EQ(s.abGroup, "default");

  ASSERT_TRUE(s.audioSettings);
  EXPECT_TRUE(s.audioSettings->enableMusic);
  EXPECT_TRUE(s.audioSettings->enableSFX);
  ASSERT_TRUE(s.forceConnectionSettings);
  EXPECT_FALSE(s.forceConnectionSettings->enabled);
  ASSERT_TRUE(s.gameCoreSettings);
  EXPECT_EQ(s.gameCoreSettings->timeoutOnSubsequentBoots, 1000);
  EXPECT_FALSE(s.gameCoreSettings->enableBankAnalytics);

  ASSERT_TRUE(s.pushNotificationInfos);
  ASSERT_EQ(s.pushNotificationInfos->size(), 3u);
  const std::int64_t delays[] = {86400000, 259200000, 604800000};
  for (std::size_t i = 0; i < 3; ++i) {
    const PushNotificationInfo& info = *(*s.pushNotificationInfos)[i];
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(info.timeInMilliSeconds, delays[i]);
    EXPECT_EQ(info.title, "PushMessage.Title" + n);
    EXPECT_EQ(info.message, "PushMessage.Body" + n);
    EXPECT_EQ(info.messageId, "push_" + n);
  }

  ASSERT_TRUE(s.adPlacementProviderWaterfall);
  EXPECT_EQ(s.adPlacementProviderWaterfall->interstitial, Strings{"IronSource"});
  EXPECT_EQ(s.adPlacementProviderWaterfall->reward, Strings{"IronSource"});
  EXPECT_EQ(s.adPlacementProviderWaterfall->banner, Strings{"IronSource"});
  EXPECT_FALSE(s.adPlacementProviderWaterfall->playable);
  EXPECT_FALSE(s.adPlacementProviderWaterfall->native);

  ASSERT_TRUE(s.xPromoSettings);
  EXPECT_FALSE(s.xPromoSettings->enableXPromo);
  EXPECT_FALSE(s.xPromoSettings->enableLowEndDeviceSupportTest);
  // The collector sink is on but names no address: only the executable's setting gives one.
  ASSERT_TRUE(s.firehoseSettings);
  EXPECT_TRUE(s.firehoseSettings->enabled);
  EXPECT_EQ(s.firehoseSettings->countToSend, 20);
  EXPECT_EQ(s.firehoseSettings->apiEndPoint, "");
  EXPECT_FALSE(s.firehoseSettings->debugMode);

  // Held with their record defaults: nothing reaches off the machine.
  ASSERT_TRUE(s.huqSettings);
  EXPECT_FALSE(s.huqSettings->initialiseHuqSDK);
  ASSERT_TRUE(s.surveyGameSettings);
  EXPECT_FALSE(s.surveyGameSettings->enabled);
  ASSERT_TRUE(s.appsFlyerAttributionSettings);
  EXPECT_FALSE(s.appsFlyerAttributionSettings->sendDataToAppsFlyer);
  EXPECT_FALSE(s.appsFlyerAttributionSettings->sendRevenueToAppsFlyer);
  // The game's own rating popup; a store or mail link opens only when the player presses.
  ASSERT_TRUE(s.ratingsSettings);
  EXPECT_TRUE(s.ratingsSettings->enabled);
  EXPECT_FALSE(s.ratingsSettings->native);
  EXPECT_EQ(s.ratingsSettings->showAfterXGames, 2);
  // With the record defaults (0) no video or picture could ever get ready.
  ASSERT_TRUE(s.crossPromotionSettings);
  EXPECT_EQ(s.crossPromotionSettings->maxAdDownloadTime, 10000);
  EXPECT_EQ(s.crossPromotionSettings->ambientImageBackupDisplayTime, 5000);
  EXPECT_EQ(s.crossPromotionSettings->videoCacheExpireTime, 259200000);
  ASSERT_TRUE(s.gdpr);
  EXPECT_FALSE(s.gdpr->enabled);
  EXPECT_EQ(s.gdpr->euCountries->size(), 29u);
  for (const bool held : {!!s.idfaSettings, !!s.webImageSettings, !!s.mutationHistorySettings, !!s.marketSettings,
                          !!s.adSettings, !!s.crossPromotionSettings}) {
    EXPECT_TRUE(held);
  }
  EXPECT_TRUE(s.adSettings->regularBannersEnabled);
  // The game-over locations under the fixed interstitial gate.
  ASSERT_TRUE(s.adSettings->interstitialLocationSettings);
  std::vector<std::string> locations;
  for (const auto& entry : *s.adSettings->interstitialLocationSettings) {
    EXPECT_TRUE(entry->canShow) << entry->location;
    EXPECT_EQ(entry->cooldown, 0) << entry->location;
    locations.push_back(entry->location);
  }
  EXPECT_EQ(locations, (std::vector<std::string>{"interstitial_gameover", "interstitial_gameover_auto_home",
                                                 "interstitial_gameover_auto_restart"}));
  EXPECT_FALSE(s.adSettings->enableMetricAdaptiveAdSystem);
  EXPECT_EQ(s.adSettings->interstitialGlobalCoolDown, 60000);
  EXPECT_EQ(s.adSettings->rewardAdInterstitialCooldown, 30000);
  EXPECT_EQ(s.adSettings->interstitialStartDelay, 0);
  EXPECT_EQ(s.adSettings->firstTimeInterstitialStartDelay, 0);
  EXPECT_EQ(s.mutationHistorySettings->defaultTimeOut, 10);
  EXPECT_EQ(s.marketSettings->noAdsClientID, "");
  EXPECT_EQ(s.marketSettings->noAdsCloseBannerClientID, "no_ads_0");
  ASSERT_TRUE(s.adSettings->rewardAdBlockerSettings);
  const auto& blocker = *s.adSettings->rewardAdBlockerSettings;
  EXPECT_TRUE(blocker.enabled);
  EXPECT_EQ(blocker.duration, 5000);
  EXPECT_EQ(blocker.retryInterval, 1000);
  EXPECT_EQ(blocker.overtimeToKill, 1000);
  EXPECT_TRUE((*s.adSettings->interstitialLocationSettings)[0]->enableAdBreakPopup);
  EXPECT_FALSE((*s.adSettings->interstitialLocationSettings)[1]->enableAdBreakPopup);
  ASSERT_TRUE(s.adSettings->adBreakPopupSettings);
  const auto& adBreak = *s.adSettings->adBreakPopupSettings;
  EXPECT_EQ(adBreak.rewardPercentageInt, 10.0f);
  EXPECT_EQ(adBreak.minRewardAmountInt, 10);
  EXPECT_EQ(adBreak.rewardPercentageRV, 20.0f);
  EXPECT_EQ(adBreak.minRewardAmountRV, 20);
  EXPECT_TRUE(adBreak.enableCollectButton);
  EXPECT_TRUE(adBreak.enableRVOption);
  EXPECT_FALSE(adBreak.noRewardOffered);
  EXPECT_EQ(adBreak.delayUntilNoThanksMs, 2000);
  EXPECT_EQ(adBreak.backgroundColorHexCode, "1A1A2E");
  EXPECT_EQ(adBreak.backgroundTransparency, 80);
  EXPECT_EQ(s.inGameSettings->levelCompleteBonusCoins, 10);
  // Coins can always pay for a last chance; the catalogue's level-3 car comes with progress.
  EXPECT_EQ(s.inGameSettings->oneLastChanceCoinCost, 20);
  // A fall before a quarter of the track has no last chance; the slow-down offer comes instead.
  EXPECT_EQ(s.inGameSettings->percentLevelCompleteForOneLastChance, 25.0f);
  EXPECT_TRUE(s.customiseScreenGameSettings->carsUnlockedByProgress);
  EXPECT_EQ(s.customiseScreenGameSettings->coinsGivenForRewardAd, 50);
  EXPECT_TRUE(s.customiseScreenGameSettings->showNewThemePopUp);
  EXPECT_TRUE(s.customiseScreenGameSettings->showNewThemeCloseButton);
  const auto& gameOver = *s.gameOverSettings;
  EXPECT_TRUE(gameOver.showSlowDownLevelPopUp);
  EXPECT_EQ(gameOver.slowDownShowAfterX, 1);
  EXPECT_EQ(gameOver.slowDownShowAfterXEveryY, 3);
  EXPECT_EQ(gameOver.slowDownSpeedMultiplier, 0.8f);
  EXPECT_EQ(gameOver.slowDownPowerUpTitle, "SlowDownPowerUp.TitleNeedHelp");
  EXPECT_EQ(gameOver.slowDownPowerUpBodyDesc, "SlowDownPowerUp.BodyLevelSlowDown");
  EXPECT_EQ(s.freePrizeSettings->coinsAwarded, 400);
  EXPECT_TRUE(s.xpSystemSettings->xpSystemOn);
  // The experience levels: level 2 after 200 points, then 300 and 500, each drawing a car or a theme
  // at even chances and offering the same two coin bags.
  const auto& xp = *s.xpSystemSettings;
  ASSERT_TRUE(xp.xpLevelSettings);
  std::vector<std::pair<int, int>> levels;
  for (const auto& level : *xp.xpLevelSettings) {
    levels.emplace_back(level->levelNumber, level->xpToComplete);
    ASSERT_TRUE(level->categoryChance);
    std::vector<std::pair<std::string, int>> chances;
    for (const auto& chance : *level->categoryChance) chances.emplace_back(chance->category, chance->percentage);
    EXPECT_EQ(chances, (std::vector<std::pair<std::string, int>>{{"car", 50}, {"theme", 50}}));
    ASSERT_TRUE(level->currencyUnlocks && level->currencyUnlocks->values);
    EXPECT_EQ(*level->currencyUnlocks->values, (std::vector<int32_t>{50, 100}));
  }
  EXPECT_EQ(levels, (std::vector<std::pair<int, int>>{{2, 200}, {3, 300}, {4, 500}}));
  EXPECT_EQ(xp.xpBarValueToGivePerFrame, 1.0f);
  EXPECT_EQ(xp.xpBarMaxWaitTime, 3.0f);
  EXPECT_TRUE(xp.giveRemainingXpAfterLevelUp);
  EXPECT_EQ(xp.delayLaterButtonForXLevels, 1);
  EXPECT_TRUE(xp.giveXpForever);

  // Not held.
  EXPECT_FALSE(s.links);
  EXPECT_FALSE(s.adSettingsIronSource);
  EXPECT_FALSE(s.dynamicDifficultySettings);
  EXPECT_EQ(s.noAdsClientID, "");
  EXPECT_FALSE(s.analitycsSamplingSettings);
  EXPECT_FALSE(s.nimbaSettings);
  EXPECT_FALSE(s.pushNotificationSettings);
  EXPECT_FALSE(s.tenjinAttributionSettings);

  // The game's records the file lists are held as the shipped file gives them, not merely by the
  // constructor: each is a key of the file.
  for (const char* key : {"spawnController", "carSettings", "customiseScreenGameSettings", "tutorialSettings",
                          "performanceSettings", "freePrizeSettings", "inGameSettings", "questSettings",
                          "gameOverSettings", "XpSystemSettings"}) {
    EXPECT_TRUE(file.Contains(key)) << key;
  }
  EXPECT_FALSE(file.Contains("dynamicDifficultySettings"));
}

}  // namespace
