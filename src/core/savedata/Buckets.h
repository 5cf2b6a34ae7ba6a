/*
 * Declares the buckets as plain lists of constants; the behaviour comes from FixedKeysBucket,
 * which reads BUCKET_KEY and KEYS from the class passed to it as Derived. BUCKET_KEY names the
 * preference-store entry, and KEYS is what the bucket registers as its own. Both are part of the
 * stored format: after a change to either text, values saved under the old one are no longer
 * found. Key texts share one registry across the buckets, so a text used twice stays with
 * whichever bucket registered it first.
 */
#pragma once
// The SDK's own save buckets. Keys ending in "_" are prefixes that callers complete with a sub-key.
#include <array>

#include "core/savedata/BucketBase.h"

namespace ZQCore::SaveData {

// The smallest form of the pattern, with one key. While no value is stored, GetValue returns the
// caller's default and leaves hasKey as it was, so a caller has to set hasKey to false beforehand.
class BucketDevice final : public FixedKeysBucket<BucketDevice> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
  static constexpr const char* VENDOR_ID = "vendor_id";
  // The array takes its element type and length from the list, so a new key needs no count
  // changed. It has to stand below the constants it names, and a constant left out of it compiles
  // but is not registered.
  static constexpr std::array KEYS{VENDOR_ID};
};

// No server hook is overridden here, so a merge only fills in missing counters: with a local boot
// count of 3 and a server value of 10, the 3 stays. Taking the larger one would need an override
// that calls CompareKeysGreater.
class BucketUseStats final : public FixedKeysBucket<BucketUseStats> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_USE_STATS";
  // This text is also the start of SESSION_COUNT_THIS_VERSION, as BOOT_COUNT is of its own
  // counterpart. DeleteKeyAndSubkeys on the shorter key therefore removes both, while DeleteKey
  // removes just the one.
  static constexpr const char* SESSION_COUNT = "stats_session_count";
  static constexpr const char* BOOT_COUNT = "stats_boot_count";
  static constexpr const char* INSTALL_TIME = "stats_install_time";
  static constexpr const char* SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
  static constexpr const char* BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
  static constexpr const char* SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
  static constexpr const char* ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
  static constexpr const char* TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
  static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";
  static constexpr const char* CURRENT_INSTALL_VERSION = "current_install_version";
  static constexpr const char* ORIGINAL_INSTALL_VERSION = "original_install_version";
  static constexpr std::array KEYS{SESSION_COUNT,
                                   BOOT_COUNT,
                                   INSTALL_TIME,
                                   SESSION_COUNT_THIS_VERSION,
                                   BOOT_COUNT_THIS_VERSION,
                                   SESSION_FINISHED_TIME_STAMP,
                                   ACCUMULATIVE_SESSION_TIME,
                                   TOTAL_NUMBER_OF_PLAYS,
                                   INTERSTITIALS_WATCHED,
                                   CURRENT_INSTALL_VERSION,
                                   ORIGINAL_INSTALL_VERSION};
};

// Having a storage entry of its own means that DeleteAll on this bucket clears the debugger
// settings and leaves the other buckets' entries untouched.
class BucketDebug final : public FixedKeysBucket<BucketDebug> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_DEBUG";
  static constexpr const char* DEBUGGER_SETTINGS = "debugger_settings";
  static constexpr std::array KEYS{DEBUGGER_SETTINGS};
};

