/*
 * Declares the save buckets as types: each passes itself to FixedKeysBucket and supplies its
 * bucket key and the list of its value keys. No values are held here. Game code reads and writes a
 * value by its key constant without naming the bucket, as GameController does with
 * SLOW_DOWN_POWER_UP_ACTIVE and FallingSequence with CURRENT_LEVEL_FAILS.
 */
#pragma once
// The game's save buckets and their keys. The names are stored as they stand, misspellings included:
// a corrected name would read every existing player's value as the default.
#include <array>

#include "core/savedata/BucketBase.h"

// A new key needs both a constant and an entry in KEYS. The array's length is deduced from its
// entries, so the compiler doesn't notice a constant left out of the list.
class BucketProgress final : public ZQCore::SaveData::FixedKeysBucket<BucketProgress> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_PROGRESS";
  static constexpr const char* NUMBER_OF_ONE_LAST_CHANCE_USED = "NUMBER_OF_ONE_LAST_CHANCE_USED";
  static constexpr const char* HIGH_SCORE = "HIGH_SCORE";
  static constexpr const char* TIMES_HIGHSCORE_BEATEN = "TIMES_HIGHSCORE_BEATEN";
  static constexpr const char* GAMES_PLAYES = "GAMES_PLAYES";
  static constexpr const char* COMPLETED_FIRST_PLAY_FTUE = "COMPLETED_FIRST_PLAY_FTUE";
  static constexpr const char* CHLLENGES_COMPLETED = "CHLLENGES_COMPLETED";
  static constexpr const char* CURRENT_LEVEL = "CURRENT_LEVEL";
  // Read by GameController::ShouldApplySpeedMultiplier with false as the default; when set, the
  // car's top speed in a normal race is multiplied.
  static constexpr const char* SLOW_DOWN_POWER_UP_ACTIVE = "SLOW_DOWN_POWER_UP_ACTIVE";
  static constexpr const char* SHOW_SLOW_DOWN_X_SHOWN = "SHOW_SLOW_DOWN_X_SHOWN";
  // Deduced as nine const char* entries; an entry of another type would not compile.
  static constexpr std::array KEYS{NUMBER_OF_ONE_LAST_CHANCE_USED, HIGH_SCORE,     TIMES_HIGHSCORE_BEATEN,
                                   GAMES_PLAYES,                   COMPLETED_FIRST_PLAY_FTUE, CHLLENGES_COMPLETED,
                                   CURRENT_LEVEL,                  SLOW_DOWN_POWER_UP_ACTIVE, SHOW_SLOW_DOWN_X_SHOWN};
};

class BucketNotifications final : public ZQCore::SaveData::FixedKeysBucket<BucketNotifications> {
 public:
  // Refer to this through BUCKET_KEY: a literal typed from the class name would not match the
  // stored spelling.
  static constexpr const char* BUCKET_KEY = "BUCKET_NOTIFICATOINS";
  // The trailing underscore belongs to the key, which is listed in KEYS exactly so, with nothing
  // appended.
  static constexpr const char* NOTIFICATION_CLIENT_ID_KEY_ = "NOTIFICATION_CLIENT_ID_KEY_";
  static constexpr const char* SHOW_AMBIENT_CUSTOMISE_FTUE = "SHOW_AMBIENT_CUSTOMISE_FTUE";
  static constexpr const char* HAS_SEEN_AMBIENT_CUSTOMISE_FTUE = "HAS_SEEN_AMBIENT_CUSTOMISE_FTUE";
  static constexpr std::array KEYS{NOTIFICATION_CLIENT_ID_KEY_, SHOW_AMBIENT_CUSTOMISE_FTUE,
                                   HAS_SEEN_AMBIENT_CUSTOMISE_FTUE};
};

class BucketSwervixTheme final : public ZQCore::SaveData::FixedKeysBucket<BucketSwervixTheme> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_SWERVIX_THEME";
  static constexpr const char* AVAILABLE_THEMES = "AVAILABLE_THEMES";
  static constexpr const char* CURRENT_AUTO_THEME_INDEX = "CURRENT_AUTO_THEME_INDEX";
  static constexpr std::array KEYS{AVAILABLE_THEMES, CURRENT_AUTO_THEME_INDEX};
};

class BucketFreePrize final : public ZQCore::SaveData::FixedKeysBucket<BucketFreePrize> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_FREEPRIZE";
  // Present-day epoch milliseconds don't fit in 32 bits, so the value needs a 64-bit integer.
  static constexpr const char* LAST_USED_TIME = "LAST_USED_TIME";  // epoch milliseconds
  static constexpr std::array KEYS{LAST_USED_TIME};
};

class BucketThemeManager final : public ZQCore::SaveData::FixedKeysBucket<BucketThemeManager> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_THEME_MANAGER";
  // Lower case, unlike the key beside it; the case is part of the stored text.
  static constexpr const char* THEME_SAVE_DATA = "theme_save_data";
  static constexpr const char* LAST_INV_ITEM_UNLOCKED_CLIENT_ID = "LAST_INV_ITEM_UNLOCKED_CLIENT_ID";
  static constexpr std::array KEYS{THEME_SAVE_DATA, LAST_INV_ITEM_UNLOCKED_CLIENT_ID};
};

class BucketOnboardingLevelSkip final : public ZQCore::SaveData::FixedKeysBucket<BucketOnboardingLevelSkip> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_ONBOARDING_LEVEL_SKIP";
  static constexpr const char* DIFFICULTY_ADJUSTED_LEVEL_OFFSET = "DIFFICULTY_ADJUSTED_LEVEL_OFFSET";
  // Raised by FallingSequence when the car falls with no last chance left and cleared when a
  // normal race is finished, so it counts the failures since then.
  static constexpr const char* CURRENT_LEVEL_FAILS = "CURRENT_LEVEL_FAILS";
  static constexpr std::array KEYS{DIFFICULTY_ADJUSTED_LEVEL_OFFSET, CURRENT_LEVEL_FAILS};
};

namespace OldCore::XP {

// The experience system's level and points; the game registers it after its six own buckets.
class BucketXP final : public ZQCore::SaveData::FixedKeysBucket<BucketXP> {
 public:
  static constexpr const char* BUCKET_KEY = "BUCKET_XP";
  // The constants are upper case but the stored keys are lower case, so searching saved data for
  // EXPERIENCE finds a different text from the one written here.
  static constexpr const char* EXPERIENCE = "experience";
  // The experience level, separate from CURRENT_LEVEL in BucketProgress.
  static constexpr const char* LEVEL = "level";
  static constexpr const char* HAS_SEEN_FTUE = "has_seen_ftue";
  static constexpr const char* NUMBER_OF_PRIZE_UNLOCKS = "number_of_prize_unlocks";
  static constexpr std::array KEYS{EXPERIENCE, LEVEL, HAS_SEEN_FTUE, NUMBER_OF_PRIZE_UNLOCKS};
};

}  // namespace OldCore::XP
