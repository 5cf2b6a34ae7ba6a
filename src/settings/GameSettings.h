#pragma once
// The remote settings document: every tunable of the SDK and of the game hangs off it. A back-end
// document of object type "game" with the id "settings". A fetched copy is always a new document
// built by the constructor and then read, so a key the back end leaves out takes the constructor's
// value, never the previous document's. Records the constructor leaves out stay absent until sent,
// and readers then fall back to their own defaults. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/ServerObjectDocument.h"
#include "settings/AdSettingsRecords.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/SwervixSettingsRecords.h"

namespace ZQGameSettings::GameSettings {

class GameSettings : public ZQServer::Requests::ServerObjectDocument {
 public:
  // The attribution SDK.
  class AppsFlyerAttributionSettings : public ServerObjectBase {
   public:
    std::int32_t systemDisableAfterHours = 0;  // after the first install
    std::int32_t attributionWindow = 0;
    std::string conversionMethod;
    Array<float> conversionTable;
    Array<std::string> conversionTableWithStrings;
    float averageRVAdRevenue = 0;
    float averageIntAdRevenue = 0;
    bool sendDataToAppsFlyer = false;
    Array<std::shared_ptr<CustomEventSettings>> customEventSettings;  // key "customEventsSettings"
    bool sendRevenueToAppsFlyer = false;
    // Seconds without a touch after which counted play time restarts; 0 or less never.
    std::int32_t idleThresholdSeconds = 0;

   protected:
    void AddMappings() override;
  };

  // A second attribution provider.
  class TenjinAttributionSettings : public ServerObjectBase {
   public:
    std::int32_t attributionWindow = 0;
    std::string conversionMethod;
    Array<float> conversionTable;
    float averageRVAdRevenue = 0;
    float averageIntAdRevenue = 0;

   protected:
    void AddMappings() override;
  };

  // Only a document with this game id may replace the cached one.
  static constexpr std::string_view GAME_ID = "swervix";

  std::shared_ptr<AdPlacementProviderWaterfall> adPlacementProviderWaterfall;
  std::shared_ptr<AdSettings> adSettings;
  std::shared_ptr<AudioSettings> audioSettings;
  std::string abGroup;  // the back end's A/B group of the document; nothing reads it
  std::shared_ptr<AnalyticsSamplingSettings> analitycsSamplingSettings;  // key "analyticsSampling"
  std::shared_ptr<CrossPromotionSettings> crossPromotionSettings;        // key "crossPromotionGlobalSettings"
  std::shared_ptr<FirehoseSettings> firehoseSettings;
  std::shared_ptr<ForceConnectionSettings> forceConnectionSettings;
  std::shared_ptr<GameCoreSettings> gameCoreSettings;
  std::shared_ptr<GDPR> gdpr;
  std::string gameID;
  std::shared_ptr<ZQIDFASettings> idfaSettings;
  std::shared_ptr<NimbaSettings> nimbaSettings;
  std::shared_ptr<Links> links;
  std::shared_ptr<MarketSettings> marketSettings;
  std::shared_ptr<MutationHistorySettings> mutationHistorySettings;
  Array<std::shared_ptr<PushNotificationInfo>> pushNotificationInfos;
  std::shared_ptr<PushNotificationSettings> pushNotificationSettings;
  std::shared_ptr<RatingsSettings> ratingsSettings;
  std::shared_ptr<WebImageSettings> webImageSettings;
  std::shared_ptr<TenjinAttributionSettings> tenjinAttributionSettings;
  std::shared_ptr<AppsFlyerAttributionSettings> appsFlyerAttributionSettings;
  std::shared_ptr<XPromoSettings> xPromoSettings;
  std::shared_ptr<AdSettingsIronSource> adSettingsIronSource;
  std::shared_ptr<HuqSettings> huqSettings;
  std::shared_ptr<SurveyGameSettings> surveyGameSettings;

  // The game's records.
  std::string noAdsClientID;  // none: readers use the product client id "no_ads_0"
  std::shared_ptr<SwervixServerObject::SpawnControllerSettings> spawnController;
  std::shared_ptr<SwervixServerObject::CarSettings> carSettings;
  std::shared_ptr<SwervixServerObject::CustomiseScreenGameSettings> customiseScreenGameSettings;
  std::shared_ptr<SwervixServerObject::TutorialSettings> tutorialSettings;
  std::shared_ptr<SwervixServerObject::CurrencySettings> currencySettings;  // no key: always the default
  std::shared_ptr<SwervixServerObject::PerformanceSettings> performanceSettings;
  std::shared_ptr<SwervixServerObject::FreePrizeSettings> freePrizeSettings;
  std::shared_ptr<SwervixServerObject::InGameSettings> inGameSettings;
  std::shared_ptr<SwervixServerObject::QuestSettings> questSettings;
  std::shared_ptr<SwervixServerObject::DynamicDifficultySettings> dynamicDifficultySettings;
  std::shared_ptr<SwervixServerObject::GameOverSettings> gameOverSettings;
  std::shared_ptr<SwervixServerObject::XPSystemSettings> xpSystemSettings;  // key "XpSystemSettings"

  // The game's records but level skipping, abGroup "default", both audio switches off, and the
  // consent and rating records with their defaults.
  GameSettings();

  // Never when gameID is not exactly GAME_ID (the cache then keeps its copy); otherwise the
  // document rule on updated_on.
  bool IsNewer(const ServerObjectBase* cached) const override;

  std::shared_ptr<AdSettings> GetAdSettings() const { return adSettings; }
  // Ms between two interstitials; 0 without advertising settings.
  std::int64_t GetInterstitialGlobalCoolDown() const;

 protected:
  // The identity keys, the SDK's keys, then the game's.
  void AddMappings() override;
  void ProjectAddMappings();
};

class GameSettingsExtensions {
 public:
  GameSettingsExtensions() = delete;

  static std::shared_ptr<ForceConnectionSettings> GetForceConnectionSettings(const GameSettings& settings) {
    return settings.forceConnectionSettings;
  }
  static std::shared_ptr<AdPlacementProviderWaterfall> GetAdPlacementProviderWaterfallSettings(
      const GameSettings& settings) {
    return settings.adPlacementProviderWaterfall;
  }
};

class RatingExtension {
 public:
  RatingExtension() = delete;

  static bool GetRatingEnabled(const RatingsSettings& settings) { return settings.enabled; }
};

}  // namespace ZQGameSettings::GameSettings