// Key texts are compared exactly, including case, so the mix of lower-case and upper-case names
// below has to stay as it is; "level_attempt_count" would be a different key from
// "LEVEL_ATTEMPT_COUNT".
class BucketGameCore final : public FixedKeysBucket<BucketGameCore> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_GAME_CORE";
  static constexpr const char* PROGRESS_MANAGER_LEVEL_INDEX = "progress_manager_level_index";
  static constexpr const char* PROGRESS_MANAGER_STAGE_INDEX = "progress_manager_stage_index";
  static constexpr const char* CURRENT_LEVEL_DURATION = "current_level_duration";
  static constexpr const char* CURRENT_LEVEL_AD_WATCHED_DURATION = "current_level_ad_watched_duration";
  static constexpr const char* LAST_STAGE_COMPLETED = "last_stage_completed";
  static constexpr const char* SIMPLE_BANK_MONEY_CORE = "simple_bank_money_core";
  static constexpr const char* LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX = "last_active_progress_manager_level_index";
  static constexpr const char* LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX = "last_active_progress_manager_stage_index";
  static constexpr const char* LEVEL_ATTEMPT_COUNT = "LEVEL_ATTEMPT_COUNT";
  // The stored text differs from the constant's name, so look for CURRENT_CLIENT_ID when reading
  // saved data.
  static constexpr const char* CLIENT_ID = "CURRENT_CLIENT_ID";
  static constexpr const char* SURVEY_TIMES_SHOWN = "SURVEY_TIMES_SHOWN";
  static constexpr const char* SURVEY_GAME_POPUP_TIMES_SHOWN = "SURVEY_GAME_POPUP_TIMES_SHOWN";
  static constexpr const char* SURVEY_BOOT_COUNT_LAST_SHOWN = "SURVEY_BOOT_COUNT_LAST_SHOWN";
  static constexpr const char* SURVEY_TIMES_CLOSED = "SURVEY_TIMES_CLOSED";
  // The older progress keys, read once to migrate.
  static constexpr const char* PROGRESS_MANAGER_LEVEL = "progress_manager_level";
  // Both older keys are the beginning of their "_index" successors. DeleteKeyAndSubkeys on
  // "progress_manager_level" would also delete "progress_manager_level_index", so dropping an old
  // key alone calls for DeleteKey. The "last_active_" keys are not affected, because the match is
  // made at the start of the name.
  static constexpr const char* PROGRESS_MANAGER_STAGE = "progress_manager_stage";
  // The two older keys are listed as well, since a key has to be registered before a read by name
  // can reach this bucket; without that a migration would see only defaults.
  static constexpr std::array KEYS{PROGRESS_MANAGER_LEVEL_INDEX,
                                   PROGRESS_MANAGER_STAGE_INDEX,
                                   CURRENT_LEVEL_DURATION,
                                   CURRENT_LEVEL_AD_WATCHED_DURATION,
                                   LAST_STAGE_COMPLETED,
                                   SIMPLE_BANK_MONEY_CORE,
                                   LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX,
                                   LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX,
                                   LEVEL_ATTEMPT_COUNT,
                                   CLIENT_ID,
                                   SURVEY_TIMES_SHOWN,
                                   SURVEY_GAME_POPUP_TIMES_SHOWN,
                                   SURVEY_BOOT_COUNT_LAST_SHOWN,
                                   SURVEY_TIMES_CLOSED,
                                   PROGRESS_MANAGER_LEVEL,
                                   PROGRESS_MANAGER_STAGE};
};

// The keys come in pairs with a common beginning, but none is the start of another, so a prefix
// delete on one full key leaves its neighbour in place.
class BucketCore final : public FixedKeysBucket<BucketCore> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_CORE";
  static constexpr const char* IDFA_HARD_ANSWERED = "IDFA_HARD_ANSWERED";
  static constexpr const char* IDFA_HARD_ACCEPTED = "IDFA_HARD_ACCEPTED";
  static constexpr const char* PUSH_NOTIFICATION_ENABLED = "PUSH_NOTIFICATION_ENABLED";
  static constexpr const char* PUSH_NOTIFICATION_COUNT = "PUSH_NOTIFICATION_COUNT";
  static constexpr std::array KEYS{IDFA_HARD_ANSWERED, IDFA_HARD_ACCEPTED, PUSH_NOTIFICATION_ENABLED,
                                   PUSH_NOTIFICATION_COUNT};
};

