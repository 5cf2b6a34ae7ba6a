// The event catalogue: for a sample construction of every class, its name and exactly the parameters
// it adds to the envelope, with their value types.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/AdSchemas.h"
#include "analytics/AdvertisingIDSchema.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/EconomySchemas.h"
#include "analytics/GameLoadedSchema.h"
#include "analytics/GameSchemas.h"
#include "analytics/GameSettingsReceivedSchema.h"
#include "analytics/PlayerCreatedSchema.h"
#include "analytics/PlayerInteractionSchema.h"
#include "analytics/PlayerPopupSchema.h"
#include "analytics/SessionSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Application.h"
#include "settings/AnalyticsSettingsRecords.h"

namespace {

using namespace ZQAnalytics::Analytics;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

// Builds a sample of each event through its own constructor and setters and compares the result
// with a row of expected name and parameters. The fixture fills the progress and use statistics
// with known values, since several events read these instead of taking arguments. Check then
// builds the event, subtracts the keys that a parameterless event carries under the same
// conditions, and compares the rest by key, value and kind. The state an event reads must
// therefore be in place before Check runs. Device details, the low-end device test and the
// enumerations have tests of their own, because they need other state or no event at all.
struct Case {
  // Label that goes into the failure messages, as several rows share one event name.
  const char* what;
  // A factory and not a finished event, so that the event is built inside Check, after the state
  // it reads has been set.
  std::function<std::unique_ptr<BaseSchema>()> make;
  // Expected both from EventName and under event_info_type in the table.
  const char* name;
  Table own;  // in the order set
};

// Gives the events known state to read and holds the comparison that the tests share.
class CatalogueTest : public AnalyticsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // These values come back in the expected rows, for instance as game_level_value 4 and
    // game_stage_value 2 in the interstitial opportunity, whose constructor takes neither.
    progress.level = 4;
    progress.stage = 2;
    // Read by the attribution start event, which reports it as game_boot_count 5.
    useStats.boots = 5;
    // The session end reports this as app_play_time and the next value as app_ad_time, both as
    // 64-bit integers.
    useStats.gameplay = 61000;
    useStats.adWatched = 30000;
    // This and the next two values appear in a session start when the low-end device test is on,
    // and must be missing when it is off.
    useStats.downloadSpeed = 1.5f;
    useStats.disk = 2048;
    useStats.ram = 512;
    // Reported as app_frame_rate by the completed level, but not by the level start.
    useStats.fps = 58.5f;
    // The generic event takes its stage id from here and its stage count from the attempts below.
    useStats.levelClientId = "level-9";
    useStats.attempts = 3;
  }

  // Installs a settings document with nothing but the cross-promotion part filled in. It stays for
  // the rest of the test, so cases that expect no settings have to run before it.
  void EnableLowEndDeviceTest() {
    auto document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    document->xPromoSettings->enableLowEndDeviceSupportTest = true;
    settings.document = document;
  }

  // Compares one event with its row. The checks are non-fatal, so one run reports each difference
  // with the row's label. Keys are compared as a whole list first, then value and kind one
  // parameter at a time.
  void Check(const Case& c) {
    // What the envelope and the stamps put in under the same conditions.
    std::set<std::string> envelope;
    // The survey event has no parameters of its own, so its keys are the envelope alone. They are
    // collected anew on each call because the settings and other state may have changed between
    // two cases.
    for (const auto& key : AnalyticsTest::Keys(SurveyShowedSchema().GetDataHastable())) envelope.insert(key);
    // Added by hand because the survey event need not carry it while an event with a join key may.
    // It is thus not counted as an own parameter of any event.
    envelope.insert("event_join_id");

    // Built after the envelope keys were taken, with no change of state in between, so both events
    // see the same conditions.
    std::unique_ptr<BaseSchema> schema = c.make();
    EXPECT_EQ(schema->EventName(), c.name) << c.what;
    const Table table = schema->GetDataHastable();
    EXPECT_EQ(AnalyticsTest::At(table, "event_info_type"), Value(c.name)) << c.what;
    std::vector<std::string> own;
    for (const auto& [key, value] : table) {
      // A parameter that shares its key with the envelope is dropped here. Such a key listed in a
      // row would make the comparison below fail.
      if (!envelope.contains(key)) own.push_back(key);
    }
    // Compares whole lists, so a missing, an extra and a misplaced parameter each show up.
    EXPECT_EQ(own, AnalyticsTest::Keys(c.own)) << c.what;
    for (const auto& [key, value] : c.own) {
      const Value* found = table.Find(key);
      // A missing key has already been reported by the list comparison, and there is no value to
      // look at.
      if (!found) continue;
      EXPECT_EQ(*found, value) << c.what << ": " << key;
      // The kind is checked apart from the value, so a right number stored in the wrong type is
      // reported whatever equality makes of mixed types. This is why the rows spell out int64_t
      // and the f suffix.
      EXPECT_EQ(found->kind(), value.kind()) << c.what << ": " << key << " is "
                                             << ZQCore::Json::KindName(found->kind());
    }
    // Counts what the event itself holds, before any envelope key is filtered out. A parameter
    // hidden behind an envelope key escapes the list above but not this count.
    EXPECT_EQ(schema->OwnParameters().size(), c.own.size()) << c.what;
  }
};

