// The level list: the choice of a level for a counter (offset, wrap and its guards), the skip for
// players who rarely fail, the won level, the replies that build the list, the fetch for a new
// player, and the theme a level unlocks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/UmbrellaFakes.h"
#include "core/interface/CoreUIInterface.h"
#include "core/notifications/NotificationRefresher.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "frontend/PopUpNewThemeUnlocked.h"
#include "gameplay/DynamicDifficultyExtensions.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameFixture.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/EconomyRecords.h"
#include "server/Player.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerEvents.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"
#include "settings/GameSettings.h"
#include "settings/LevelDocuments.h"

namespace {

using ZQCore::Umbrella;
using Level = SwervixServerObject::Level;
using Document = ZQGameSettings::GameSettings::GameSettings;
using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;
using Names = std::vector<std::string>;

// Feeds LevelManager from three sides, namely save data, a fake settings document and hand-made
// server replies, and checks which level comes out and what is written back. A level list arrives
// either directly through SetLevels or as a JSON reply passed to the callbacks of a queued fetch.
// The saved counter plus the saved offset then picks an entry. The derived fixture adds a fake
// market that records its calls, so the theme tests can compare the exact sequence. LevelManager
// is a singleton, so tests set the state they depend on before asking it anything.
class LevelListTest : public GameTest::GameFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, as the objects created below need its world. The registrations
    // must be done before a reply is parsed, because they tie object types such as "swervix_level"
    // and "level_order" to their records.
    GameFixture::SetUp();
    Umbrella::InitialiseGameSettingsUmbrella(&settings);
    Engine::GameObject::Create("Server")->AddComponent<ProjectServerInterface>()->RegisterServerObjects();
    ZQServer::Server::RegisterSharedServerObjects();
  }

  static LevelManager& Levels() { return *LevelManager::Instance(); }
  // `count` records named "l0", "l1", … in that order.
  static void GiveLevels(int count) {
    std::vector<LevelManager::LevelRecord> levels;
    for (int i = 0; i < count; ++i) {
      auto level = std::make_shared<Level>();
      level->objectID = "l" + std::to_string(i);
      levels.push_back(level);
    }
    Levels().SetLevels(levels);
  }
  void RepeatLast(int count) {
    // Replaces the whole document, so settings a test put there earlier are gone; the other
    // sections stay at their defaults.
    settings.document = std::make_shared<Document>();
    settings.document->inGameSettings = std::make_shared<SwervixServerObject::InGameSettings>();
    settings.document->inGameSettings->repeatLastXLevels = count;
  }
  static Names Ids() {
    Names ids;
    // A null entry is written as "null" so that it shows in a failed comparison and does not crash
    // the helper.
    for (const auto& level : Levels().GetLevels()) ids.push_back(level ? level->objectID : "null");
    return ids;
  }
  // A level reply: one hit per id, and an order record unless `order` is none.
  Handler Reply(const Names& hits, const std::optional<Names>& order) {
    // For hits {a, b} and order {b, a} the text holds a with seed 1 and b with seed 2, a top-level
    // "order" of a, b, and an order record listing b, a. The two orders differ on purpose of the
    // arguments, so a result of b, a can only have come from the record.
    std::string json = R"({"hits": {)";
    for (size_t i = 0; i < hits.size(); ++i) {
      // The seed is the hit's position plus one, which lets a test tell whether a record kept its
      // own data after being moved.
      json += (i ? "," : "") + std::string("\"") + hits[i] + R"(": {"object_type": "swervix_level", "object_id": ")" +
              hits[i] + R"(", "seed": )" + std::to_string(i + 1) + "}";
    }
    json += R"(}, "order": [)";
    for (size_t i = 0; i < hits.size(); ++i) json += (i ? ",\"" : "\"") + hits[i] + "\"";
    json += R"(], "helper_objects": {)";
    // Without an order the helper objects are an empty table, which is the case where the reply
    // cannot build a list.
    if (order) {
      json += R"("order": {"object_type": "level_order", "object_id": "order", "ordered_level_ids": [)";
      for (size_t i = 0; i < order->size(); ++i) json += (i ? ",\"" : "\"") + (*order)[i] + "\"";
      json += "]}";
    }
    json += "}}";
    // A cache per reply: each reply's records stand on their own, as fresh documents would.
    caches.push_back(std::make_shared<ZQServer::Server::ServerCache>(nullptr));
    return std::make_shared<ZQServer::Server::ResponseObjectHandler>(ServerTest::Data(json), caches.back());
  }

  CoreTest::FakeGameSettings settings;
  // Holds the caches until the fixture ends, so they outlast the handlers made from them within a
  // test.
  std::vector<std::shared_ptr<ZQServer::Server::ServerCache>> caches;
};