class BucketAds final : public FixedKeysBucket<BucketAds> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_ADS";
  static constexpr const char* ADS_WATCHED = "ads_watched";
  static constexpr const char* FREE_NO_ADS_TIME = "free_no_ads_time";
  static constexpr const char* HAS_PURCHASED_NO_ADS = "has_purchased_no_ads";
  static constexpr const char* CUSTOM_FIREBASE_AD = "custom_firebase_ad";
  // The text is short and general, and the registry is shared, so another bucket that registers
  // "cash" gets an error in the log and does not own the key.
  static constexpr const char* ADS_BREAK_CURRENCY = "cash";
  static constexpr const char* TOTAL_INT_IMPRESSIONS_REVENUE = "total_int_impressions_revenue";
  static constexpr const char* TOTAL_INT_IMPRESSIONS_WATCHED = "total_int_impressions_watched";
  static constexpr std::array KEYS{ADS_WATCHED,          FREE_NO_ADS_TIME,   HAS_PURCHASED_NO_ADS,
                                   CUSTOM_FIREBASE_AD,   ADS_BREAK_CURRENCY, TOTAL_INT_IMPRESSIONS_REVENUE,
                                   TOTAL_INT_IMPRESSIONS_WATCHED};
};

// Stored under "GDPR": one entry per consent kind under each prefix.
class BucketGDPR final : public FixedKeysBucket<BucketGDPR> {
 public:
  static constexpr const char* BUCKET_KEY = "GDPR";
  static constexpr const char* AGREED = "agreed_";
  static constexpr const char* TIME_AGREED = "time_agreed_";
  // Only the bare prefixes are registered, not the completed names. "time_agreed_" contains
  // "agreed_" but does not start with it, so DeleteKeyAndSubkeys on AGREED removes the "agreed_"
  // entries and keeps the times.
  static constexpr std::array KEYS{AGREED, TIME_AGREED};
};

// One entry per product unlocked by rewarded videos.
class BucketProducts final : public FixedKeysBucket<BucketProducts> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_PRODUCTS";
  // Completed names can be prefixes of each other: DeleteKeyAndSubkeys on "VIDEO_REWARD_KEY_1"
  // would also remove "VIDEO_REWARD_KEY_12". Use DeleteKey to remove a single product.
  static constexpr const char* VIDEO_REWARD_KEY = "VIDEO_REWARD_KEY_";
  static constexpr std::array KEYS{VIDEO_REWARD_KEY};
};

// Three keys start with "repeat_cooldown_" and REPEAT_SHOWN_COUNT does not, so a prefix delete on
// "repeat_cooldown_" resets the cooldown entries and keeps both the count and LAST_OFFER_TIME.
class BucketSpecialOffer final : public FixedKeysBucket<BucketSpecialOffer> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_SPECIAL_OFFER";
  static constexpr const char* LAST_OFFER_TIME = "last_offer_time";
  static constexpr const char* REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN = "repeat_cooldown_boots_at_last_shown";
  static constexpr const char* REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN = "repeat_cooldown_sessions_at_last_shown";
  static constexpr const char* REPEAT_COOLDOWN_LAST_SHOWN_TIME = "repeat_cooldown_last_shown_time";
  static constexpr const char* REPEAT_SHOWN_COUNT = "repeat_shown_count";
  static constexpr std::array KEYS{LAST_OFFER_TIME, REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN,
                                   REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, REPEAT_COOLDOWN_LAST_SHOWN_TIME,
                                   REPEAT_SHOWN_COUNT};
};

