// The save-data manager: the bucket set, key routing, typed reads and writes, the older per-key
// layout, collections, deletion and transfer, and data across restarts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/SaveDataFixture.h"
#include "core/savedata/Buckets.h"
#include "server/ServerBucket.h"
#include "xpromo/BucketXPromo.h"
#include "xpromo/XPromoBucketLLE.h"

namespace {

using Engine::PlayerPrefs;
using Engine::Log::Level;
using ZQCore::Json::Value;
using namespace ZQCore::SaveData;
using SaveDataManagerTest = SwervixTest::SaveDataTest;

// One expected bucket: the name of its preference entry and the key names it registers. Both are
// spelled out as literals and not taken from the bucket classes, so changing a constant there
// makes a test fail instead of quietly orphaning saved data.
struct BucketRow {
  std::string storageKey;
  std::vector<std::string> keys;
};

// The order of rows is part of the expectation, since row i is compared with the manager's bucket
// i. A new framework bucket needs a row at its own position, and a new key must be added to its
// row because the counts are compared too. Names ending in an underscore, such as "agreed_", are
// completed by a sub-key when used.
const std::vector<BucketRow>& FrameworkBuckets() {
  static const std::vector<BucketRow> rows = {
      {"BUCKET_DEVICE", {"vendor_id"}},
      {"BUCKET_USE_STATS",
       {"stats_session_count", "stats_boot_count", "stats_install_time", "stats_session_count_this_version",
        "stats_boot_count_this_version", "stats_session_finished_time_stamp", "accumulative_session_time",
        "total_number_of_plays", "interstitials_watched", "current_install_version", "original_install_version"}},
      {"BUCKET_DEBUG", {"debugger_settings"}},
      {"BUCKET_GAME_CORE",
       {"progress_manager_level_index", "progress_manager_stage_index", "current_level_duration",
        "current_level_ad_watched_duration", "last_stage_completed", "simple_bank_money_core",
        "last_active_progress_manager_level_index", "last_active_progress_manager_stage_index", "LEVEL_ATTEMPT_COUNT",
        "CURRENT_CLIENT_ID", "SURVEY_TIMES_SHOWN", "SURVEY_GAME_POPUP_TIMES_SHOWN", "SURVEY_BOOT_COUNT_LAST_SHOWN",
        "SURVEY_TIMES_CLOSED", "progress_manager_level", "progress_manager_stage"}},
      {"BUCKET_CORE",
       {"IDFA_HARD_ANSWERED", "IDFA_HARD_ACCEPTED", "PUSH_NOTIFICATION_ENABLED", "PUSH_NOTIFICATION_COUNT"}},
      {"BUCKET_ADS",
       {"ads_watched", "free_no_ads_time", "has_purchased_no_ads", "custom_firebase_ad", "cash",
        "total_int_impressions_revenue", "total_int_impressions_watched"}},
      {"GDPR", {"agreed_", "time_agreed_"}},
      {"BUCKET_PRODUCTS", {"VIDEO_REWARD_KEY_"}},
      {"BUCKET_SPECIAL_OFFER",
       {"last_offer_time", "repeat_cooldown_boots_at_last_shown", "repeat_cooldown_sessions_at_last_shown",
        "repeat_cooldown_last_shown_time", "repeat_shown_count"}},
      {"BUCKET_SERVER", {"game_segment_id"}},
      {"BUCKET_CROSS_PROMOTION",
       {"interstitial_boot_counter", "interstitial_boot_first", "interstitial_shown_timestamp",
        "interstitial_shown_this_session", "banner_first", "banner_counter", "CrossPromotionLocHash",
        "CrossPromotionLocIndex", "CrossPromotionLocDay"}},
      {"BUCKET_XPROMO", {"impressions_count", "campaign_index_", "campaign_index_timestamp_"}},
      {"BUCKET_XPROMO_LLE", {"impressions_counter", "player_creatives_counter", "last_stored_day"}},
      {"Audio", {"MUSIC_ENABLED", "SFX_ENABLED"}},
      {"BUCKET_RATING", {"RATING_SHOWN"}},
      {"BUCKET_HAPTIC_MANAGER", {"haptic_enabled"}},
      {"BUCKET_CLIENT_AB", {"AB_TEST_GROUP"}},
      {"BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE", {"item_count", "item_json"}},
      {"BUCKET_ANALYTICS", {"sent_player_install_event"}},
      {"BUCKET_ATTRIBUTION",
       {"migrated_to_appsflyer", "attr_total_impressions", "attr_total_revenue", "current_cv",
        "revenue_since_last_cv_update", "session_time_since_last_cv_update"}},
  };
  return rows;
}

// Keys of bucket classes the manager does not create.
const std::vector<std::string> kUnregistered = {
    "bank_currency_ammount", "bank_currency_gift_registration", "current_quest_index", "COLOR_BLIND_ON",
    "questComplete", "questActive", "subQuestComplete", "subQuestStep", "elementIsRunning", "objectiveAccumulation"};

// A game bucket with its own storage key and keys.
class GameBucket : public BucketBase {
 public:
  GameBucket(std::string storageKey, std::vector<std::string> keys)
      : m_storageKey(std::move(storageKey)), m_keys(std::move(keys)) {}
  std::string GetBucketKey() const override { return m_storageKey; }
  // Registers the names with this bucket as their owner. The manager's routing relies on these
  // entries, so a bucket built with an empty key list can be created but is never found by key.
  void AddKeys(KeyBucketDictionary& keyBucketDict) override {
    for (const std::string& key : m_keys) AddKey(keyBucketDict, key);
  }