TEST_F(LevelListTest, TheWrapRepeatsTheLevelsBeforeTheLastAndItsGuardsAlwaysAnswer) {
  struct Row {
    int levels;
    std::optional<int> repeat;  // none: no settings document
    int offset;
    int counter;
    std::optional<int> entry;
  };
  // With 10 levels the last index, 9, is never chosen. Counters up to 8 map to themselves; from 9
  // on, a repeat of 5 cycles through 4 to 8, as 9 - 5 + (counter - 9) % 5. Counter 13 gives 4 + 4
  // = 8, and 14 gives 4 + 0 = 4. An offset of 3 turns counter 2 into 5.
  const Row rows[] = {
      {10, 5, 0, 0, 0},   {10, 5, 0, 8, 8},   {10, 5, 0, 9, 4},     {10, 5, 0, 10, 5},    {10, 5, 0, 13, 8},
      {10, 5, 0, 14, 4},  {10, 5, 3, 2, 5},   {10, 0, 0, 9, 4},     {10, -3, 0, 9, 4},    {10, 20, 0, 9, 0},
      {10, 20, 0, 17, 8}, {10, {}, 0, 9, 4},  {1, 5, 0, 0, 0},      {1, 5, 0, 1, 0},      {1, 5, 0, 50, 0},
      {0, 5, 0, 0, {}},   {10, 5, 0, 2000000000, 5}, {2, 5, 0, 7, 0},
  };
  // The guard rows: a repeat of 0, -3 or none counts as 5, so counter 9 gives 4. A repeat of 20 is
  // held to the 9 playable levels, so counter 9 gives 0 and 17 gives 8. With two levels only index
  // 0 is left to repeat, a single level always answers 0, and an empty list has no entry at all.
  for (const Row& row : rows) {
    GiveLevels(row.levels);
    if (row.repeat) {
      RepeatLast(*row.repeat);
    } else {
      settings.document = nullptr;
    }
    // Written for every row, zero included, so that the one row with an offset of 3 does not shift
    // the rows after it.
    Umbrella::Core().SetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, row.offset);
    const std::string shown = std::to_string(row.levels) + " levels, repeat " +
                              (row.repeat ? std::to_string(*row.repeat) : "none") + ", counter " +
                              std::to_string(row.counter);
    EXPECT_EQ(Levels().WrapLevelIndex(row.counter), row.entry) << shown;
    // Asks for the record as well as the index: both must agree, and an empty list must give null
    // where the index is none.
    const auto level = Levels().GetLevelDataFromIndex(row.counter);
    EXPECT_EQ(level ? std::optional<std::string>(level->objectID) : std::nullopt,
              row.entry ? std::optional<std::string>("l" + std::to_string(*row.entry)) : std::nullopt)
        << shown;
  }
  EXPECT_EQ(Levels().RepeatLastIndexValue(), 5) << "the last row's settings say 5";
  settings.document = nullptr;
  EXPECT_EQ(Levels().RepeatLastIndexValue(), LevelManager::REPEAT_LAST_X_DEFAULT);
}

TEST_F(LevelListTest, AnEmptyListWarnsOncePerFetch) {
  EXPECT_EQ(Levels().GetLevelDataForCurrentLevel(), nullptr);
  EXPECT_EQ(Levels().GetLevelDataFromIndex(3), nullptr);
  // Counts matching lines in the whole log, so the expected number is a running total: 1 after two
  // lookups, 2 after the fetch and one more lookup.
  auto warnings = [&] {
    int count = 0;
    for (const auto& line : world().logLines()) count += line.text.find("level list is empty") != std::string::npos;
    return count;
  };
  EXPECT_EQ(warnings(), 1);
  // The fetch is queued and no reply is delivered here, so the list is still empty; what changes
  // is that the warning may be given once more.
  Levels().FetchLevels();
  EXPECT_EQ(Levels().GetLevelDataFromIndex(0), nullptr);
  EXPECT_EQ(warnings(), 2);
}