// The older location-based cross-promotion.
class BucketCrossPromotion final : public FixedKeysBucket<BucketCrossPromotion> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_CROSS_PROMOTION";
  // Constant names and stored texts diverge in this class: the CROSSPROMO_BOOT keys are saved as
  // "interstitial_boot_" and the CROSSPROMO_ADD keys as "banner_". Renaming a constant is harmless
  // to saved data, whereas editing its text is not.
  static constexpr const char* CROSSPROMO_BOOT_COUNTER = "interstitial_boot_counter";
  static constexpr const char* CROSSPROMO_BOOT_FIRST = "interstitial_boot_first";
  static constexpr const char* INTERSTITITAL_SHOWN_TIMESTAMP = "interstitial_shown_timestamp";
  static constexpr const char* INTERSTITITAL_SHOWN_THIS_SESSION = "interstitial_shown_this_session";
  static constexpr const char* CROSSPROMO_ADD_FIRST = "banner_first";
  static constexpr const char* CROSSPROMO_ADD_COUNTER = "banner_counter";
  static constexpr const char* PROMOTION_HASH = "CrossPromotionLocHash";
  static constexpr const char* PROMOTION_INDEX = "CrossPromotionLocIndex";
  static constexpr const char* PROMOTION_DAY = "CrossPromotionLocDay";
  static constexpr std::array KEYS{CROSSPROMO_BOOT_COUNTER,
                                   CROSSPROMO_BOOT_FIRST,
                                   INTERSTITITAL_SHOWN_TIMESTAMP,
                                   INTERSTITITAL_SHOWN_THIS_SESSION,
                                   CROSSPROMO_ADD_FIRST,
                                   CROSSPROMO_ADD_COUNTER,
                                   PROMOTION_HASH,
                                   PROMOTION_INDEX,
                                   PROMOTION_DAY};
};

// Stored under "Audio".
class BucketAudio final : public FixedKeysBucket<BucketAudio> {
 public:
  // This has no "BUCKET_" prefix, unlike most storage keys here, and sits in the same preference
  // store as the other entries, so nothing else may write an entry called "Audio".
  static constexpr const char* BUCKET_KEY = "Audio";
  static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
  static constexpr const char* SFX_ENABLED = "SFX_ENABLED";
  static constexpr std::array KEYS{MUSIC_ENABLED, SFX_ENABLED};
};

// A missing RATING_SHOWN is not the same as a stored false: the first leaves GetValue's hasKey
// unset, the second sets it.
class BucketRating final : public FixedKeysBucket<BucketRating> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_RATING";
  static constexpr const char* RATING_SHOWN = "RATING_SHOWN";
  static constexpr std::array KEYS{RATING_SHOWN};
};

class BucketHaptic final : public FixedKeysBucket<BucketHaptic> {
 public:
  // The stored name is longer than the class name suggests; saved settings are found only under
  // this exact text.
  static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
  static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";
  static constexpr std::array KEYS{HAPTIC_ENABLED};
};

// One entry per test identifier under the prefix.
class BucketClientAB final : public FixedKeysBucket<BucketClientAB> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_CLIENT_AB";
  // Unlike the prefixes above, this one has no trailing underscore, so any separator before the
  // test identifier has to come from the caller. Without one, "AB_TEST_GROUP" plus "7" is stored
  // as "AB_TEST_GROUP7".
  static constexpr const char* AB_TEST_GROUP = "AB_TEST_GROUP";
  static constexpr std::array KEYS{AB_TEST_GROUP};
};

// Both values live in one bucket and are therefore written together: SaveToDisk stores the whole
// table as a single entry, so the count and the JSON on disk come from the same moment.
class BucketAnalyticsProviderLocalStorage final : public FixedKeysBucket<BucketAnalyticsProviderLocalStorage> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE";
  static constexpr const char* ITEM_COUNT = "item_count";
  static constexpr const char* ITEM_JSON = "item_json";
  static constexpr std::array KEYS{ITEM_COUNT, ITEM_JSON};
};

// A server merge can supply this flag when the local table lacks it, because the bucket does not
// put the key on its ignore list.
class BucketAnalytics final : public FixedKeysBucket<BucketAnalytics> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS";
  static constexpr const char* SENT_PLAYER_INSTALL_EVENT = "sent_player_install_event";
  static constexpr std::array KEYS{SENT_PLAYER_INSTALL_EVENT};
};