// Wraps a constructor call for events that need no setters. T is named by the caller and the
// argument types are deduced, which is why the rows write out std::string, std::optional and
// int64_t: the deduced type is what gets stored and passed on.
template <class T, class... Args>
std::function<std::unique_ptr<BaseSchema>()> Make(Args... args) {
  // Captures by copy, since the arguments are gone by the time Check calls the factory. The
  // captured copies are const and stay in place, so the factory can be called again.
  return [=] { return std::unique_ptr<BaseSchema>(std::make_unique<T>(args...)); };
}

// Text that is empty or absent adds no parameter. The no-fill row passes four texts, the third
// empty and the fourth missing, and expects two keys. Numbers and flags are kept even at 0 or
// false, as in app_ad_threshold_value 0.0 and app_ad_no_fill false.
TEST_F(CatalogueTest, EveryClassSetsItsNameAndExactlyItsParameters) {
  // Above the 32-bit maximum of 2147483647, so it cannot be narrowed to an int without loss.
  const int64_t big = 3000000000;
  // Some rows pin a derived value. The player score is rounded to three decimals: 0.2225 gives
  // 0.223, with the half going up, and 0.12345 gives 0.123. A soft currency has its code appended,
  // so "coin" gives soft_currency_coin and an empty code plain soft_currency, while hard currency
  // ignores the code "gem". A level start drops the times it was given and the frame rate, which a
  // completed level reports.
  const std::vector<Case> cases = {
      {"install", Make<PlayerInstallSchema>(), "player_install", {{"game_device_platform", "android"}}},
      {"session started", Make<SessionSchema>(SessionSchema::State::STARTED), "app_session",
       {{"app_action_context", "STARTED"}, {"app_action_value", 0}}},
      {"session ended", Make<SessionSchema>(SessionSchema::State::ENDED), "app_session",
       {{"app_action_context", "ENDED"}, {"app_play_time", int64_t{61000}}, {"app_ad_time", int64_t{30000}}}},
      {"interstitial with every setter",
       [] {
         // The context and location come from the constructor and lead the row. The setters below
         // then add their keys in the order of their first call.
         auto ad = std::make_unique<AdInterstitialSchema>("ironsource", "Home");
         // Fixes the place of app_ad_type as third in the row, even though its value is replaced
         // at the end.
         ad->SetInteractionShown();
         ad->SetAdUniqueID("unique-1");
         ad->SetSimulated(true);
         ad->SetImpressionsCount(4);
         ad->SetStackCount(2);
         ad->SetBidUSD(0.25f);
         ad->SetAdProvider("provider");
         ad->SetInteractionClicked();  // the last interaction wins, in the first one's place
         // Hands the event over as a base pointer, and Check destroys it through that pointer,
         // which relies on BaseSchema having a virtual destructor.
         return std::unique_ptr<BaseSchema>(std::move(ad));
       },
       "ad_interstitial",
       {{"app_ad_context", "ironsource"},
        {"app_ad_location", "Home"},
        {"app_ad_type", "clicked"},
        {"app_ad_unique_id", "unique-1"},
        {"app_ad_simulation", true},
        {"app_ad_impressions_count", 4},
        {"app_ad_stack_count", 2},
        {"app_ad_bid_usd", 0.25f},
        {"app_ad_provider", "provider"}}},
      {"reward without a location, empty unique id",
       [] {
         // Without a location there is no app_ad_location key at all, not an empty one.
         auto ad = std::make_unique<AdRewardSchema>("ironsource", std::nullopt);
         ad->SetInteractionRewarded();
         // An empty id is ignored in the same way, which leaves the context and the interaction.
         ad->SetAdUniqueID("");
         return std::unique_ptr<BaseSchema>(std::move(ad));
       },
       "ad_reward", {{"app_ad_context", "ironsource"}, {"app_ad_type", "rewarded"}}},
      {"banner", Make<AdBannerSchema>(std::string("max")), "ad_banner", {{"app_ad_context", "max"}}},
      {"native", Make<AdNativeSchema>(std::string("max")), "ad_native", {{"app_ad_context", "max"}}},
      {"no fill: causes only when set",
       Make<AdNoFillSchema>(std::optional<std::string>("INTERSTITIAL"), std::optional<std::string>("GLOBAL_COOLDOWN"),
                            std::optional<std::string>(""), std::optional<std::string>()),
       "no_fill", {{"app_ad_unit_format", "INTERSTITIAL"}, {"app_ad_rejection_cause_system", "GLOBAL_COOLDOWN"}}},
      {"opportunity 0.2225", Make<AdInterstitialOpportunitySchema>(std::optional<std::string>("Home"), 0.2225, 0.5),
       "ad_interstitial_opportunity",
       {{"app_ad_location", "Home"},
        {"app_ad_player_score", 0.223},
        {"app_ad_threshold_value", 0.5},
        {"game_level_value", 4},
        {"game_stage_value", 2}}},
      {"opportunity 0.12345", Make<AdInterstitialOpportunitySchema>(std::optional<std::string>(), 0.12345, 0.0),
       "ad_interstitial_opportunity",
       {{"app_ad_player_score", 0.123}, {"app_ad_threshold_value", 0.0}, {"game_level_value", 4},
        {"game_stage_value", 2}}},
      {"touches", Make<AdTouchesSchema>(std::optional<std::string>("ad"), std::optional<std::string>(),
                                        std::optional<std::string>("data"), 1, 2),
       "ad_touches",
       {{"app_ad_id", "ad"}, {"app_ad_data", "data"}, {"app_ad_stage_index", 1}, {"app_ad_partition_index", 2}}},
      {"cross-promotion impression",
       Make<XPromoAdSchema>(std::optional<std::string>("interstitial"), std::optional<std::string>("u"),
                            std::optional<std::string>("cr"), std::optional<std::string>("game"),
                            std::optional<std::string>("ca"), std::optional<std::string>(""),
                            std::optional<std::string>("tenjin"), 0.5f, 1.5f, 2.5f, 0.25f, 3.5f, 6, 7, false, true),
       "xpromo_impression",
       {{"app_ad_type", "interstitial"},
        {"app_ad_unique_id", "u"},
        {"app_creative_id", "cr"},
        {"app_creative_target_game_id", "game"},
        {"app_campaign_id", "ca"},
        {"app_campaign_tenjin_campaign_name", "tenjin"},
        {"app_campaign_impression_index", 6},
        {"app_ad_impressions_count", 7},
        {"app_campaign_probability", 0.5f},
        {"app_campaign_ltv", 1.5f},
        {"app_campaign_bid", 2.5f},
        {"app_campaign_min_bid", 0.25f},
        {"app_user_ltv", 3.5f},
        {"app_ad_no_fill", false},
        {"app_ad_simulation", true}}},
      {"stage loaded",
       Make<XPromoStageLoadedSchema>(std::optional<std::string>("video"), std::optional<std::string>("u"),
                                     std::optional<std::string>(), std::optional<std::string>(),
                                     std::optional<std::string>("ca"), std::optional<std::string>("cpi"),
                                     std::optional<std::string>("html"), std::optional<std::string>("https://x"),
                                     int64_t{1200}),
       "xpromo_stage_loaded",
       {{"app_ad_type", "video"},
        {"app_ad_unique_id", "u"},
        {"app_campaign_id", "ca"},
        {"app_campaign_type", "cpi"},
        {"app_creative_stage_type", "html"},
        {"app_creative_stage_url", "https://x"},
        {"app_ad_load_time", int64_t{1200}}}},
      {"unified impression, load time beyond 32 bits",
       [big] {
         // Starts from the defaults and fills in some fields. The ones left alone must not appear
         // in the row.
         AdImpressionUnifiedSchema::Impression impression;
         impression.adType = "banner";
         impression.mediatorName = "max";
         // Set but empty, so it is left out just like a field that was not set.
         impression.adUnitId = "";
         impression.publisherRevenue = 0.01;
         // Comes out as -1, still stored as a 64-bit integer: a load time that does not fit 32
         // bits is replaced and not cut down to some other number.
         impression.loadTime = big;
         impression.segmentName = "seg";
         impression.lifetimeRevenue = 2.0;
         return std::unique_ptr<BaseSchema>(std::make_unique<AdImpressionUnifiedSchema>(impression));
       },
       "ad_impression_unified",
       {{"app_ad_type", "banner"},
        {"app_ad_context", "max"},
        {"app_ad_publisher_revenue", 0.01},
        {"app_ad_load_time", int64_t{-1}},
        {"app_ad_segment_name", "seg"},
        {"app_ad_lifetime_revenue", 2.0}}},
      {"popup",
       [] {
         // The expectations in this factory run when Check calls it, so they are part of this
         // row's result.
         auto popup = std::make_unique<PlayerPopupSchema>("Settings");
         EXPECT_FALSE(popup->HasSetCloseType());
         popup->SetCloseType("");
         EXPECT_FALSE(popup->HasSetCloseType()) << "an empty close type is none";
         // Now the close type counts as set, and it becomes the app_action_context of the row.
         popup->SetCloseType("Close");
         EXPECT_TRUE(popup->HasSetCloseType());
         popup->SetValue(2);
         popup->SetAppActionID("id-1");
         // The key for joining is the popup type given to the constructor, not the action id set
         // just above.
         EXPECT_EQ(popup->GetUniqueKeyForJoin(), "Settings");
         return std::unique_ptr<BaseSchema>(std::move(popup));
       },
       "player_popup",
       {{"app_action_type", "Settings"},
        {"app_action_context", "Close"},
        {"app_action_value", 2},
        {"app_action_id", "id-1"}}},
      {"reward offered twice",
       [] {
         // Goes through the getter and setter twice, from 0 to 1 to 2. The row has a single
         // app_ad_value of 2, so a second set replaces the first and adds no further entry.
         auto offered = std::make_unique<RewardAdOfferedSchema>();
         EXPECT_EQ(offered->OfferedCount(), 0) << "0 while unset";
         offered->SetOfferedCount(offered->OfferedCount() + 1);
         offered->SetOfferedCount(offered->OfferedCount() + 1);
         return std::unique_ptr<BaseSchema>(std::move(offered));
       },
       "ad_reward_offered", {{"app_ad_value", 2}}},
      {"bank transaction without context",
       Make<BankTransactionSchema>(std::string("add"), 10, int64_t{110}, std::optional<std::string>(),
                                   std::string("pickup")),
       "bank_transaction",
       {{"game_currency_type", "add"},
        {"app_action_value", 10},
        {"game_currency_balance", int64_t{110}},
        {"app_action_context", "pickup"}}},
      {"soft coin",
       Make<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::SOFT, std::string("coin"), int64_t{5},
                                       int64_t{15}, std::string("award")),
       "currency_transaction",
       {{"game_currency_type", "soft_currency_coin"},
        {"game_currency_adjustment", int64_t{5}},
        {"game_currency_balance", int64_t{15}},
        {"game_currency_context", "award"}}},
      {"soft without code",
       Make<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::SOFT, std::string(), int64_t{-5},
                                       int64_t{0}, std::string("spend")),
       "currency_transaction",
       {{"game_currency_type", "soft_currency"},
        {"game_currency_adjustment", int64_t{-5}},
        {"game_currency_balance", int64_t{0}},
        {"game_currency_context", "spend"}}},
      {"hard gem",
       Make<CurrencyTransactionSchema>(CurrencyTransactionSchema::CurrencyType::HARD, std::string("gem"), int64_t{1},
                                       int64_t{2}, std::string("buy")),
       "currency_transaction",
       {{"game_currency_type", "hard_currency"},
        {"game_currency_adjustment", int64_t{1}},
        {"game_currency_balance", int64_t{2}},
        {"game_currency_context", "buy"}}},
      {"advertising id", Make<AdvertisingIDSchema>(std::string("0123456789ABCDEF0123456789ABCDEF")), "hashed_ad_id",
       {{"game_advertiser_id", "0123456789ABCDEF0123456789ABCDEF"}}},
      {"game item", Make<GameItemSchema>(std::string("car_red"), 1, std::string("product")), "game_item",
       {{"game_item_context", "product"}, {"game_item_type", "car_red"}, {"game_item_value", 1}}},
      {"settings received", Make<GameSettingsReceivedSchema>(1.5f, 3), "game_settings_received",
       {{"game_settings_duration", 1.5f}, {"game_boot_count", 3}}},
      {"game loaded", Make<GameLoadedSchema>(3, true), "game_loaded",
       {{"game_boot_count", 3}, {"game_settings_received", true}}},
      {"interaction by action",
       Make<PlayerInteractionSchema>(std::string("Audio Music"), PlayerInteractionSchema::InteractionAction::TOGGLED, 1),
       "player_interaction",
       {{"app_action_context", "Audio Music"}, {"app_action_type", "TOGGLED"}, {"app_action_value", 1}}},
      {"interaction by text", Make<PlayerInteractionSchema>(std::string("Haptics"), std::string("SWIPED"), 0),
       "player_interaction",
       {{"app_action_context", "Haptics"}, {"app_action_type", "SWIPED"}, {"app_action_value", 0}}},
      {"notifications accepted",
       Make<PlayerNotificationSchema>(PlayerNotificationSchema::PushNotificationAcceptance::ACCEPTED),
       "game_push_notifications", {{"app_action_context", "accepted"}}},
      {"notifications rejected",
       Make<PlayerNotificationSchema>(PlayerNotificationSchema::PushNotificationAcceptance::REJECTED),
       "game_push_notifications", {{"app_action_context", "rejected"}}},
      {"notification response", Make<PlayerNotificationResponseSchema>(std::string("msg-1")), "game_push_session",
       {{"app_action_context", "msg-1"}}},
      {"attribution start", Make<AppsFlyerStartCalledSchema>(), "game_appsflyer_start_called",
       {{"game_boot_count", 5}}},
      {"idfa", Make<IDFAAnsweredSchema>(false, std::string("soft")), "idfa_answered",
       {{"app_action_accepted", false}, {"app_action_context", "soft"}}},
      {"survey", Make<SurveyShowedSchema>(), "survey_shown", {}},
      {"ml", Make<MLOptimiseSchema>(std::string("n"), std::string("v"), std::string("q"), std::string("t")),
       "ml_optimise",
       {{"game_ml_name", "n"}, {"game_ml_value", "v"}, {"game_ml_question", "q"}, {"game_ml_treatment_group", "t"}}},
      {"level complete",
       Make<GameLevelProgressSchema>(4, 2, GameLevelProgressSchema::ProgressState::COMPLETE, 3,
                                     std::optional<std::string>("level-9"), int64_t{9000}, int64_t{1000}),
       "game_level_progress",
       {{"game_level_value", 4},
        {"game_stage_value", 2},
        {"game_stage_context", "complete"},
        {"game_stage_count", 3},
        {"game_stage_id", "level-9"},
        {"app_play_time", int64_t{9000}},
        {"app_ad_time", int64_t{1000}},
        {"app_frame_rate", 58.5f}}},
      {"level start",
       Make<GameLevelProgressSchema>(1, 0, GameLevelProgressSchema::ProgressState::START, 1,
                                     std::optional<std::string>(""), int64_t{9000}, int64_t{1000}),
       "game_level_progress",
       {{"game_level_value", 1}, {"game_stage_value", 0}, {"game_stage_context", "start"}, {"game_stage_count", 1}}},
      {"progression",
       [] {
         auto progression = std::make_unique<ProgressionSchema>("car");
         // The description is sent as app_action_context, and the constructor's text as
         // app_action_type.
         progression->SetDescription("unlocked");
         progression->SetValue(2);
         return std::unique_ptr<BaseSchema>(std::move(progression));
       },
       "progression", {{"app_action_type", "car"}, {"app_action_context", "unlocked"}, {"app_action_value", 2}}},
      {"attribution conversion without cumulative value",
       [] {
         auto conversion = std::make_unique<AppsFlyerConversionSchema>("purchase");
         conversion->SetDescription("d");
         conversion->SetValue(3);
         // Setting an absent value adds no key, so the row ends with the plain value 3.
         conversion->SetCummulativeValue(std::nullopt);
         return std::unique_ptr<BaseSchema>(std::move(conversion));
       },
       "appsflyer_conversion",
       {{"app_attribution_type", "purchase"}, {"app_attribution_context", "d"}, {"app_attribution_value", 3}}},
      {"tenjin conversion",
       [] {
         // Uses the same app_attribution keys as the conversion above. With neither description
         // nor value set, just the type and the cumulative value remain.
         auto conversion = std::make_unique<TenjinConversionSchema>("purchase");
         conversion->SetCummulativeValue(1.25f);
         return std::unique_ptr<BaseSchema>(std::move(conversion));
       },
       "tenjin_conversion", {{"app_attribution_type", "purchase"}, {"app_attribution_cummulative", 1.25f}}},
      {"game over stats",
       [] {
         // The absent third argument leaves no key, so the level value 4 is followed directly by
         // the stage value 2.
         auto stats = std::make_unique<GameOverStatsSchema>(std::optional<std::string>("level-9"), 4,
                                                            std::optional<std::string>(), 2);
         stats->SetOutcome(GameOverStatsSchema::CompletedStatus::RETRY);
         stats->SetEnvObjectDamage(7);
         // Reads the damage of 7 back and stores 8 as health, which covers the getter and shows
         // that the two are kept apart.
         stats->SetEnvObjectHealth(stats->EnvObjectDamage() + 1);
         stats->SetRewardUsed(true);
         // Given as a plain int here but expected as a 64-bit integer in the row.
         stats->SetDuration(5000);
         stats->SetDistance(12.5f);
         stats->SetPosition(1);
         return std::unique_ptr<BaseSchema>(std::move(stats));
       },
       "game_over_stats",
       {{"game_level_id", "level-9"},
        {"game_level_value", 4},
        {"game_stage_value", 2},
        {"game_stage_outcome", "retry"},
        {"game_stage_env_object_damage", 7},
        {"game_stage_env_object_health", 8},
        {"game_stage_reward_used", true},
        {"game_stage_duration", int64_t{5000}},
        {"game_stage_distance", 12.5f},
        {"game_stage_position", 1}}},
      {"generic event from the progress and the use statistics",
       [] {
         // Takes no arguments: level, stage, level id and attempts come from the state that SetUp
         // prepared.
         auto generic = std::make_unique<GenericEvent>();
         generic->SetEventName("custom");
         // An empty name is ignored, so the event keeps "custom" from the call before.
         generic->SetEventName("");
         return std::unique_ptr<BaseSchema>(std::move(generic));
       },
       "custom",
       {{"game_level_value", 4}, {"game_stage_value", 2}, {"game_stage_id", "level-9"}, {"game_stage_count", 3}}},
  };
  // The checks do not abort, so a failing row does not keep the later ones from running.
  for (const Case& c : cases) Check(c);
}