 private:
  std::string m_storageKey;
  std::vector<std::string> m_keys;
};

// Hands a prepared set of buckets to the manager. It shares ownership of them, so a test can keep
// its own pointers and compare them with the ones the manager holds.
class Hook : public SaveDataManager::IDelegate {
 public:
  explicit Hook(std::vector<std::shared_ptr<BucketBase>> buckets) : m_buckets(std::move(buckets)) {}
  void CreateProjectBuckets(std::vector<std::shared_ptr<BucketBase>>& bucketsToAdd) override {
    // The hook gets an empty list to fill and not the framework's buckets, so it can neither
    // reorder nor remove those.
    EXPECT_TRUE(bucketsToAdd.empty());
    bucketsToAdd.insert(bucketsToAdd.end(), m_buckets.begin(), m_buckets.end());
  }

 private:
  std::vector<std::shared_ptr<BucketBase>> m_buckets;
};

TEST_F(SaveDataManagerTest, TheFrameworkBucketsComeInTheirOrderWithTheirKeys) {
  auto& saveData = Initialise();
  const auto& rows = FrameworkBuckets();
  // Stops the test on a mismatch, since the loop below indexes the manager's buckets by row
  // number.
  ASSERT_EQ(saveData.GetBuckets().size(), rows.size());
  std::map<std::string, std::string> owners;  // every name registered by any bucket, to the first owner
  for (std::size_t i = 0; i < rows.size(); ++i) {
    BucketBase& bucket = *saveData.GetBuckets()[i];
    SCOPED_TRACE(rows[i].storageKey);
    EXPECT_EQ(bucket.GetBucketKey(), rows[i].storageKey) << "position " << i;
    for (const std::string& key : rows[i].keys) {
      EXPECT_TRUE(saveData.KeyExists(key)) << key;
      // The address is compared, so the key must route to this very object and not just to a
      // bucket with the same storage key.
      EXPECT_EQ(saveData.GetBucketForKey(key), &bucket) << key;
    }
    // What the bucket registers on its own, in its order: exactly the listed keys, none shared.
    KeyBucketDictionary own;
    // Registering into a fresh dictionary separates this bucket's names from everyone else's.
    // Together with the lookups above, the equal count rules out a registered name that the row
    // does not list.
    bucket.AddKeys(own);
    EXPECT_EQ(own.size(), rows[i].keys.size());
    for (const auto& [name, owner] : own) {
      EXPECT_EQ(owner, &bucket);
      // emplace leaves an existing entry alone, so for a duplicate name the iterator still points
      // at the first owner, and the message can name both buckets.
      const auto [it, added] = owners.emplace(name, rows[i].storageKey);
      EXPECT_TRUE(added) << name << " is registered by " << it->second << " and " << rows[i].storageKey;
    }
  }
  // Wrapping the literal in std::string compares the text, even where the constant is a plain
  // character pointer.
  EXPECT_EQ(BucketAudio::BUCKET_KEY, std::string("Audio"));
  EXPECT_EQ(BucketGDPR::BUCKET_KEY, std::string("GDPR"));
  EXPECT_EQ(ZQServer::Buckets::ServerBucket::GAME_SEGMENT_ID, std::string("game_segment_id"));
}

TEST_F(SaveDataManagerTest, KeysOfBucketsThatAreNotCreatedReadTheDefaultAndDropWrites) {
  // An entry of the older layout does not make them readable either.
  PlayerPrefs::SetInt("current_quest_index", 5);
  auto& saveData = Initialise();
  for (const std::string& key : kUnregistered) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(saveData.KeyExists(key));
    // A write needs a bucket to land in. Without one it is dropped, and the read below returns its
    // default of -1 and not 3.
    saveData.SetInt(key, 3);
    saveData.SetString(key, "x", "sub");
    saveData.SetList<int32_t>(key, {1});
    EXPECT_EQ(saveData.GetInt(key, -1), -1);
    EXPECT_EQ(saveData.GetString(key, "d", "sub"), "d");
    EXPECT_TRUE(saveData.GetList<int32_t>(key).empty());
    saveData.DeleteKey(key);
    saveData.DeleteKeyAndSubkeys(key);
  }
  // No bucket is marked as changed, so none of the dropped writes and deletions ended up in some
  // other bucket.
  for (const auto& bucket : saveData.GetBuckets()) EXPECT_FALSE(bucket->NeedsSaveToDisk()) << bucket->GetBucketKey();
  // The loop also called both deletions with this key, and the entry of the older layout is still
  // there with its value.
  EXPECT_EQ(PlayerPrefs::GetInt("current_quest_index"), 5);
}