// The constants end in "_KEY" but the stored texts do not. Both "since_last_cv_update" values are
// separate entries, so resetting them takes one call for each.
class BucketAttribution final : public FixedKeysBucket<BucketAttribution> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_ATTRIBUTION";
  static constexpr const char* MIGRATED_TO_APPSFLYER_KEY = "migrated_to_appsflyer";
  static constexpr const char* TOTAL_IMPRESSIONS_KEY = "attr_total_impressions";
  static constexpr const char* TOTAL_REVENUE_KEY = "attr_total_revenue";
  static constexpr const char* CURRENT_CV_KEY = "current_cv";
  static constexpr const char* REVENUE_SINCE_LAST_CV_UPDATE_KEY = "revenue_since_last_cv_update";
  static constexpr const char* SESSION_TIME_SINCE_LAST_CV_UPDATE_KEY = "session_time_since_last_cv_update";
  static constexpr std::array KEYS{MIGRATED_TO_APPSFLYER_KEY,
                                   TOTAL_IMPRESSIONS_KEY,
                                   TOTAL_REVENUE_KEY,
                                   CURRENT_CV_KEY,
                                   REVENUE_SINCE_LAST_CV_UPDATE_KEY,
                                   SESSION_TIME_SINCE_LAST_CV_UPDATE_KEY};
};

// Buckets the manager never creates: their keys stay unregistered, so reads give the caller's default
// and writes are dropped.

class BucketBank final : public FixedKeysBucket<BucketBank> {
 public:
  // This name reaches the preference store only through SaveToDisk, LoadFromDisk or DeleteAll on
  // an instance, so declaring the class creates no entry.
  static constexpr const char* BUCKET_KEY = "BUCKET_BANK";
  static constexpr const char* BANK_CURRENCY_AMMOUNT = "bank_currency_ammount";
  static constexpr const char* BANK_CURRENCY_GIFT_REGISTRATION = "bank_currency_gift_registration";
  static constexpr std::array KEYS{BANK_CURRENCY_AMMOUNT, BANK_CURRENCY_GIFT_REGISTRATION};
};

// Putting this class to use means creating an instance and running its AddKeys as well; the
// constant alone does not connect "current_quest_index" to a bucket.
class BucketMission final : public FixedKeysBucket<BucketMission> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_MISSION";
  static constexpr const char* CURRENT_QUEST_INDEX = "current_quest_index";
  static constexpr std::array KEYS{CURRENT_QUEST_INDEX};
};

// Until the bucket is registered, a value written under COLOR_BLIND_ON is not kept, so a later
// read still gives the caller's default.
class BucketPalette final : public FixedKeysBucket<BucketPalette> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_PALETTE";
  static constexpr const char* COLOR_BLIND_ON = "COLOR_BLIND_ON";
  static constexpr std::array KEYS{COLOR_BLIND_ON};
};

// "questComplete" is not the start of "subQuestComplete", so a prefix delete on the quest keys
// leaves the sub-quest entries alone; those need their own calls.
class BucketQuests final : public FixedKeysBucket<BucketQuests> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_QUESTS";
  static constexpr const char* QUEST_COMPLETE = "questComplete";
  static constexpr const char* QUEST_ACTIVE = "questActive";
  static constexpr const char* SUBQUEST_COMPLETE = "subQuestComplete";
  static constexpr const char* SUBQUEST_STEP = "subQuestStep";
  static constexpr const char* ELEMENT_IS_RUNNING = "elementIsRunning";
  static constexpr const char* OBJECTIVE_ACCUMULATION = "objectiveAccumulation";
  static constexpr std::array KEYS{QUEST_COMPLETE, QUEST_ACTIVE,       SUBQUEST_COMPLETE,
                                   SUBQUEST_STEP,  ELEMENT_IS_RUNNING, OBJECTIVE_ACCUMULATION};
};

}  // namespace ZQCore::SaveData