// The same constructor call gives two or five parameters depending on the settings, so the order
// of the steps matters: first without a document, then with the test switched on.
TEST_F(CatalogueTest, ASessionStartCarriesTheDeviceMeasurementsOnlyWithTheLowEndDeviceTest) {
  // A session start reports this count as app_action_value. With nothing saved it is 0, as in the
  // catalogue row.
  saveData().SetInt(ZQCore::SaveData::BucketCore::PUSH_NOTIFICATION_COUNT, 6);
  Check({"without settings", Make<SessionSchema>(SessionSchema::State::STARTED), "app_session",
         {{"app_action_context", "STARTED"}, {"app_action_value", 6}}});
  // Also changes the state in which Check collects the envelope, so a key that the settings add
  // there is not taken for a parameter of the session.
  EnableLowEndDeviceTest();
  Check({"with the test", Make<SessionSchema>(SessionSchema::State::STARTED), "app_session",
         {{"app_action_context", "STARTED"},
          {"app_action_value", 6},
          {"game_device_network_bandwidth", 1.5f},
          {"game_device_available_disk_space", 2048},
          {"game_device_available_ram", 512}}});
  // The settings and the saved count are still in place here, so it is the ENDED state alone that
  // leaves out the count and the measurements.
  Check({"an end reads none of them", Make<SessionSchema>(SessionSchema::State::ENDED), "app_session",
         {{"app_action_context", "ENDED"}, {"app_play_time", int64_t{61000}}, {"app_ad_time", int64_t{30000}}}});
}

