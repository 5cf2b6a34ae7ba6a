/*
 * Expands one macro list into a final class per row, nested in AnalyticParameterTypes; the source
 * file expands the same list again into the table of entries. Code that knows the class at compile
 * time uses its KEY and KIND constants, while code holding only a BaseParameterType asks the
 * virtual Name and Type, which give the same answers. The public Get<K>() turns a class into its
 * shared instance by handing the private Get a type index and a factory. Adding a row is therefore
 * enough to create the class, its table entry and its access through Get.
 */
#pragma once
// The catalogue of analytics parameter kinds. Each kind names one JSON key and one exact value type,
// so a key always reaches the collector with the same type. The list below is the only place a kind
// is written; it gives the kind classes and the table that `Catalogue()` hands out.
#include <memory>
#include <span>
#include <string>
#include <typeindex>

#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

// The view of a kind for code that does not know its class. It offers no way to change a kind
// after construction. Name returns a reference into the object, so that reference lives only as
// long as the instance; for one obtained from Get, that is until the instance map is cleared.
class BaseParameterType {
 public:
  // Instances are owned and destroyed through std::unique_ptr<BaseParameterType>. The kind classes
  // hold a std::string, and deleting them through this base without a virtual destructor would be
  // undefined behaviour.
  virtual ~BaseParameterType() = default;
  // The JSON key.
  virtual const std::string& Name() const = 0;
  // The one value type: Bool, Int (32-bit), Long (64-bit), Float (32-bit), Double (64-bit) or Text.
  virtual ZQCore::Json::Kind Type() const = 0;
};

