#pragma once
// The game's own settings records: the race, the game-over screen and its slow-down offer, level
// skipping for struggling players, the free prize, the customisation screen and themes, quests, the
// experience system with its level table, and records the game carries without reading them. The
// constructor document holds most of them with these defaults, so the race and the front end work
// before any fetch. Times in ms. No key is uploadable.
#include <cstdint>
#include <memory>
#include <string>

#include "core/json/Value.h"
#include "server/ServerObjectBase.h"

namespace SwervixServerObject {

using ZQServer::Requests::Array;
using ZQServer::Requests::ServerObjectBase;

// The race.
class InGameSettings : public ServerObjectBase {
 public:
  std::int32_t levelCompleteBonusCoins = 10;
  std::int32_t numberOfOneLastChancePerLevel = 1;  // falls forgiven per level; 0 none
  float percentLevelCompleteForOneLastChance = 0;  // percent of the track behind the car
  std::int32_t pickupCoinValue = 1;
  std::int32_t repeatLastXLevels = 10;  // once the level list is exhausted
  float oneLastChanceCoinRepeatMultiplier = 1.0f;
  std::int32_t oneLastChanceCoinCost = 0;

 protected:
  void AddMappings() override;
};

// The game-over screen.
class GameOverSettings : public ServerObjectBase {
 public:
  bool noOneLastChanceAutoHome = false;
  bool noOneLastChanceAutoRestartGame = false;
  bool showSlowDownLevelPopUp = false;
  float slowDownSpeedMultiplier = 1.0f;
  std::string slowDownPowerUpTitle;     // localisation key
  std::string slowDownPowerUpBodyDesc;  // localisation key
  std::int32_t slowDownShowAfterX = 0;
  std::int32_t slowDownShowAfterXEveryY = 0;

 protected:
  void AddMappings() override;
};

// Level skipping for struggling players; absent until the back end sends it.
class DynamicDifficultySettings : public ServerObjectBase {
 public:
  // The first rule, in list order, whose failCount is at least the player's fails on the level.
  class SkipSetting : public ServerObjectBase {
   public:
    std::int32_t failCount = 0;
    std::int32_t levelsToSkip = 0;

   protected:
    void AddMappings() override;
  };

  std::int32_t startLevelNumber = 0;   // inclusive
  std::int32_t finishLevelNumber = 0;  // exclusive; a skip never reaches it
  Array<std::shared_ptr<SkipSetting>> skipSettings;

 protected:
  void AddMappings() override;
};

class FreePrizeSettings : public ServerObjectBase {
 public:
  std::int64_t time = 100000;
  std::int64_t videoRemoveTime = 50000;
  std::int32_t coinsAwarded = 400;

 protected:
  void AddMappings() override;
};

// Themes and the customisation screen.
class CustomiseScreenGameSettings : public ServerObjectBase {
 public:
  bool isMultiThemeEnabled = false;
  std::int32_t coinsGivenForRewardAd = 0;
  bool showNewThemePopUp = false;
  bool showNewThemeCloseButton = false;
  bool autoEquipThemes = false;
  Array<std::string> autoEquipThemeList;  // theme client ids, equipped in turn
  std::int32_t autoThemeEveryXLevels = 0;
  bool carsUnlockedByProgress = false;
  bool showSpecialStageText = false;

 protected:
  void AddMappings() override;
};

class QuestSettings : public ServerObjectBase {
 public:
  bool shouldQuestsBeRandom = false;
  bool enabled = false;

 protected:
  void AddMappings() override;
};

class CategoryChance : public ServerObjectBase {
 public:
  std::string category;
  std::int32_t percentage = 0;

 protected:
  void AddMappings() override;
};

class CurrencyUnlocks : public ServerObjectBase {
 public:
  Array<std::int32_t> values;

 protected:
  void AddMappings() override;
};

// One experience level.
class XPLevelSettings : public ServerObjectBase {
 public:
  std::int32_t levelNumber = 0;
  std::int32_t xpToComplete = 0;
  std::string unlockClientIDOverride;
  Array<std::shared_ptr<CategoryChance>> categoryChance;
  std::shared_ptr<CurrencyUnlocks> currencyUnlocks;

 protected:
  void AddMappings() override;
};

class XPGiveAways : public ServerObjectBase {
 public:
  std::string rateUs;
  std::string giveAwayID;

 protected:
  void AddMappings() override;
};

// One customisation category (the class name is spelled so).
class CustomiseCatergies : public ServerObjectBase {
 public:
  std::string customiseCategories;
  std::string customiseCategoriesLocalisationName;

 protected:
  void AddMappings() override;
};

// The experience system.
class XPSystemSettings : public ServerObjectBase {
 public:
  Array<std::shared_ptr<CustomiseCatergies>> customiseSettings;
  Array<std::shared_ptr<XPLevelSettings>> xpLevelSettings;
  float xpBarMaxWaitTime = 0;
  float xpBarValueToGivePerFrame = 0;
  float xpDoubleButtonShowPercentage = 0;
  bool xpSystemOn = true;
  float xpModifier = 0;
  std::int32_t delayLaterButtonForXLevels = 0;
  std::int32_t forceFTUEAfterXLevels = 0;
  std::shared_ptr<XPGiveAways> xpGiveAways = std::make_shared<XPGiveAways>();
  bool twoStageUnlockReroll = false;
  bool watchVideoToEquip = false;
  Array<std::string> groupIDsToExcludeFromRewardSequence;
  Array<std::string> groupIDsToExcludeFromCustomisationScreen;
  std::int32_t videoForLevelUpXPRange = 0;
  bool giveXpForever = true;
  bool giveRemainingXpAfterLevelUp = false;
  bool secondRewardUnlockFreeWithNoAds = false;

 protected:
  void AddMappings() override;
};

class SpawnControllerSettings : public ServerObjectBase {
 public:
  float spawnMinAngle = 90.0f;
  float spawnMaxAngle = 180.0f;
  float spawnDistance = 15.0f;
  float spawnDelay = 3.0f;
  float initSpawnDelay = 3.0f;

 protected:
  void AddMappings() override;
};

class CarSettings : public ServerObjectBase {
 public:
  float collisionImpactDamageMultiplier = 90.0f;
  float collisionStayDamageMultiplier = 180.0f;
  float minCollisionStayDamage = 1.0f;
  float maxCollisionStayDamage = 3.0f;
  float oneLastChanceHealthDecreaseMultiplier = 1.0f;
  float playerDeathDelay = 3.0f;
  float minHealthBeforeFlash = 20.0f;

 protected:
  void AddMappings() override;
};

class TutorialSettings : public ServerObjectBase {
 public:
  std::int32_t firstNumGamesToShowFullTutorial = 2;
  std::int32_t screenTapsToDismissFullTutorial = 2;

 protected:
  void AddMappings() override;
};

class PerformanceSettings : public ServerObjectBase {
 public:
  std::int32_t requiredMemoryForAndroid = 0;
  std::int32_t requiredMemoryForIOS = 0;

 protected:
  void AddMappings() override;
};

// The document holds it without a key, so it always has these values.
class CurrencySettings : public ServerObjectBase {
 public:
  std::int32_t currencyRewardToGiveOnRatingHigh = 100;

 protected:
  void AddMappings() override;
};

// A plain holder, not a record: nothing sets its value and no key uses its nested record.
class SwervixGameSettings {
 public:
  class InterstitialLocation : public ServerObjectBase {
   public:
    std::string location;
    bool canShow = false;

   protected:
    void AddMappings() override;
  };

  ZQCore::Json::Value pushNotificationInfos;  // untyped; none
};

}  // namespace SwervixServerObject