TEST_F(LevelListTest, TheSkipTakesTheFirstMatchingRuleAndNeverReachesTheFinish) {
  auto dynamic = std::make_shared<SwervixServerObject::DynamicDifficultySettings>();
  dynamic->startLevelNumber = 0;
  dynamic->finishLevelNumber = 20;
  auto rule = [](int failCount, int skip) {
    auto setting = std::make_shared<SwervixServerObject::DynamicDifficultySettings::SkipSetting>();
    setting->failCount = failCount;
    setting->levelsToSkip = skip;
    return setting;
  };
  // A rule matches when the fails do not exceed its failCount, and the first match wins. With 0
  // fails both rules fit and the first gives 5; with 1 fail only the second fits and gives 2; with
  // 3 fails none does. The null entry between them must be stepped over.
  dynamic->skipSettings = std::vector<std::shared_ptr<SwervixServerObject::DynamicDifficultySettings::SkipSetting>>{rule(0, 5), nullptr, rule(2, 2)};
  const struct {
    // At level 18 the rule asks for 5, but only 1 is left before level 19, the last one below the
    // finish of 20. Level 19 therefore skips 0, and levels 20 and -1 lie outside the range from
    // start to finish.
    int level, fails, skip;
  } rows[] = {{3, 0, 5}, {3, 1, 2}, {3, 3, 0}, {18, 0, 1}, {19, 0, 0}, {20, 0, 0}, {-1, 0, 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(DynamicDifficultyExtensions::GetLevelsToSkip(dynamic, row.level, row.fails), row.skip)
        << "level " << row.level << ", fails " << row.fails;
  }
  // Missing settings mean no skip, so a caller may pass null.
  EXPECT_EQ(DynamicDifficultyExtensions::GetLevelsToSkip(nullptr, 3, 0), 0);
}

TEST_F(LevelListTest, AWonLevelSavesTheSkipClearsTheFailsAndCountsOn) {
  settings.document = std::make_shared<Document>();
  auto dynamic = std::make_shared<SwervixServerObject::DynamicDifficultySettings>();
  dynamic->finishLevelNumber = 20;
  auto setting = std::make_shared<SwervixServerObject::DynamicDifficultySettings::SkipSetting>();
  setting->failCount = 1;
  setting->levelsToSkip = 2;
  dynamic->skipSettings = std::vector<std::shared_ptr<SwervixServerObject::DynamicDifficultySettings::SkipSetting>>{setting};
  settings.document->dynamicDifficultySettings = dynamic;
  ZQCore::CoreAccess& core = Umbrella::Core();
  core.SetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, true);
  // The win starts from offset 3, 1 fail and level 4. One fail matches the rule, so its skip of 2
  // makes the offset 5, and the level moves on to 5. The adjusted level is then 5 + 5 = 10.
  core.SetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, 3);
  core.SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 1);
  Levels().SetLevel(4);

  Levels().LevelComplete();
  // The fallback passed to each read differs from the expected value, so a key that was never
  // written cannot pass by accident.
  EXPECT_FALSE(core.GetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, true));
  EXPECT_EQ(core.GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, -1), 0);
  EXPECT_EQ(core.GetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, -1), 5);
  EXPECT_EQ(core.GetInt(BucketProgress::CURRENT_LEVEL, -1), 5);
  EXPECT_EQ(Levels().GetCurrentLevel(), 5);
  EXPECT_EQ(Levels().GetAdjustedCurrentLevel(), 10);

  Levels().LevelComplete();  // fails 0 now: the rule for 1 fail still matches
  EXPECT_EQ(core.GetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, -1), 7);
  EXPECT_EQ(core.GetInt(BucketProgress::CURRENT_LEVEL, -1), 6);
}

TEST_F(LevelListTest, TheCounterIsReadBackFromSaveData) {
  // Written straight to save data and not through SetLevel, so GetCurrentLevel can only get the 7
  // from there.
  Umbrella::Core().SetInt(BucketProgress::CURRENT_LEVEL, 7);
  EXPECT_EQ(Levels().GetCurrentLevel(), 7);
  // Eight levels end at index 7, so counter 7 already counts as complete while 6 is the last one
  // still to play.
  GiveLevels(8);
  EXPECT_TRUE(Levels().AllLevelsComplete()) << "the last entry is never played";
  Levels().SetLevel(6);
  EXPECT_FALSE(Levels().AllLevelsComplete());
  EXPECT_EQ(Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, -1), 6);
}