// X(class name, JSON key, value kind)
#define SWERVIX_ANALYTIC_PARAMETER_TYPES(X) \
  X(AppActionContext, "app_action_context", Text) \
  X(AppActionID, "app_action_id", Text) \
  X(AppActionType, "app_action_type", Text) \
  X(AppAdABGroup, "app_ad_ab_group", Text) \
  X(AppAdAllCompetitorsAuctionResultJson, "app_ad_competitors_auction_result_json", Text) \
  X(AppAdCompetitorBestMediatorName, "app_ad_competitor_best_mediator_name", Text) \
  X(AppAdContext, "app_ad_context", Text) \
  X(AppAdCountry, "app_ad_country", Text) \
  X(AppAdCurrency, "app_ad_currency", Text) \
  X(AppAdData, "app_ad_data", Text) \
  X(AppAdGroupID, "app_ad_group_id", Text) \
  X(AppAdGroupName, "app_ad_group_name", Text) \
  X(AppAdGroupType, "app_ad_group_type", Text) \
  X(AppAdID, "app_ad_id", Text) \
  X(AppAdImpressionID, "app_ad_impression_id", Text) \
  X(AppAdLocation, "app_ad_location", Text) \
  X(AppAdNetworkName, "app_ad_network_name", Text) \
  X(AppAdNetworkPlacementID, "app_ad_network_placement_id", Text) \
  X(AppAdPrecision, "app_ad_precision", Text) \
  X(AppAdProvider, "app_ad_provider", Text) \
  X(AppAdRejectionCauseMediator, "app_ad_rejection_cause_mediator", Text) \
  X(AppAdRejectionCauseSystem, "app_ad_rejection_cause_system", Text) \
  X(AppAdRejectionCauseXPromo, "app_ad_rejection_cause_xpromo", Text) \
  X(AppAdSegmentName, "app_ad_segment_name", Text) \
  X(AppAdType, "app_ad_type", Text) \
  X(AppAdUniqueId, "app_ad_unique_id", Text) \
  X(AppAdUnitFormat, "app_ad_unit_format", Text) \
  X(AppAdUnitID, "app_ad_unit_id", Text) \
  X(AppAdUnitName, "app_ad_unit_name", Text) \
  X(AppAdVersion, "app_ad_version", Text) \
  X(AppAttributionContext, "app_attribution_context", Text) \
  X(AppAttributionType, "app_attribution_type", Text) \
  X(AppCampaignID, "app_campaign_id", Text) \
  X(AppCampaignTenjinCampaignName, "app_campaign_tenjin_campaign_name", Text) \
  X(AppCampaignType, "app_campaign_type", Text) \
  X(AppCreativeID, "app_creative_id", Text) \
  X(AppCreativeStageType, "app_creative_stage_type", Text) \
  X(AppCreativeStageUrl, "app_creative_stage_url", Text) \
  X(AppCreativeTargetGameID, "app_creative_target_game_id", Text) \
  X(AppInstallID, "app_install_id", Text) \
  X(AppSessionID, "app_session_id", Text) \
  X(EventInfoType, "event_info_type", Text) \
  X(EventJointID, "event_join_id", Text) \
  X(GameAdvertiserID, "game_advertiser_id", Text) \
  X(GameAppsFlyerID, "game_appsflyer_id", Text) \
  X(GameBundleName, "bundle_id", Text) \
  X(GameCurrencyContext, "game_currency_context", Text) \
  X(GameCurrencyType, "game_currency_type", Text) \
  X(GameDeviceCountry, "game_device_country", Text) \
  X(GameDeviceModel, "game_device_model", Text) \
  X(GameDeviceOS, "game_device_os", Text) \
  X(GameDevicePlatform, "game_device_platform", Text) \
  X(GameDeviceProcessorType, "game_device_processor_type", Text) \
  X(GameDeviceType, "game_device_type", Text) \
  X(GameDeviceVersion, "game_device_version", Text) \
  X(GameInfoID, "game_info_id", Text) \
  X(GameItemContext, "game_item_context", Text) \
  X(GameItemType, "game_item_type", Text) \
  X(GameLevelContext, "game_level_context", Text) \
  X(GameLevelID, "game_level_id", Text) \
  X(GameLevelType, "game_level_type", Text) \
  X(GameMLName, "game_ml_name", Text) \
  X(GameMLQuestion, "game_ml_question", Text) \
  X(GameMLTreatmentGroup, "game_ml_treatment_group", Text) \
  X(GameMLValue, "game_ml_value", Text) \
  X(GamePlayerID, "game_player_id", Text) \
  X(GameSecretHash, "hash", Text) \
  X(GameSegmentId, "game_segment_id", Text) \
  X(GameSessionID, "game_session_id", Text) \
  X(GameStageContext, "game_stage_context", Text) \
  X(GameStageEnvObjectID, "game_stage_env_object_id", Text) \
  X(GameStageEnvObjectType, "game_stage_env_object_type", Text) \
  X(GameStageID, "game_stage_id", Text) \
  X(GameStageItem, "game_stage_item", Text) \
  X(GameStageOutcome, "game_stage_outcome", Text) \
  X(GameStagePlayerObjectID, "game_stage_player_object_id", Text) \
  X(GameStagePlayerObjectType, "game_stage_player_object_type", Text) \
  X(GameStageRewardID, "game_stage_reward_id", Text) \
  X(GameStageRewardType, "game_stage_reward_type", Text) \
  X(GameStageType, "game_stage_type", Text) \
  X(GameVendorID, "game_vendor_id", Text) \
  X(QuorvoSdkVersion, "quorvo_sdk_version", Text) \
  X(AppActionValue, "app_action_value", Int) \
  X(AppAdGroupPriority, "app_ad_group_priority", Int) \
  X(AppAdImpressionsCount, "app_ad_impressions_count", Int) \
  X(AppAdPartitionIndex, "app_ad_partition_index", Int) \
  X(AppAdStackCount, "app_ad_stack_count", Int) \
  X(AppAdStageIndex, "app_ad_stage_index", Int) \
  X(AppAdValue, "app_ad_value", Int) \
  X(AppAttributionValue, "app_attribution_value", Int) \
  X(AppCampaignImpressionIndex, "app_campaign_impression_index", Int) \
  X(EventInfoTimezoneOffset, "event_info_timezone_offset", Int) \
  X(GameBootCount, "game_boot_count", Int) \
  X(GameDeviceAvailableDiskSpace, "game_device_available_disk_space", Int) \
  X(GameDeviceAvailableRAM, "game_device_available_ram", Int) \
  X(GameDeviceScreenHeight, "game_device_screen_height", Int) \
  X(GameDeviceScreenWidth, "game_device_screen_width", Int) \
  X(GameDeviceSystemMemory, "game_device_system_memory", Int) \
  X(GameItemValue, "game_item_value", Int) \
  X(GameLevelValue, "game_level_value", Int) \
  X(GameStageBalance, "game_stage_balance", Int) \
  X(GameStageCount, "game_stage_count", Int) \
  X(GameStageEnvObjectCount, "game_stage_env_object_count", Int) \
  X(GameStageEnvObjectDamage, "game_stage_env_object_damage", Int) \
  X(GameStageEnvObjectHealth, "game_stage_env_object_health", Int) \
  X(GameStagePlayerObjectCount, "game_stage_player_object_count", Int) \
  X(GameStagePlayerObjectDamage, "game_stage_player_object_damage", Int) \
  X(GameStagePlayerObjectHealth, "game_stage_player_object_health", Int) \
  X(GameStagePosition, "game_stage_position", Int) \
  X(GameStageScore, "game_stage_score", Int) \
  X(GameStageValue, "game_stage_value", Int) \
  X(AppAdLoadTime, "app_ad_load_time", Long) \
  X(AppAdTime, "app_ad_time", Long) \
  X(AppPlayTime, "app_play_time", Long) \
  X(AppTransactionID, "app_transaction_id", Long) \
  X(EventInfoCreated, "event_info_created", Long) \
  X(EventInfoCreatedNTP, "event_info_created_ntp", Long) \
  X(EventInfoSubmitted, "event_info_submitted", Long) \
  X(GameCurrencyAdjustment, "game_currency_adjustment", Long) \
  X(GameCurrencyBalance, "game_currency_balance", Long) \
  X(GameStageDuration, "game_stage_duration", Long) \
  X(AppAdBid, "app_ad_bid_usd", Float) \
  X(AppAttributionCummulative, "app_attribution_cummulative", Float) \
  X(AppCampaignBid, "app_campaign_bid", Float) \
  X(AppCampaignLtv, "app_campaign_ltv", Float) \
  X(AppCampaignMinBid, "app_campaign_min_bid", Float) \
  X(AppCampaignProbability, "app_campaign_probability", Float) \
  X(AppFrameRate, "app_frame_rate", Float) \
  X(AppUserLtv, "app_user_ltv", Float) \
  X(GameDeviceNetworkBandwidth, "game_device_network_bandwidth", Float) \
  X(GameDeviceScreenDPI, "game_device_screen_dpi", Float) \
  X(GameDeviceScreenSize, "game_device_screen_size", Float) \
  X(GameLoadDuration, "game_load_duration", Float) \
  X(GameSettingsDuration, "game_settings_duration", Float) \
  X(GameStageDistance, "game_stage_distance", Float) \
  X(GameStageProgression, "game_stage_progression", Float) \
  X(AppAdCompetitorBestBid, "app_ad_competitor_best_bid", Double) \
  X(AppAdLifetimeRevenue, "app_ad_lifetime_revenue", Double) \
  X(AppAdPlayerScore, "app_ad_player_score", Double) \
  X(AppAdPublisherRevenue, "app_ad_publisher_revenue", Double) \
  X(AppAdThresholdValue, "app_ad_threshold_value", Double) \
  X(AppActionAccepted, "app_action_accepted", Bool) \
  X(AppAdNoFill, "app_ad_no_fill", Bool) \
  X(AppAdSimulation, "app_ad_simulation", Bool) \
  X(GameReinstall, "game_reinstall", Bool) \
  X(GameSettingsReceived, "game_settings_received", Bool) \
  X(GameStageRewardUsed, "game_stage_reward_used", Bool)

