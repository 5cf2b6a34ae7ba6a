// The shipped English file against the game's key catalogue and the keys the shipped settings name.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/json/Value.h"
#include "core/localisation/TextManager.h"
#include "core/utils/JSON.h"
#include "engine/Resources.h"
#include "gameplay/LocalisationKeys.h"
#include "settings/GameSettings.h"

namespace {

using ZQLocalisation::Localisation::TextManager;

// The text that Get returns for an unknown key; ExpectText compares against it because such an
// answer is not empty.
constexpr const char* kMissing = "-KEY NOT FOUND-";

class LocalisationCatalogue : public testing::Test {
 protected:
  void SetUp() override {
    text.Initialise("en");
    // A clean load logs nothing. The first log line is only read when the assertion fails, and
    // then there is at least one.
    ASSERT_TRUE(world.logLines().empty()) << world.logLines().front().text;
    ASSERT_EQ(text.GetCurrentLanguage(), "en");
  }

  // Uses EXPECT rather than ASSERT, so one run reports every key without a text, each by name.
  void ExpectText(const std::string& key) {
    const std::string found = text.Get(key);
    EXPECT_FALSE(found.empty()) << key;
    EXPECT_NE(found, kMissing) << key;
  }

  // Declared before the text manager, so the world is built first and destroyed last.
  Engine::Testing::World world;
  TextManager text;
};

TEST_F(LocalisationCatalogue, EveryKeyOfTheGameHasAText) {
  for (std::string_view key : LocalisationKeys::ALL) ExpectText(std::string(key));
  // These pin the spelling of the constants: an underscore in the name stands for a dot in the
  // key, and a name without one is the key itself.
  EXPECT_STREQ(LocalisationKeys::GameOverUI_LevelFailed, "GameOverUI.LevelFailed");
  EXPECT_STREQ(LocalisationKeys::IDFAstrings, "IDFAstrings");
  EXPECT_STREQ(LocalisationKeys::CustomieScreen_Equip, "CustomieScreen.Equip");
}

TEST_F(LocalisationCatalogue, EveryKeyTheShippedSettingsNameHasAText) {
  const std::optional<std::string> file = Engine::Resources::LoadText("Configs/GameSettings");
  ASSERT_TRUE(file);
  bool decoded = false;
  const ZQCore::Json::Value value = JSON::JsonDecode(*file, decoded);
  // Both conditions are needed before AsTable is dereferenced below.
  ASSERT_TRUE(decoded && value.IsTable());
  auto settings = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
  settings->ParseResponse(*value.AsTable(), true);

  std::vector<std::string> keys;
  ASSERT_TRUE(settings->pushNotificationInfos);
  for (const auto& info : *settings->pushNotificationInfos) {
    keys.push_back(info->title);
    keys.push_back(info->message);
  }
  if (const auto& gameOver = settings->gameOverSettings) {
    for (const std::string& key : {gameOver->slowDownPowerUpTitle, gameOver->slowDownPowerUpBodyDesc}) {
      // An empty setting names no key, so there is nothing to look up.
      if (!key.empty()) keys.push_back(key);
    }
  }
  // Keeps the check from passing on a nearly empty list; three notifications with a title and a
  // message each already give six keys.
  EXPECT_GE(keys.size(), 6u);
  for (const std::string& key : keys) ExpectText(key);
}

TEST_F(LocalisationCatalogue, FormattedTextsHoldTheirPlaceholder) {
  const char* formatted[] = {
      "Generic.Level",          "GameOverUI.LevelFailed",          "GameOverStats.UnlockXLevels",
      "PopUpLevelUnlock.UnlocksAt", "CustomiseCell.WatchVideo",    "FreePrizePopUp.Hour",
      "FreePrizePopUp.Min",     "FreePrizeVideoPopup.RemoveTime",  "PopUpNeedMoreCoins.Coin",
      "SlowDownPopUp.Percentage", "XPBar.ToolTipText",             "RatingWidget.Title",
      "Feedback.EmailRecipient", "Feedback.EmailSubject",          "Feedback.EmailBody",
      "SettingsScreen.EmailBody",
  };
  // A missing key fails here as well, since the not-found text has no placeholder.
  for (const char* key : formatted) EXPECT_NE(text.Get(key).find("{0}"), std::string::npos) << key;
  // Shown unformatted, or formatted with no argument: a brace would show as written.
  for (const char* key : {"GameOverStats.Congrats", "SettingsScreen.EmailSubject"}) {
    EXPECT_EQ(text.Get(key).find('{'), std::string::npos) << key;
  }
}

}  // namespace