TEST_F(LevelListTest, RepliesFollowTheOrderRecordAndKeepTheListWhenTheyCannotBuildOne) {
  // The hits are given as a, b, c with seeds 1, 2, 3, and the record moves c to the front, so the
  // first entry must carry seed 3.
  Levels().GetLevelsSuccess(Reply({"a", "b", "c"}, Names{"c", "a", "b"}));
  EXPECT_EQ(Ids(), (Names{"c", "a", "b"}));
  EXPECT_EQ(Levels().GetLevels()[0]->seed, 3);

  Levels().GetLevelsSuccess(Reply({"a", "b", "c"}, Names{"b", "x", "a"}));
  EXPECT_EQ(Ids(), (Names{"b", "a"})) << "an ordered id without a hit is skipped";
  Levels().GetLevelsSuccess(Reply({"a", "b"}, Names{"a"}));
  EXPECT_EQ(Ids(), (Names{"a"})) << "no more ids than the order holds";

  // From here on the replies cannot produce a list: one has no order record, the other names only
  // ids without a hit. Both must leave the earlier {a} in place and log a warning, since replacing
  // it would leave the player without levels.
  Levels().GetLevelsSuccess(Reply({"a", "b"}, std::nullopt));
  EXPECT_EQ(Ids(), (Names{"a"}));
  world().ExpectLog(Engine::Log::Level::Warning, "no level order");
  Levels().GetLevelsSuccess(Reply({"a", "b"}, Names{"y", "z"}));
  EXPECT_EQ(Ids(), (Names{"a"}));
  world().ExpectLog(Engine::Log::Level::Warning, "no level of the level order");
}

TEST_F(LevelListTest, AFetchEmptiesTheListAndTheCachedThenTheFreshAnswerEachRebuildIt) {
  GiveLevels(3);
  Levels().FetchLevels();
  // The list is emptied as soon as the fetch is made, before any answer, so lookups in between
  // must cope with having no level.
  EXPECT_TRUE(Levels().GetLevels().empty());
  ASSERT_EQ(server().queued.size(), 1u);
  // A reference into the queue, valid here because the test makes no further request that could
  // move the entries.
  const auto& queued = server().queued[0];
  EXPECT_EQ(queued.request.endpoint, "swervix/levels");
  EXPECT_EQ(queued.cacheTimeout, 5000);
  // The test plays the server's part by calling the stored callbacks itself. Each answer replaces
  // the whole list and does not add to it: two levels from the cache, then three from the fresh
  // reply.
  queued.cache(Reply({"a", "b"}, Names{"b", "a"}));
  EXPECT_EQ(Ids(), (Names{"b", "a"}));
  queued.finished(Reply({"a", "b", "c"}, Names{"a", "b", "c"}));
  EXPECT_EQ(Ids(), (Names{"a", "b", "c"}));
  queued.error(ZQCore::Json::Table());
  EXPECT_EQ(Ids(), (Names{"a", "b", "c"})) << "a failed fetch changes nothing";
}

TEST_F(LevelListTest, ANewPlayerFetchesAgainAndAGoneManagerHearsNothing) {
  Levels().FetchLevels();
  // The event alone causes the second request; the test does not call FetchLevels again.
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(std::make_shared<ZQServer::Requests::Player>());
  ASSERT_EQ(server().queued.size(), 2u);
  EXPECT_EQ(server().queued[1].request.method, "GET");
  EXPECT_EQ(server().queued[1].request.endpoint, "swervix/levels");

  // Copied out of the queue, so the callback can still be called after the manager is gone.
  const auto stale = server().queued[1].finished;
  Engine::Object::Destroy(Levels().gameObject());
  // Destroy takes effect with the step, so the late reply and the second event below both arrive
  // after the manager's end. The queue staying at 2 shows that its listener went with it.
  world().Step(FRAME);
  stale(Reply({"a"}, Names{"a"}));  // nothing to reach
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(std::make_shared<ZQServer::Requests::Player>());
  EXPECT_EQ(server().queued.size(), 2u);
}

// The market's theme products and what the player owns.
class ThemeMarket : public CoreTest::FakeMarket {
 public:
  std::vector<Product> GetAllShopProducts(const std::string& category, bool includeInactive) override {
    // Only the shop query and the transaction are recorded. The item lookup and the quantity query
    // leave no trace, so the expected call lists stay at one or two entries.
    Record("GetAllShopProducts", category, includeInactive);
    return products;
  }
  InventoryItem GetInventoryItemWithCode(const std::string& code) override {
    auto found = items.find(code);
    // A product whose code has no item gives null, which is how a test makes a theme that cannot
    // be granted.
    return found == items.end() ? nullptr : found->second;
  }
  // Ownership goes by the item pointer and not by its code, so a test must insert the very pointer
  // held in items.
  int GetPlayerInventoryQuantityOfInventoryItem(InventoryItem item) override { return owned.count(item) ? 1 : 0; }
  void DoInventoryTransaction(InventoryItem item, int count) override {
    // Records the grant without adding the item to owned, so the fake keeps reporting the theme as
    // not owned afterwards.
    Record("DoInventoryTransaction", item ? item->code : "none", count);
  }
  // Adds a product and its item, joined by the code. A code used twice would list two products but
  // keep only the later item, so tests use distinct codes.
  Product Theme(const std::string& code, int requirement) {
    auto product = std::make_shared<ZQServer::Requests::Product>();
    product->code = code;
    product->clientID = "client-" + code;
    product->extraData = std::make_shared<ZQServer::Requests::Product::ExtraData>();
    product->extraData->levelUnlockRequirement = requirement;
    auto item = std::make_shared<ZQServer::Requests::InventoryItem>();
    item->code = code;
    items[code] = item;
    products.push_back(product);
    return product;
  }