// Serves as a scope for the kind classes and has no data members of its own; the instances live in
// a map in the source file. Get looks up and fills that map without a lock, so calls to it must
// not overlap between threads.
class AnalyticParameterTypes {
 public:
// The row X(AppAdBid, "app_ad_bid_usd", Float) becomes class AppAdBid with that key and KIND equal
// to Json::Kind::Float. The third argument is placed after Json::Kind::, so it must be a bare
// enumerator name, and a misspelt one does not compile. A repeated class name is a compile error
// too, but a repeated key is not detected, so check keys by hand when adding a row. m_name holds
// the key as a std::string because Name returns a reference and needs an object that outlives the
// call.
#define SWERVIX_ANALYTIC_KIND_CLASS(ClassName, Key, ValueKind)                          \
  class ClassName final : public BaseParameterType {                                   \
   public:                                                                             \
    static constexpr const char* KEY = Key;                                            \
    static constexpr ZQCore::Json::Kind KIND = ZQCore::Json::Kind::ValueKind;          \
    const std::string& Name() const override { return m_name; }                       \
    ZQCore::Json::Kind Type() const override { return KIND; }                         \
                                                                                       \
   private:                                                                            \
    std::string m_name = KEY;                                                          \
  };
  // The helper macro exists only around this expansion, but the list macro stays defined because
  // the source file needs it again. Rows are grouped by value type, Text first, then Int, Long,
  // Float, Double and Bool, and the table keeps that order. Every row but the last ends in a
  // backslash; a row appended at the end needs one added to the row before it, or the list stops
  // early.
  SWERVIX_ANALYTIC_PARAMETER_TYPES(SWERVIX_ANALYTIC_KIND_CLASS)
#undef SWERVIX_ANALYTIC_KIND_CLASS