// The game's buckets: two of their own and one whose storage key the framework already uses.
std::vector<std::shared_ptr<BucketBase>> GameBuckets() {
  // Every call builds new objects. A test that restarts can then hand over buckets with nothing in
  // memory, so whatever they return was loaded from the store.
  return {std::make_shared<GameBucket>("BUCKET_LEVELS", std::vector<std::string>{"level_"}),
          std::make_shared<GameBucket>("Audio", std::vector<std::string>{"audio_volume"}),
          std::make_shared<GameBucket>("BUCKET_QUEST", std::vector<std::string>{"quest_state"})};
}

TEST_F(SaveDataManagerTest, ProjectBucketsFollowTheFrameworkAndATakenStorageKeyIsIgnored) {
  const auto game = GameBuckets();
  Hook hook(game);
  auto& saveData = Initialise(&hook);

  const auto& buckets = saveData.GetBuckets();
  // Three buckets were offered and one was refused, which leaves two after the framework's own.
  ASSERT_EQ(buckets.size(), FrameworkBuckets().size() + 2);
  EXPECT_EQ(buckets[buckets.size() - 2], game[0]);
  EXPECT_EQ(buckets.back(), game[2]);
  // The framework's bucket keeps the storage key. Two buckets sharing one entry would overwrite
  // each other's table on saving.
  EXPECT_EQ(saveData.GetBucketForKey("MUSIC_ENABLED")->GetBucketKey(), "Audio");
  // The refused bucket is left out entirely, so its key names are not registered either.
  EXPECT_FALSE(saveData.KeyExists("audio_volume"));
  EXPECT_TRUE(world().HasLog(Level::Warning, "storage key Audio was ignored"));

  saveData.SetInt("level_", 7, "12");
  saveData.SetInt("quest_state", 2);
  saveData.Save();
  // A second set of instances is needed here: the first still holds 7 and 2 in memory and would
  // hide a failed load.
  Hook next(GameBuckets());
  auto& again = Restart(&next);
  EXPECT_EQ(again.GetInt("level_", 0, "12"), 7);
  EXPECT_EQ(again.GetInt("quest_state", 0), 2);
}

TEST_F(SaveDataManagerTest, AKeyNameRegisteredTwiceStaysWithItsFirstBucket) {
  // "vendor_id" already belongs to the framework's device bucket, which is registered before any
  // project bucket.
  auto clash = std::make_shared<GameBucket>("BUCKET_GAME", std::vector<std::string>{"own_key", "vendor_id"});
  Hook hook({clash});
  auto& saveData = Initialise(&hook);
  world().ExpectLog(Level::Error, "\"vendor_id\" of bucket BUCKET_GAME is already registered by bucket BUCKET_DEVICE");
  EXPECT_EQ(saveData.GetBucketForKey("vendor_id")->GetBucketKey(), "BUCKET_DEVICE");
  // The clash costs the bucket only the disputed name. It is still created and still answers for
  // its other key.
  EXPECT_EQ(saveData.GetBucketForKey("own_key"), clash.get());
}

TEST_F(SaveDataManagerTest, ASubKeyIsAppendedToTheKeyInTheKeysBucket) {
  auto& saveData = Initialise();
  saveData.SetInt(BucketGDPR::AGREED, 1, "ads");
  saveData.SetLong(BucketGDPR::TIME_AGREED, 1700000000123, "ads");
  BucketBase& gdpr = BucketOf(BucketGDPR::AGREED);
  EXPECT_EQ(Stored(gdpr, "agreed_ads"), Value(1));
  // 64-bit values are stored as decimal text, unlike the int above, which is stored as a number.
  EXPECT_EQ(Stored(gdpr, "time_agreed_ads"), Value("1700000000123"));
  EXPECT_TRUE(saveData.KeyExists("agreed_"));
  // KeyExists asks about registered names, not stored entries: "agreed_ads" has a value in the
  // bucket but was never registered.
  EXPECT_FALSE(saveData.KeyExists("agreed_ads"));
  EXPECT_EQ(saveData.GetInt("agreed_ads", -1), -1) << "the bucket is found by the key alone";
  EXPECT_EQ(saveData.GetInt(BucketGDPR::AGREED, -1), -1);
  EXPECT_EQ(saveData.GetInt(BucketGDPR::AGREED, -1, "ads"), 1);
  // An empty sub-key is the same as none. Both look for "agreed_" alone, where nothing is stored.
  EXPECT_EQ(saveData.GetInt(BucketGDPR::AGREED, -1, ""), -1);

  saveData.DeleteKey(BucketGDPR::AGREED, "ads");
  EXPECT_EQ(saveData.GetInt(BucketGDPR::AGREED, -1, "ads"), -1);
  // Only the exact full name was deleted. "time_agreed_ads" also ends in the sub-key but is a
  // separate entry.
  EXPECT_EQ(saveData.GetLong(BucketGDPR::TIME_AGREED, 0, "ads"), 1700000000123);
}

