// The settings document: the constructor document, its root keys, the game-id freshness rule run
// through the object cache, a reply in the back end's form, and the accessors.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "engine/DeviceClock.h"
#include "engine/Files.h"
#include "server/ObjectMapping.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "settings/SettingsTest.h"

namespace {

using namespace SettingsTest;
using namespace ZQGameSettings::GameSettings;
using ZQCore::Json::Table;
using ZQServer::Server::ResponseObjectHandler;
using ZQServer::Server::ServerCache;

using SettingsDocument = SettingsFixture;

// Follows a settings document from its constructor, through decoding and caching, to the accessors
// that read it. ReadSettings turns JSON text straight into a document, while ResponseObjectHandler
// decodes a whole reply and stores its document in a ServerCache. The cache keeps or replaces its
// copy by the document's IsNewer rule, so several tests compare object pointers to see which of
// two documents survived. The root key list below is the expected order for both the written table
// and the registered mapping.
const std::vector<std::string>& RootKeys() {
  // Built at the first call and left allocated, so no destructor runs at exit. The list is
  // compared as a sequence, so a new key has to go in at its exact place.
  static const auto* keys = new std::vector<std::string>{
      "object_id", "object_type", "deleted_on", "created_on", "updated_on",
      // the SDK's
      "adPlacementProviderWaterfall", "adSettings", "audioSettings", "abGroup", "analyticsSampling",
      "crossPromotionGlobalSettings", "firehoseSettings", "forceConnectionSettings", "gameCoreSettings", "gdpr",
      "gameID", "idfaSettings", "nimbaSettings", "links", "marketSettings", "mutationHistorySettings",
      "pushNotificationInfos", "pushNotificationSettings", "ratingsSettings", "webImageSettings",
      "tenjinAttributionSettings", "appsFlyerAttributionSettings", "xPromoSettings", "adSettingsIronSource",
      "huqSettings", "surveyGameSettings",
      // the game's
      "noAdsClientID", "spawnController", "carSettings", "customiseScreenGameSettings", "tutorialSettings",
      "performanceSettings", "freePrizeSettings", "inGameSettings", "questSettings", "dynamicDifficultySettings",
      "gameOverSettings", "XpSystemSettings"};  // immutable: nothing to reset
  return *keys;
}

TEST_F(SettingsDocument, ListsItsRootKeysInOrder) {
  GameSettings settings;
  std::vector<std::string> written;
  for (const auto& [key, value] : settings.GenerateHashTable(false)) written.push_back(key);
  // Five identity keys, 26 of the SDK's and 12 of the game's.
  EXPECT_EQ(written.size(), 43u);
  EXPECT_EQ(written, RootKeys());
  // The mapping gives the keys without any document, so this checks the registration apart from
  // the writing.
  EXPECT_EQ(ZQServer::Server::ServerObjectMappings::GetKeys(typeid(GameSettings)), RootKeys());
}

TEST_F(SettingsDocument, TheConstructorDocumentHoldsExactlyItsRecords) {
  GameSettings settings;
  // Past the identity keys: an absent record writes an empty table, absent text and lists null.
  const Table written = settings.GenerateHashTable(false);
  std::vector<std::string> held;
  // Starts after the five identity keys, object_id to updated_on.
  for (std::size_t i = 5; i < written.size(); ++i) {
    const auto& [key, value] = written.EntryAt(i);
    const Table* record = value.AsTable();
    // A table counts as held when it has entries, anything else when it is not null. Both forms of
    // an absent value are left out this way.
    if (record ? !record->empty() : !value.IsNull()) held.push_back(key);
  }
  EXPECT_EQ(held, (std::vector<std::string>{"audioSettings", "abGroup", "gdpr", "ratingsSettings", "spawnController",
                                            "carSettings", "customiseScreenGameSettings", "tutorialSettings",
                                            "performanceSettings", "freePrizeSettings", "inGameSettings",
                                            "questSettings", "gameOverSettings", "XpSystemSettings"}));
  EXPECT_EQ(settings.abGroup, "default");
  EXPECT_FALSE(settings.audioSettings->enableMusic);
  EXPECT_FALSE(settings.audioSettings->enableSFX);
  // Absent text reads as an empty string in the field but is written as null, so gameID and
  // noAdsClientID are missing from the held list.
  EXPECT_EQ(settings.gameID, "");
  EXPECT_EQ(settings.noAdsClientID, "");
  EXPECT_FALSE(settings.dynamicDifficultySettings);
  // This record exists in the document but has no root key, so the table above cannot show it and
  // the field is checked directly.
  ASSERT_TRUE(settings.currencySettings);
  EXPECT_EQ(settings.currencySettings->currencyRewardToGiveOnRatingHigh, 100);
  ASSERT_TRUE(settings.xpSystemSettings->xpGiveAways);
  EXPECT_EQ(settings.xpSystemSettings->xpGiveAways->rateUs, "");
  EXPECT_EQ(settings.xpSystemSettings->xpGiveAways->giveAwayID, "");

  // Each document has records of its own.
  GameSettings other;
  // Changes the second document's nested records in place. If the constructor handed out shared
  // defaults, the first document would now show no countries and the text "changed".
  other.gdpr->euCountries->clear();
  other.xpSystemSettings->xpGiveAways->rateUs = "changed";
  EXPECT_EQ(settings.gdpr->euCountries->size(), 29u);
  EXPECT_EQ(settings.xpSystemSettings->xpGiveAways->rateUs, "");
}

TEST_F(SettingsDocument, OnlyACopyOfThisGameMayReplaceTheCachedOne) {
  // With no cached copy to compare against, the game id alone decides. It must be present and
  // match in case, so "Swervix" is refused.
  EXPECT_FALSE(ReadSettings("{}")->IsNewer(nullptr));
  EXPECT_FALSE(ReadSettings(R"({"gameID": "Swervix"})")->IsNewer(nullptr));
  EXPECT_TRUE(ReadSettings(R"({"gameID": "swervix"})")->IsNewer(nullptr));

  struct Case {
    const char* name;
    const char* incoming;
    bool replaced;
  };
  const Case cases[] = {
      {"another game, later", R"({"gameID": "other", "updated_on": 6})", false},
      {"no game id, later", R"({"updated_on": 6})", false},
      {"this game, later", R"({"gameID": "swervix", "updated_on": 6})", true},
      {"this game, same time", R"({"gameID": "swervix", "updated_on": 5})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cache for each case, so a document accepted in one case is not the copy the next is
    // measured against.
    const auto cache = std::make_shared<ServerCache>(nullptr);
    const auto cached = ReadSettings(R"({"object_id": "settings", "gameID": "swervix", "updated_on": 5})");
    cache->SetObject("settings", cached);
    // Read out before the second SetObject, which renews the time.
    const int64_t before = cache->GetObject("settings")->createdTime;
    // Two seconds, which the creation time shows as 2000 ms.
    Engine::DeviceClock::Advance(2);

    const auto incoming = ReadSettings(c.incoming);
    cache->SetObject("settings", incoming);
    const auto now = cache->GetObject("settings");
    // A pointer comparison: the cache holds either the very object passed in or the one it had.
    EXPECT_EQ(now->objectData, c.replaced ? incoming : cached);
    // Holds for all four cases: a refused document leaves the cached object in place but still
    // renews its creation time.
    EXPECT_EQ(now->createdTime, before + 2000);
  }
}

TEST_F(SettingsDocument, TheBackEndsReplyDecodesIntoATypedSettingsHelper) {
  ZQServer::Server::RegisterSharedServerObjects();
  const auto cache = std::make_shared<ServerCache>(nullptr);

  // Building the handler already decodes the reply and stores the document in the cache; the
  // helper lookups then find that same object.
  const ResponseObjectHandler first(
      Data(R"({"settings": {"gameID": "swervix", "updated_on": 5, "inGameSettings": {"pickupCoinValue": 2},
                            "gdpr": {"enabled": true, "euCountries": ["FR"], "showGDPRReminderEveryX": 7}}})"),
      cache);
  const auto settings = first.GetHelperObject<GameSettings>("settings");
  ASSERT_NE(settings, nullptr);
  // Without a name the helper is found by its type, and it is the same object.
  EXPECT_EQ(first.GetHelperObject<GameSettings>(), settings);
  // The reply sends neither an id nor a type, so both are filled in during decoding.
  EXPECT_EQ(settings->objectID, "settings");
  EXPECT_EQ(settings->objectType, "game");
  EXPECT_EQ(settings->updatedOn, 5);
  EXPECT_EQ(settings->inGameSettings->pickupCoinValue, 2);
  // A record sent in part keeps the defaults for its other fields: the coin value is the 2 that
  // was sent, the bonus the default 10.
  EXPECT_EQ(settings->inGameSettings->levelCompleteBonusCoins, 10);
  EXPECT_TRUE(settings->gdpr->enabled);
  EXPECT_EQ(cache->GetObject("settings")->objectData, settings);