  struct Entry {
    // Points to a string literal made from the first column, so it is the bare class name without
    // any scope, such as "AppAdBid". Literals last for the whole program, so an entry can be
    // copied freely and owns nothing.
    const char* className;
    // Comes from the same row as the class's KEY, so the table and the instance cannot disagree.
    // Do not derive it from the class name: GameBundleName has the key "bundle_id".
    const char* key;
    // Int and Long are distinct here, not interchangeable whole numbers: 2147483648 fits a Long
    // kind such as AppAdLoadTime but is one too large for an Int kind such as AppAdStackCount.
    ZQCore::Json::Kind kind;
  };
  // Every kind, in the order of the list.
  static std::span<const Entry> Catalogue();

  // The kind's one instance: made the first time it is asked for, then kept for the run.
  template <class K>
  static const BaseParameterType& Get() {
    // The lambda captures nothing, so it converts to the plain function pointer that the private
    // overload takes. It has to return the base pointer type explicitly, since a lambda returning
    // std::unique_ptr<K> would not convert to that pointer type. K must derive from
    // BaseParameterType and be default-constructible, or this does not compile. Passing two
    // arguments selects the private overload, so the call does not recurse.
    return Get(typeid(K), [] { return std::unique_ptr<BaseParameterType>(std::make_unique<K>()); });
  }
  // How many instances exist so far.
  static size_t InstanceCount();

 private:
  // Not a template, so the map can stay private to the source file. make runs only when the kind
  // is not in the map yet, and its result is dereferenced at once, so it must not return null. The
  // first Get<AppAdBid>() creates an instance and raises InstanceCount() by one; a second call
  // returns the same object and leaves the count alone.
  static const BaseParameterType& Get(std::type_index kind, std::unique_ptr<BaseParameterType> (*make)());
};

}  // namespace ZQAnalytics::Analytics