// What each typed read makes of a value stored in the bucket under its key.
struct ReadCase {
  Value stored;
  // Numbers within the int range are taken and cut toward zero, so 2.75 gives 2 and -2.75 gives
  // -2. Larger ones, such as 3e9, give the default, and so does text, even "-5".
  int asInt;
  // Numbers of each listed kind are taken, and text is parsed too, with surrounding spaces
  // allowed: " 42 " gives 42. "abc", "nan" and empty text give the default.
  float asFloat;
  // Only text is read, in line with how 64-bit values are stored. A number gives the default,
  // while text that is no 64-bit integer gives 0: "9223372036854775808" is one above INT64_MAX and
  // reads as 0.
  int64_t asLong;
  // Text comes back exactly as stored, spaces included. Numbers are not turned into text but give
  // the default.
  std::string asString;
  // Follows the int read: 1 is true, while 0, 2 and INT32_MIN are false. Where the int read finds
  // nothing usable, the default shows, even for a stored JSON true.
  bool asBool;  // read with the default true
};

TEST_F(SaveDataManagerTest, TypedReadsOfEveryStoredKind) {
  // The four defaults differ from every stored value below, so a fallback cannot be mistaken for a
  // successful read.
  constexpr int kInt = -1;
  constexpr float kFloat = -1.5f;
  constexpr int64_t kLong = -9;
  const std::string kText = "default";
  const std::vector<ReadCase> cases = {
      {Value(1), 1, 1.0f, kLong, kText, true},
      {Value(2), 2, 2.0f, kLong, kText, false},
      {Value(0), 0, 0.0f, kLong, kText, false},
      {Value(int64_t{INT32_MIN}), INT32_MIN, -2147483648.0f, kLong, kText, false},
      {Value(int64_t{1} << 40), kInt, 1099511627776.0f, kLong, kText, true},
      {Value(2.75f), 2, 2.75f, kLong, kText, false},
      {Value(-2.75f), -2, -2.75f, kLong, kText, false},
      {Value(1.0f), 1, 1.0f, kLong, kText, true},
      {Value(3e9f), kInt, 3e9f, kLong, kText, true},
      {Value("-5"), kInt, -5.0f, -5, "-5", true},
      {Value(" 42 "), kInt, 42.0f, 42, " 42 ", true},
      {Value("9223372036854775807"), kInt, 9223372036854775807.0f, INT64_MAX, "9223372036854775807", true},
      {Value("9223372036854775808"), kInt, 9223372036854775808.0f, 0, "9223372036854775808", true},
      {Value("2.5"), kInt, 2.5f, 0, "2.5", true},
      {Value("abc"), kInt, kFloat, 0, "abc", true},
      {Value("nan"), kInt, kFloat, 0, "nan", true},
      {Value(""), kInt, kFloat, 0, "", true},
      {Value(true), kInt, kFloat, kLong, kText, true},
      {Value(nullptr), kInt, kFloat, kLong, kText, true},
      {Value(ZQCore::Json::List{1}), kInt, kFloat, kLong, kText, true},
  };
  auto& saveData = Initialise();
  const char* key = BucketUseStats::SESSION_COUNT;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    // Writing straight into the bucket reaches kinds that the typed setters used here do not
    // store, such as true, null and a list. Each pass replaces the value of the same key.
    BucketOf(key).SetValue(key, c.stored);
    EXPECT_EQ(saveData.GetInt(key, kInt), c.asInt);
    EXPECT_EQ(saveData.GetFloat(key, kFloat), c.asFloat);
    EXPECT_EQ(saveData.GetLong(key, kLong), c.asLong);
    EXPECT_EQ(saveData.GetString(key, kText), c.asString);
    EXPECT_EQ(saveData.GetBool(key, true), c.asBool);
  }
  // Nothing stored: the defaults.
  saveData.DeleteKey(key);
  EXPECT_EQ(saveData.GetInt(key, kInt), kInt);
  EXPECT_EQ(saveData.GetLong(key, kLong), kLong);
  // With no default text the result is empty, which lets a caller tell a missing value from a
  // stored empty string.
  EXPECT_EQ(saveData.GetString(key, std::nullopt), std::nullopt);
  EXPECT_TRUE(saveData.GetBool(key, true));
  EXPECT_FALSE(saveData.GetBool(key, false));
}