TEST_F(CatalogueTest, APlayerCreatedDescribesTheDeviceAndItsScreen) {
  using Engine::Application;
  // The device is described before the event is built, as the event takes these values from the
  // application and not from its arguments.
  Application::SetDeviceModel("Pixel 7");
  Application::SetOperatingSystem("Android OS 14 / API-34");
  Application::SetProcessorType("ARM64");
  Application::SetSystemMemorySize(7680);
  Application::SetScreenSize(1080, 1920);
  Application::SetDpi(400);
  Check({"a phone", Make<PlayerCreatedSchema>(std::string("GB"), std::optional<std::vector<std::string>>(), true),
         "player_created",
         {{"game_device_platform", "android"},
          {"game_device_model", "Pixel 7"},
          {"game_device_os", "Android OS 14 / API-34"},
          {"game_device_screen_dpi", 400.0f},
          {"game_device_screen_height", 1920},
          {"game_device_screen_width", 1080},
          {"game_device_system_memory", 7680},
          {"game_device_processor_type", "ARM64"},
          {"game_reinstall", true},
          {"game_device_country", "GB"},
          {"game_device_screen_size", 5.5072679f},
          {"game_device_type", "MOBILE"}}});

  // A screen in pixels and dots per inch, with the diagonal and the device type expected for it.
  struct Screen {
    int width, height;
    float dpi, size;
    const char* type;
  };
  // The first diagonal is 1350 pixels, and 1350 / 200 = 6.75 is still a phone. The second is about
  // 3018.9 pixels, which at 300 dpi gives 10.06 and a tablet, so the limit lies between the two. A
  // dpi of 0 must give a size of 0 and not a division by zero, and counts as a phone.
  for (const Screen& screen : {Screen{810, 1080, 200, 6.75f, "MOBILE"}, Screen{1600, 2560, 300, 10.062913f, "TABLET"},
                               Screen{1080, 1920, 0, 0.0f, "MOBILE"}}) {
    // Replaces the phone's screen before the next event is built. The other device details stay as
    // they were.
    Application::SetScreenSize(screen.width, screen.height);
    Application::SetDpi(screen.dpi);
    const Table table = PlayerCreatedSchema("", std::nullopt, false).GetDataHastable();
    // The diagonal comes from a square root, so it is compared with a tolerance of a few units in
    // the last place.
    EXPECT_FLOAT_EQ(*AnalyticsTest::At(table, "game_device_screen_size").AsFloat(), screen.size) << screen.dpi;
    EXPECT_EQ(AnalyticsTest::At(table, "game_device_type"), Value(screen.type)) << screen.size;
    EXPECT_FALSE(table.Contains("game_device_country")) << "an empty country code is left out";
  }
}