  // Kept in the order of the Theme calls, which decides which of several suitable themes is found
  // first.
  std::vector<Product> products;
  std::map<std::string, InventoryItem> items;
  std::set<InventoryItem> owned;
};

class ThemeUnlockTest : public LevelListTest {
 protected:
  // Returns a pointer to a member, so the fixture keeps ownership; the market is already
  // constructed when SetUp runs.
  ZQCore::Services::IMarketManager* MakeMarket() override { return &market; }
  void SetUp() override {
    LevelListTest::SetUp();
    // The counter stands at 4, so the next level is 5 and a theme needs a requirement of at most 5
    // to unlock.
    Levels().SetLevel(4);
    OldCore::Notifications::NotificationRefresher::Instance()->Touch();
  }
  static std::vector<std::string> Notified() {
    std::vector<std::string> items;
    // Collects the keys of the local notifications, which the tests compare with the product's
    // client id and not its code.
    for (const auto& [item, entry] : OldCore::Notifications::NotificationRefresher::Instance()->localNotifications()) {
      items.push_back(item);
    }
    return items;
  }

  ThemeMarket market;
};

TEST_F(ThemeUnlockTest, TheFirstThemeTheNextLevelReachesIsGrantedWithANotice) {
  market.Theme("ungated", 0);
  market.Theme("six", 6);
  // Theme runs first and stores the item, so the lookup by its code finds the pointer that is then
  // marked as owned.
  market.owned.insert(market.items[market.Theme("owned", 2)->code]);
  market.Theme("missing", 3);
  market.items.erase("missing");  // not in the catalogue
  market.Theme("five", 5);
  market.Theme("four", 4);

  Levels().TryUnlockNextTheme();
  // Going through the list for next level 5: a requirement of 0 is no unlock, 6 is too high,
  // "owned" is held already and "missing" has no item. "five" is the first that fits, and "four"
  // would fit too but comes later; one call grants one theme.
  EXPECT_EQ(market.calls, (std::vector<std::string>{R"(GetAllShopProducts("theme", false))",
                                                    R"(DoInventoryTransaction("five", 1))"}));
  EXPECT_EQ(Notified(), (std::vector<std::string>{"client-five"}));
}

TEST_F(ThemeUnlockTest, WithTheSettingThePopupOpensAndItsConfigurationGrantsTheTheme) {
  settings.document = std::make_shared<Document>();
  settings.document->customiseScreenGameSettings = std::make_shared<SwervixServerObject::CustomiseScreenGameSettings>();
  settings.document->customiseScreenGameSettings->showNewThemePopUp = true;
  // The popup is placed under the core canvas, so the canvas must be known to the core UI, and the
  // template registered, before the unlock is tried.
  Engine::GameObject* canvas = Engine::GameObject::Create("CoreCanvas");
  canvas->AddComponent<Engine::Canvas>();
  auto* ui = Engine::GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
  ui->m_canvas = canvas;
  coreUI().Initialise(ui);
  PopUpNewThemeUnlocked::RegisterTemplate();
  const auto product = market.Theme("five", 5);

  Levels().TryUnlockNextTheme();
  auto* popup = canvas->GetComponentInChildren<PopUpNewThemeUnlocked>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->product(), product);
  // One transaction only: with the popup open, the manager must not grant the theme as well, or
  // the player would receive it twice.
  EXPECT_EQ(market.calls, (std::vector<std::string>{R"(GetAllShopProducts("theme", false))",
                                                    R"(DoInventoryTransaction("five", 1))"}));
  EXPECT_TRUE(Notified().empty()) << "the popup's close leaves the notice";
}

TEST_F(ThemeUnlockTest, NothingUnlocksBeforeItsLevel) {
  market.Theme("six", 6);
  Levels().TryUnlockNextTheme();
  // The one call is the shop query; requirement 6 is above next level 5, so no transaction
  // follows.
  EXPECT_EQ(market.calls.size(), 1u);
  // Raising the counter to 5 makes the next level 6, which meets the requirement exactly.
  Levels().SetLevel(5);
  Levels().TryUnlockNextTheme();
  EXPECT_EQ(market.Last(), R"(DoInventoryTransaction("six", 1))");
}

}  // namespace