TEST_F(SaveDataManagerTest, WritesStoreTheirOwnKindAndSurviveARestart) {
  auto& saveData = Initialise();
  // The limits are chosen on purpose: the reader brings INT32_MIN back as a 64-bit integer, and
  // GetInt must still accept it.
  saveData.SetInt(BucketUseStats::SESSION_COUNT, INT32_MIN);
  saveData.SetBool(BucketUseStats::BOOT_COUNT, true);
  saveData.SetLong(BucketUseStats::INSTALL_TIME, -5);
  saveData.SetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, INT64_MAX);
  saveData.SetFloat(BucketUseStats::ACCUMULATIVE_SESSION_TIME, 2.0f);
  saveData.SetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0.0001234f);
  saveData.SetString(BucketUseStats::CURRENT_INSTALL_VERSION, "1.4.4 \"beta\" \xE2\x82\xAC");
  saveData.SetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "");
  BucketBase& stats = BucketOf(BucketUseStats::SESSION_COUNT);
  // A bool has no kind of its own in the table and is stored as the number 1.
  EXPECT_EQ(Stored(stats, "stats_boot_count"), Value(1));
  EXPECT_EQ(Stored(stats, "stats_install_time"), Value("-5"));
  EXPECT_EQ(Stored(stats, "accumulative_session_time"), Value(2.0f));
  saveData.Save();

  auto& again = Restart();
  EXPECT_EQ(again.GetInt(BucketUseStats::SESSION_COUNT, 0), INT32_MIN);
  EXPECT_TRUE(again.GetBool(BucketUseStats::BOOT_COUNT, false));
  EXPECT_EQ(again.GetLong(BucketUseStats::INSTALL_TIME, 0), -5);
  EXPECT_EQ(again.GetLong(BucketUseStats::SESSION_FINISHED_TIME_STAMP, 0), INT64_MAX);
  // The stored kind changed from float to integer on the way through the text, but GetFloat on the
  // next line still returns 2.0f.
  EXPECT_EQ(Stored(BucketOf(BucketUseStats::SESSION_COUNT), "accumulative_session_time"), Value(2));
  EXPECT_EQ(again.GetFloat(BucketUseStats::ACCUMULATIVE_SESSION_TIME, 0), 2.0f);
  EXPECT_EQ(again.GetFloat(BucketAds::TOTAL_INT_IMPRESSIONS_REVENUE, 0), 0.0001234f);
  EXPECT_EQ(again.GetString(BucketUseStats::CURRENT_INSTALL_VERSION, ""), "1.4.4 \"beta\" \xE2\x82\xAC");
  // The empty string was stored as a value, so it comes back instead of the missing default.
  EXPECT_EQ(again.GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, std::nullopt), "");
}

TEST_F(SaveDataManagerTest, ANonFiniteFloatIsRefusedAndTheBucketStaysReadable) {
  auto& saveData = Initialise();
  const char* key = BucketAttribution::TOTAL_REVENUE_KEY;
  saveData.SetFloat(key, 1.25f);
  saveData.SetInt(BucketAttribution::CURRENT_CV_KEY, 3);
  // Saving clears the change mark, so the later check of the mark concerns the refused writes
  // alone.
  saveData.Save();
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    saveData.SetFloat(key, bad);
    // The sub-key has no earlier value, so this covers the other case: a refused write must not
    // create an entry.
    saveData.SetFloat(key, bad, "_sub");
    // The refused write leaves the old 1.25 in place and neither clears it nor replaces it with
    // zero.
    EXPECT_EQ(saveData.GetFloat(key, 0), 1.25f);
  }
  EXPECT_TRUE(world().HasLog(Level::Warning, "\"attr_total_revenue\" was not set"));
  // A refused value counts as no change, so it does not cause a rewrite either.
  EXPECT_FALSE(BucketOf(key).NeedsSaveToDisk());
  // Written again along with another change, the bucket reads back whole.
  saveData.SetInt(BucketAttribution::CURRENT_CV_KEY, 4);
  saveData.Save();

  auto& again = Restart();
  EXPECT_EQ(again.GetFloat(key, 0), 1.25f);
  EXPECT_EQ(again.GetInt(BucketAttribution::CURRENT_CV_KEY, 0), 4);
  // The restarted bucket has no such entry, so the refused value did not reach the stored table in
  // any form, not even as null.
  EXPECT_EQ(BucketOf(key).FindValue("attr_total_revenue_sub"), nullptr);
}