  // A later copy without consent settings has their defaults, not the previous copy's.
  const ResponseObjectHandler second(Data(R"({"settings": {"gameID": "swervix", "updated_on": 6}})"), cache);
  const auto fetched = second.GetHelperObject<GameSettings>("settings");
  ASSERT_NE(fetched, nullptr);
  EXPECT_NE(fetched, settings);
  EXPECT_EQ(cache->GetObject("settings")->objectData, fetched);
  EXPECT_FALSE(fetched->gdpr->enabled);
  // Back to the 29 default countries, not the single "FR" of the first reply. In the same way the
  // reminder is 2 instead of 7 and the coin value 1 instead of 2.
  EXPECT_EQ(fetched->gdpr->euCountries->size(), 29u);
  EXPECT_EQ(fetched->gdpr->showGDPRReminderEveryX, 2);
  EXPECT_EQ(fetched->inGameSettings->pickupCoinValue, 1);
}

TEST_F(SettingsDocument, TheStandInsDocumentReplacesAnOlderCachedCopy) {
  ZQServer::Server::RegisterSharedServerObjects();
  const auto fixture =
      std::filesystem::path(SWERVIX_ASSETS_DIR).parent_path() / "tools/backend/fixtures/games-settings.json";
  const std::optional<std::string> text = Engine::Files::ReadAll(fixture);
  ASSERT_TRUE(text) << fixture;
  const auto cache = std::make_shared<ServerCache>(nullptr);
  // Dated 1, so a fixture file with any later date wins. The check on updatedOn further down
  // states that condition.
  const auto cached = ReadSettings(R"({"object_id": "settings", "gameID": "swervix", "updated_on": 1})");
  cache->SetObject("settings", cached);

  const ResponseObjectHandler reply(Data(*text), cache);
  // Sent as the helper "settings", which the decoder makes the settings document.
  EXPECT_EQ(reply.GetNumHits(), 0);
  const auto fetched = reply.GetHelperObject<GameSettings>();
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->objectID, "settings");
  EXPECT_EQ(fetched->gameID, "swervix");
  EXPECT_NE(fetched, cached);
  EXPECT_GT(fetched->updatedOn, 1);
  EXPECT_EQ(cache->GetObject("settings")->objectData, fetched);
}