// Pins the numbers behind a selection of enumerators, so that inserting or reordering one is
// noticed. The action names are then checked one by one.
TEST(CatalogueEnumerations, HaveTheirValues) {
  struct Entry {
    int value, expected;
  };
  // The higher entries also guard those before them: CLICK stays at 8 and NONE at 10 only while
  // the number of actions ahead of them is unchanged.
  const Entry entries[] = {
      {static_cast<int>(SessionSchema::State::STARTED), 0},
      {static_cast<int>(SessionSchema::State::ENDED), 1},
      {static_cast<int>(CurrencyTransactionSchema::CurrencyType::SOFT), 0},
      {static_cast<int>(CurrencyTransactionSchema::CurrencyType::HARD), 1},
      {static_cast<int>(PlayerInteractionSchema::InteractionAction::TOGGLED), 0},
      {static_cast<int>(PlayerInteractionSchema::InteractionAction::CLICK), 8},
      {static_cast<int>(PlayerInteractionSchema::InteractionAction::NONE), 10},
      {static_cast<int>(PlayerNotificationSchema::PushNotificationAcceptance::REJECTED), 1},
      {static_cast<int>(GameLevelProgressSchema::ProgressState::QUIT), 3},
      {static_cast<int>(GameOverStatsSchema::CompletedStatus::SKIPPED), 3},
  };
  for (const Entry& entry : entries) EXPECT_EQ(entry.value, entry.expected);
  // The position in this list is the enumerator's value, which matches the entries above: TOGGLED
  // at 0, CLICK at 8, NONE at 10.
  const char* names[] = {"TOGGLED", "COLLECT", "DOUBLE", "TRIPLE", "ACCEPT", "DECLINE",
                         "CORRECT", "WRONG",   "CLICK",  "EXIT",   "NONE"};
  // Covers the eleven values 0 to 10. The bound is written out, so a new action needs both a name
  // in the list and a higher bound here.
  for (int i = 0; i <= 10; ++i) {
    // Compares the text and not the pointers, as equal literals need not share an address.
    EXPECT_STREQ(PlayerInteractionSchema::ActionName(static_cast<PlayerInteractionSchema::InteractionAction>(i)),
                 names[i]);
  }
}

}  // namespace