TEST_F(SaveDataManagerTest, ValuesOfTheOlderPerKeyLayoutAreReadUntilStored) {
  // The older layout has one preference entry per key, under the key's own name. These are set
  // directly because the manager's own writes go into bucket tables.
  PlayerPrefs::SetInt("stats_boot_count", 42);
  PlayerPrefs::SetFloat("accumulative_session_time", 3.5f);
  PlayerPrefs::SetString("current_install_version", "1.0.0");
  PlayerPrefs::SetString("stats_install_time", "123");
  PlayerPrefs::SetString("original_install_version", "0.9");
  PlayerPrefs::SetInt("stats_session_count", 8);
  auto& saveData = Initialise();

  EXPECT_EQ(saveData.GetInt(BucketUseStats::BOOT_COUNT, 0), 42);
  EXPECT_EQ(saveData.GetInt(BucketUseStats::BOOT_COUNT, 0, "_sub"), 42) << "looked up without the sub-key";
  EXPECT_FALSE(saveData.GetBool(BucketUseStats::BOOT_COUNT, true)) << "the entry is read, and 42 is not true";
  EXPECT_EQ(saveData.GetFloat(BucketUseStats::ACCUMULATIVE_SESSION_TIME, 0), 3.5f);
  EXPECT_EQ(saveData.GetString(BucketUseStats::CURRENT_INSTALL_VERSION, ""), "1.0.0");
  EXPECT_EQ(saveData.GetLong(BucketUseStats::INSTALL_TIME, 7), 7) << "no older layout for 64-bit values";
  // An entry of another kind reads as the default.
  EXPECT_EQ(saveData.GetInt(BucketUseStats::ORIGINAL_INSTALL_VERSION, -1), -1);
  EXPECT_EQ(saveData.GetString(BucketUseStats::SESSION_COUNT, "d"), "d");
  // The entry exists but holds an integer, so a text read still returns the caller's default, here
  // none at all.
  EXPECT_EQ(saveData.GetString(BucketUseStats::SESSION_COUNT, std::nullopt), std::nullopt);
  EXPECT_EQ(saveData.GetFloat(BucketUseStats::SESSION_COUNT, -1), -1);
  for (const auto& bucket : saveData.GetBuckets()) EXPECT_FALSE(bucket->NeedsSaveToDisk()) << "reads never write";

  // A stored value wins; once it is deleted the entry shows through again, untouched.
  saveData.SetInt(BucketUseStats::BOOT_COUNT, 5);
  saveData.SetString(BucketUseStats::CURRENT_INSTALL_VERSION, "2.0.0");
  EXPECT_EQ(saveData.GetInt(BucketUseStats::BOOT_COUNT, 0), 5);
  // Deletion works on the bucket's table only. A deleted key therefore falls back to its older
  // entry, 42 here, and not to the caller's default.
  saveData.DeleteKey(BucketUseStats::BOOT_COUNT);
  saveData.DeleteKeyAndSubkeys(BucketUseStats::CURRENT_INSTALL_VERSION);
  EXPECT_EQ(saveData.GetInt(BucketUseStats::BOOT_COUNT, 0), 42);
  EXPECT_EQ(saveData.GetString(BucketUseStats::CURRENT_INSTALL_VERSION, ""), "1.0.0");
  saveData.DeleteAll();
  // Even DeleteAll leaves the per-key entries in place, so code that needs a clean start cannot
  // rely on it for data of the older layout.
  EXPECT_EQ(saveData.GetInt(BucketUseStats::BOOT_COUNT, 0), 42);
}

TEST_F(SaveDataManagerTest, ListsRoundTripThroughTheirStoredText) {
  auto& saveData = Initialise();
  const char* key = BucketDebug::DEBUGGER_SETTINGS;
  const std::vector<int32_t> ints = {1, -2, INT32_MIN, INT32_MAX};
  // These are compared for exact equality after the restart, so the text must keep enough digits
  // for 0.1f, for a value near the float maximum and for the smallest normal float.
  const std::vector<float> floats = {0.1f, 2.0f, -1e-7f, 3.4e38f, 1.17549435e-38f};
  // Covers empty text, characters that need escaping, and UTF-8 sequences of two and four bytes.
  const std::vector<std::string> texts = {"", "a\"b\\c", "caf\xC3\xA9", "\xF0\x9F\x98\x80", "line\nbreak"};
  // std::vector<bool> packs its elements and returns proxies, not references, so the list code
  // must work without taking a bool by reference.
  const std::vector<bool> bools = {true, false, true};
  saveData.SetList(key, ints, "_ints");
  saveData.SetList(key, floats, "_floats");
  saveData.SetList(key, texts, "_texts");
  saveData.SetList(key, bools, "_bools");
  saveData.SetList(key, std::vector<int32_t>{}, "_empty");
  // A list is kept as text inside the bucket's table, an object with a single savedList member.
  // GetString therefore sees the raw form, and changing it would make saved lists unreadable.
  EXPECT_EQ(saveData.GetString(key, "", "_ints"), R"({"savedList":[1,-2,-2147483648,2147483647]})");
  EXPECT_EQ(saveData.GetString(key, "", "_empty"), R"({"savedList":[]})");
  saveData.Save();

  auto& again = Restart();
  EXPECT_EQ(again.GetList<int32_t>(key, "_ints"), ints);
  EXPECT_EQ(again.GetList<float>(key, "_floats"), floats);
  EXPECT_EQ(again.GetList<std::string>(key, "_texts"), texts);
  EXPECT_EQ(again.GetList<bool>(key, "_bools"), bools);
  EXPECT_TRUE(again.GetList<int32_t>(key, "_empty").empty());
  EXPECT_TRUE(again.GetList<int32_t>(key, "_never").empty());
  // Read as another element type: nothing.
  EXPECT_TRUE(again.GetList<std::string>(key, "_ints").empty());
  EXPECT_EQ(again.GetList<float>(key, "_ints").size(), ints.size()) << "integers are numbers";

  // A list with an element that has no stored form is not written.
  again.SetList(key, std::vector<float>{1.0f, std::nanf("")}, "_floats");
  EXPECT_EQ(again.GetList<float>(key, "_floats"), floats);
}