TEST_F(SettingsDocument, AccessorsAnswerTheirRecordsOrNone) {
  const GameSettings none;
  EXPECT_EQ(none.GetAdSettings(), nullptr);
  // Without ad settings the cool-down reads as 0, so callers need no check of their own.
  EXPECT_EQ(none.GetInterstitialGlobalCoolDown(), 0);
  EXPECT_EQ(GameSettingsExtensions::GetForceConnectionSettings(none), nullptr);
  EXPECT_EQ(GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(none), nullptr);
  // The ratings record can be dereferenced here because the constructor makes one, with ratings
  // disabled.
  EXPECT_FALSE(RatingExtension::GetRatingEnabled(*none.ratingsSettings));

  const auto sent = ReadSettings(R"({"adSettings": {"interstitialGlobalCoolDown": 45000},
      "forceConnectionSettings": {"enabled": true}, "adPlacementProviderWaterfall": {"reward": ["IronSource"]},
      "ratingsSettings": {"enabled": true}})");
  ASSERT_NE(sent->GetAdSettings(), nullptr);
  // The accessor hands out the document's own record, not a copy.
  EXPECT_EQ(sent->GetAdSettings(), sent->adSettings);
  EXPECT_EQ(sent->GetInterstitialGlobalCoolDown(), 45000);
  EXPECT_EQ(GameSettingsExtensions::GetForceConnectionSettings(*sent), sent->forceConnectionSettings);
  EXPECT_TRUE(GameSettingsExtensions::GetForceConnectionSettings(*sent)->enabled);
  EXPECT_EQ(GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(*sent), sent->adPlacementProviderWaterfall);
  EXPECT_TRUE(RatingExtension::GetRatingEnabled(*sent->ratingsSettings));
}

}  // namespace