TEST_F(SaveDataManagerTest, AnUnreadableListIsEmpty) {
  auto& saveData = Initialise();
  const char* key = BucketDebug::DEBUGGER_SETTINGS;
  // Read as int32_t, one bad element empties the whole list: the valid 1 is not returned on its
  // own. 4294967296 is 2 to the power of 32 and does not fit, 2.5 is not cut to 2, and null is not
  // taken as 0.
  const std::vector<std::string> unreadable = {
      "not json", "[1, 2]", R"({"savedList":3})", R"({"savedList":[1, "two", 3]})", R"({"savedList":[1, 4294967296]})",
      R"({"savedList":[1, 2.5]})", R"({"savedList":[null]})"};
  for (const std::string& text : unreadable) {
    SCOPED_TRACE(text);
    saveData.SetString(key, text);
    EXPECT_TRUE(saveData.GetList<int32_t>(key).empty());
  }
  saveData.SetString(key, R"({"other":1})");
  EXPECT_TRUE(saveData.GetList<int32_t>(key).empty()) << "no member is an empty list";
  saveData.SetString(key, R"({"savedList":[1, 2]} trailing)");
  // Reading stops at the end of the object, so text after it does not spoil the list.
  EXPECT_EQ(saveData.GetList<int32_t>(key), (std::vector<int32_t>{1, 2}));
}

TEST_F(SaveDataManagerTest, DictionariesRoundTripAndStopAtTheFirstPairThatCannotBeRead) {
  auto& saveData = Initialise();
  const char* key = BucketCore::PUSH_NOTIFICATION_COUNT;
  // The accented key checks that names outside ASCII survive as keys, not just as values.
  const std::map<std::string, int32_t> counts = {{"daily", 3}, {"weekly", -1}, {"caf\xC3\xA9", INT32_MIN}};
  saveData.SetDictionary(key, counts);
  saveData.SetDictionary(key, std::map<int32_t, bool>{{7, true}, {-2, false}}, "_flags");
  // A dictionary is stored as two lists matched by position. std::map iterates in key order, so -2
  // comes before 7 although it was given second, and false stands at the same position as -2.
  EXPECT_EQ(saveData.GetString(key, "", "_flags"), R"({"key":[-2,7],"value":[false,true]})");
  saveData.Save();

  auto& again = Restart();
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((again.GetDictionary<std::string, int32_t>(key)), counts);
  EXPECT_EQ((again.GetDictionary<int32_t, bool>(key, "_flags")), (std::map<int32_t, bool>{{7, true}, {-2, false}}));
  EXPECT_TRUE((again.GetDictionary<std::string, int32_t>(key, "_never")).empty());

  // Unlike a list, a damaged dictionary keeps what was read before the damage. Each row pairs a
  // stored text with the entries expected from it.
  struct Partial {
    const char* text;
    std::map<std::string, int32_t> read;
  };
  // Pairs are read in step until one fails or the shorter list ends. With keys a, b, c and values
  // 1, "x", 3 only a is read: c is not reached although its pair is valid. A repeated key also
  // ends the reading, so the second "a" neither replaces the first value nor lets c through.
  const std::vector<Partial> partial = {
      {R"({"key":["a", "b", "c"], "value":[1, 2]})", {{"a", 1}, {"b", 2}}},
      {R"({"key":["a", "b", "c"], "value":[1, "x", 3]})", {{"a", 1}}},
      {R"({"key":["a", 5, "c"], "value":[1, 2, 3]})", {{"a", 1}}},
      {R"({"key":["a", "a", "c"], "value":[1, 2, 3]})", {{"a", 1}}},
      {R"({"key":["a"], "value":[1, 2, 3]})", {{"a", 1}}},
      {R"({"value":[1]})", {}},
      {R"({"key":"a", "value":[1]})", {}},
      {"garbage", {}},
  };
  for (const Partial& c : partial) {
    SCOPED_TRACE(c.text);
    // The whole text is replaced in each pass, so no pair from an earlier row can remain.
    again.SetString(key, c.text);
    EXPECT_EQ((again.GetDictionary<std::string, int32_t>(key)), c.read);
  }
}

TEST_F(SaveDataManagerTest, PrefixDeletionTakesEveryKeyThatStartsWithThePrefix) {
  auto& saveData = Initialise();
  const char* index = ZQXPromo::BucketXPromo::CAMPAIGN_INDEX;
  saveData.SetInt(index, 1, "7");
  saveData.SetInt(index, 2, "8");
  saveData.SetLong(ZQXPromo::BucketXPromo::CAMPAIGN_INDEX_TIMESTAMP, 1700000000, "7_0");
  saveData.SetInt(ZQXPromo::BucketXPromo::IMPRESSIONS_COUNT, 9);
  // Saving first clears the change mark, so the mark checked at the end is caused by the deletion.
  saveData.Save();

  // "campaign_index_timestamp_..." begins with "campaign_index_" and goes too.
  saveData.DeleteKeyAndSubkeys(index);
  BucketBase& xpromo = BucketOf(index);
  // The match is made on the full stored name, so an unrelated key is lost if it happens to share
  // the prefix. "impressions_count" does not begin with it and stays.
  EXPECT_EQ(xpromo.GetData(), (ZQCore::Json::Table{{"impressions_count", 9}}));
  EXPECT_TRUE(xpromo.NeedsSaveToDisk());
}

TEST_F(SaveDataManagerTest, TransferMovesAKeyAndItsSubKeysIntoTheNewKeysBucket) {
  auto& saveData = Initialise();
  const char* index = ZQXPromo::BucketXPromo::CAMPAIGN_INDEX;
  const char* reward = BucketProducts::VIDEO_REWARD_KEY;
  // A value under the bare key, without a sub-key, so the transfer has to move the key itself as
  // well as the names built on it.
  saveData.SetInt(index, 5);
  saveData.SetInt(index, 1, "7");
  saveData.SetLong(ZQXPromo::BucketXPromo::CAMPAIGN_INDEX_TIMESTAMP, 1700000000, "7_0");
  saveData.SetInt(ZQXPromo::BucketXPromo::IMPRESSIONS_COUNT, 9);
  // Already in the destination bucket under a name no moved entry will take, so it must remain
  // there unchanged.
  saveData.SetInt(reward, 4, "car");
  saveData.Save();

  // The two calls try an unregistered name on each side. Neither may move anything, since entries
  // taken from the source would otherwise have nowhere to go.
  saveData.TransferBucketKeyAndSubkeys(index, "unregistered_key");
  saveData.TransferBucketKeyAndSubkeys("unregistered_key", reward);
  EXPECT_EQ(saveData.GetInt(index, 0, "7"), 1) << "both keys must be registered";

  saveData.TransferBucketKeyAndSubkeys(index, reward);
  EXPECT_EQ(BucketOf(index).GetData(), (ZQCore::Json::Table{{"impressions_count", 9}}));
  // Each name keeps its remainder behind the new key: "campaign_index_7" becomes
  // "VIDEO_REWARD_KEY_7", and "campaign_index_timestamp_7_0" becomes
  // "VIDEO_REWARD_KEY_timestamp_7_0" because it shares the prefix. The values keep their kind, so
  // the 64-bit one is still text.
  EXPECT_EQ(BucketOf(reward).GetData(), (ZQCore::Json::Table{{"VIDEO_REWARD_KEY_car", 4},
                                                             {"VIDEO_REWARD_KEY_", 5},
                                                             {"VIDEO_REWARD_KEY_7", 1},
                                                             {"VIDEO_REWARD_KEY_timestamp_7_0", "1700000000"}}));
  saveData.Save();
  auto& again = Restart();
  EXPECT_EQ(again.GetInt(reward, 0, "7"), 1);
  // The moved timestamp is no longer reachable through its old key. What followed the shared
  // prefix is now part of the sub-key.
  EXPECT_EQ(again.GetLong(reward, 0, "timestamp_7_0"), 1700000000);
  EXPECT_EQ(again.GetInt(index, 0, "7"), 0);
}

TEST_F(SaveDataManagerTest, EveryBucketSurvivesARestart) {
  auto& saveData = Initialise();
  for (const BucketRow& row : FrameworkBuckets()) {
    // Each value spells out its own bucket and key, so an entry restored to the wrong bucket or
    // name would show up as a mismatch.
    for (const std::string& key : row.keys) saveData.SetString(key, row.storageKey + "/" + key, "_s");
  }
  saveData.Save();

  auto& again = Restart();
  for (const BucketRow& row : FrameworkBuckets()) {
    // Every bucket was changed, so each must have an entry of its own under its storage key.
    EXPECT_TRUE(PlayerPrefs::HasKey(row.storageKey)) << row.storageKey;
    for (const std::string& key : row.keys) EXPECT_EQ(again.GetString(key, "", "_s"), row.storageKey + "/" + key);
  }
}

TEST_F(SaveDataManagerTest, LegacyKeysAreCutByTheFirstBucketThatAnswers) {
  class Cutting : public GameBucket {
   public:
    // The key list is empty, so these buckets can only be reached through CutLegacyKey and not by
    // key routing.
    Cutting(std::string storageKey, std::string answer)
        : GameBucket(std::move(storageKey), {}), m_answer(std::move(answer)) {}
    std::optional<std::string> CutLegacyKey(std::string_view fullKey) override {
      // An empty optional means that the key is not this bucket's concern. That differs from an
      // answer holding empty text, which the first bucket below gives.
      if (!fullKey.starts_with("old.")) return std::nullopt;
      return m_answer;
    }
    std::string m_answer;
  };
  Hook hook({std::make_shared<Cutting>("BUCKET_A", ""), std::make_shared<Cutting>("BUCKET_B", "second"),
             std::make_shared<Cutting>("BUCKET_C", "third")});
  auto& saveData = Initialise(&hook);
  // BUCKET_A is asked first, but its empty text does not count as an answer. BUCKET_B supplies the
  // first usable one, and BUCKET_C's "third" is not used.
  EXPECT_EQ(saveData.CutLegacyKey("old.key"), "second");
  // When no bucket answers, the key comes back unchanged, so a caller can use the result without
  // checking for a missing one.
  EXPECT_EQ(saveData.CutLegacyKey("new.key"), "new.key");
}

}  // namespace
