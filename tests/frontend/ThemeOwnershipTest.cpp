// Theme and car ownership: the first start's grants and their saved texts, the available themes and
// their rotation, the automatic themes, the car lists, and the guards against items without assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/OldUIEvents.h"
#include "economy/MarketEvents.h"
#include "frontend/OwnershipFixture.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/LevelManager.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettingsEvents.h"

namespace {

using namespace OwnershipTest;
using Product = SwervixThemeUtils::Product;

// Compared with the saved text character by character, so the field names and their order are part
// of what is checked; a change here means that saves written earlier look different.
constexpr const char* FIRST_START_THEMES = R"({"clientIDs":["Theme_Diamond_Blue"],"themeIndex":0})";
// The car stands before the theme, although the theme is granted first. The spelling of "catagory"
// belongs to the saved format and has to stay.
constexpr const char* FIRST_START_EQUIPPED =
    R"({"m_currentTheme":[{"catagory":"car","itemID":"09_Muscle_Red"},{"catagory":"theme","itemID":"Theme_Diamond_Blue"}]})";

// The client ids of the item-equipped and item-unequipped sends while it lives.
struct EquipLog {
  // Both handlers capture this object and are registered under its address, so a log has to stay
  // where it was made and must not be copied. Tests create it after the themes have woken, which
  // keeps the equips of the start out of the lists.
  EquipLog() {
    OldCore::UIEvents::ItemEquipped.Add(this, [this](InventoryItemAccessor* item) {
      equipped.push_back(item ? item->clientID : "none");
    });
    OldCore::UIEvents::ItemUnEquipped.Add(this, [this](InventoryItemAccessor* item) {
      unequipped.push_back(item ? item->clientID : "none");
    });
  }
  // Removes the handlers before the vectors go, or a later equip would write into a dead object.
  ~EquipLog() {
    OldCore::UIEvents::ItemEquipped.Remove(this);
    OldCore::UIEvents::ItemUnEquipped.Remove(this);
  }
  std::vector<std::string> equipped, unequipped;
};

// Fixture for ownership by saved text: a test chooses what the save holds, wakes the theme
// utilities, and reads back both the live state and the saved strings. The order of saving,
// answering the catalogue and waking matters, because the start reads the save and grants only
// items the catalogue knows.
class ThemeOwnershipTest : public OwnershipFixture {
 protected:
  // "none" stands for a null theme, so tests can compare plain strings.
  std::string EquippedTheme() {
    const auto theme = SwervixThemeUtils::Instance()->GetCurrentlyEquippedTheme();
    return theme ? theme->clientID : "none";
  }
  // Saved available themes, woken with the catalogue.
  SwervixThemeUtils& WakeWithThemes(const std::string& savedThemes) {
    // Written before waking, since the list is read at the start.
    saveData->SetString(BucketSwervixTheme::AVAILABLE_THEMES, savedThemes);
    AnswerCatalogue();
    return WakeThemes();
  }
};

TEST_F(ThemeOwnershipTest, AFirstStartGrantsAndEquipsBothDefaultsOnceAndARestartReadsThemBack) {
  AnswerCatalogue();
  SwervixThemeUtils& themes = WakeThemes();
  EXPECT_EQ(Stored(BucketSwervixTheme::AVAILABLE_THEMES), FIRST_START_THEMES);
  EXPECT_EQ(Stored(BucketThemeManager::THEME_SAVE_DATA), FIRST_START_EQUIPPED);
  // The list names the kind before the id, in the order of granting, theme first and car second.
  EXPECT_EQ(themes.GetGrantedDefaults(), (std::vector<std::string>{"theme Theme_Diamond_Blue", "car 09_Muscle_Red"}));
  EXPECT_TRUE(Owns("Theme_Diamond_Blue"));
  EXPECT_TRUE(Owns("09_Muscle_Red"));
  EXPECT_TRUE(themes.IsCurrentlyEquippedCarUnlocked());
  EXPECT_TRUE(themes.IsCurrentlyEquippedThemeUnlocked());
  // Each entry is an id and a quantity. The same list is compared again after the restart, so one
  // extra grant of either item would show.
  const std::vector<std::string> journal{"Theme_Diamond_Blue 1", "09_Muscle_Red 1"};
  EXPECT_EQ(InventoryJournal(), journal);

  // The restart ends the life of the first theme utilities, so the test goes on with the new
  // reference and does not touch `themes` again.
  SaveAndRestart();
  AnswerCatalogue();
  SwervixThemeUtils& again = WakeThemes();
  // The defaults are owned and saved by now, so the second start reads them and grants nothing.
  EXPECT_TRUE(again.GetGrantedDefaults().empty());
  EXPECT_EQ(InventoryJournal(), journal) << "nothing granted twice";
  EXPECT_EQ(again.GetCurrentlyEquippedCar()->carGO, "Prefabs/Cars/09_Muscle_Red");
  EXPECT_EQ(EquippedTheme(), "Theme_Diamond_Blue");
  EXPECT_EQ(Stored(BucketThemeManager::THEME_SAVE_DATA), FIRST_START_EQUIPPED);
}

TEST_F(ThemeOwnershipTest, EveryCarAndThemeOfTheCatalogueHasItsAssetAndEachCarItsOwnPaint) {
  AnswerCatalogue();
  WakeThemes();
  std::vector<std::string> paints;
  for (const char* category : {"car", "theme"}) {
    SCOPED_TRACE(category);
    const auto items = market->GetInventoryItemsByCategory(category);
    // Without this an empty catalogue would skip the loop and pass.
    ASSERT_FALSE(items.empty());
    for (const auto& item : items) {
      const auto asset = manager().GetItemInformation(item);
      ASSERT_NE(asset, nullptr) << item->clientID;
      EXPECT_EQ(asset->category, category);
      ASSERT_NE(asset->displayImage, nullptr);
      // Themes fail this cast and skip the block; for cars it gives the prefab name and the text
      // key.
      if (const auto car = std::dynamic_pointer_cast<CarScriptableAccessor>(asset)) {
        // The prefab is really instantiated, so a wrong name or a missing component shows up here
        // and not in a race.
        Engine::GameObject* model = Engine::Templates::Instantiate(car->carGO);
        ASSERT_NE(model, nullptr) << car->carGO;
        EXPECT_NE(model->GetComponent<Car>(), nullptr);
        // A search from the end limited to position 0 is a test for the prefix: it gives 0 only
        // when the key starts with "Car.".
        EXPECT_EQ(car->localisationKey.rfind("Car.", 0), 0u) << car->localisationKey;
        // The path is fixed by the car prefabs; a renamed node in one of them makes this null.
        const Engine::Transform* paintNode = model->transform()->Find("Rotate/Tilt/Body/Paint");
        ASSERT_NE(paintNode, nullptr);
        const auto* body = paintNode->gameObject()->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        const Engine::Color paint = body->sharedMaterial()->GetColor("_Color");
        // The three colour channels become one text to compare. Alpha is left out, so two cars
        // that differ only in alpha count as the same paint.
        paints.push_back(std::to_string(paint.r) + " " + std::to_string(paint.g) + " " + std::to_string(paint.b));
      }
    }
    // The default has to match what a first start grants, otherwise the granted item and the
    // fallback asset would differ.
    EXPECT_EQ(manager().GetDefaultAccessorsOfCategory(category)->clientID,
              std::string(category) == "car" ? "09_Muscle_Red" : "Theme_Diamond_Blue");
  }
  // The car's sounds ask for the audio manager this scene does not have.
  world().ExpectLog(Engine::Log::Level::Error, "AudioSoundList has no manager");
  // Duplicates must be neighbours for unique to find them, hence the sort. With paints A, B, A the
  // sorted list is A, A, B and unique returns a position before the end; with no repeats it
  // returns the end.
  std::sort(paints.begin(), paints.end());
  EXPECT_EQ(std::unique(paints.begin(), paints.end()), paints.end()) << "each car its own body colour";
}

TEST_F(ThemeOwnershipTest, DefaultsUnknownAtStartAreGrantedWhenTheInventoryCatalogueFirstBringsThem) {
  // Woken before the catalogue is answered, the reverse of the usual order. The default theme is
  // already in the available list, but nothing can be granted while the inventory items are
  // unknown.
  SwervixThemeUtils& themes = WakeThemes();
  EXPECT_EQ(Stored(BucketSwervixTheme::AVAILABLE_THEMES), FIRST_START_THEMES);
  EXPECT_TRUE(themes.GetGrantedDefaults().empty());
  EXPECT_TRUE(InventoryJournal().empty());
  EXPECT_EQ(themes.GetCurrentlyEquippedCar()->clientID, "09_Muscle_Red") << "the default asset meanwhile";

  // The answer itself brings the postponed grants; the themes are not woken again.
  AnswerCatalogue();
  EXPECT_EQ(themes.GetGrantedDefaults(), (std::vector<std::string>{"theme Theme_Diamond_Blue", "car 09_Muscle_Red"}));
  EXPECT_EQ(Stored(BucketThemeManager::THEME_SAVE_DATA), FIRST_START_EQUIPPED);
  // The event can come more than once in a session. A repeat must leave the journal at its two
  // entries.
  ZQMarket::MarketEvents::SendInventoryItemsFetchedEvent();
  EXPECT_EQ(InventoryJournal(), (std::vector<std::string>{"Theme_Diamond_Blue 1", "09_Muscle_Red 1"}));
}

TEST_F(ThemeOwnershipTest, StartKeepsSeveralSavedThemesOnlyWhileSeveralMayRotate) {
  const std::string saved = R"({"clientIDs":["Theme_Sunset_Orange","Theme_Neon_Purple","Theme_Diamond_Blue"],"themeIndex":1})";
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-theme" : "single theme");
    // Each pass starts from a clean state, so what the single-theme pass trimmed cannot reach the
    // other one.
    Restart();
    // Has to be set before waking, because the start decides how many saved themes to keep.
    Customise().isMultiThemeEnabled = multi;
    SwervixThemeUtils& themes = WakeWithThemes(saved);
    const std::vector<std::string> expected =
        multi ? std::vector<std::string>{"Theme_Sunset_Orange", "Theme_Neon_Purple", "Theme_Diamond_Blue"}
              : std::vector<std::string>{"Theme_Sunset_Orange"};
    // With several themes allowed all three stay; otherwise the list is cut to its first entry,
    // even though the saved index of 1 points at the second.
    EXPECT_EQ(themes.GetSaveData().clientIDs, expected);
    EXPECT_EQ(EquippedTheme(), "Theme_Sunset_Orange") << "the first available theme is equipped at start";
    // The saved list already supplies a theme, so the default theme is not granted; the car is
    // still missing and is.
    EXPECT_TRUE(themes.GetGrantedDefaults() == std::vector<std::string>{"car 09_Muscle_Red"});
  }
}

TEST_F(ThemeOwnershipTest, SeveralThemesRotateOnEachWonRaceAndWrapToTheFirst) {
  Customise().isMultiThemeEnabled = true;
  SwervixThemeUtils& themes =
      WakeWithThemes(R"({"clientIDs":["Theme_Sunset_Orange","Theme_Neon_Purple","Theme_Diamond_Blue"],"themeIndex":2})");
  EquipLog log;
  // The saved index of 2 is the last of three, so the next one is 2 + 1 = 3, which wraps to 0. The
  // second win moves on to 1.
  themes.LevelComplete();
  EXPECT_EQ(themes.GetSaveData().themeIndex, 0);
  EXPECT_EQ(EquippedTheme(), "Theme_Sunset_Orange");
  themes.LevelComplete();
  EXPECT_EQ(EquippedTheme(), "Theme_Neon_Purple");
  // One equip event for each win, and none from the start, as the log was made after it.
  EXPECT_EQ(log.equipped, (std::vector<std::string>{"Theme_Sunset_Orange", "Theme_Neon_Purple"}));

  // The switch is read at the time of the win, so turning it off stops the rotation at once, with
  // several themes still in the list.
  Customise().isMultiThemeEnabled = false;
  themes.LevelComplete();
  EXPECT_EQ(EquippedTheme(), "Theme_Neon_Purple") << "a single theme stays";
}

TEST_F(ThemeOwnershipTest, TheLastAvailableThemeIsNeverUnequippedAndAnotherGoesToTheCappedIndex) {
  Customise().isMultiThemeEnabled = true;
  SwervixThemeUtils& themes = WakeWithThemes(R"({"clientIDs":["Theme_Sunset_Orange","Theme_Neon_Purple"],"themeIndex":1})");
  const auto neon = manager().GetItemInformation("Theme_Neon_Purple");
  const auto sunset = manager().GetItemInformation("Theme_Sunset_Orange");
  EquipLog log;
  // Index 1 pointed at the removed theme. One theme is left, so the index is brought down to 0,
  // the only valid one, and that theme is equipped.
  EXPECT_TRUE(themes.TryUnequipItem(neon));
  EXPECT_EQ(themes.GetSaveData().clientIDs, std::vector<std::string>{"Theme_Sunset_Orange"});
  EXPECT_EQ(themes.GetSaveData().themeIndex, 0) << "capped";
  EXPECT_EQ(EquippedTheme(), "Theme_Sunset_Orange");
  EXPECT_EQ(log.unequipped, std::vector<std::string>{"Theme_Neon_Purple"});
  // The shortened list and the corrected index are saved together, so a restart does not read an
  // index past the end.
  EXPECT_EQ(Stored(BucketSwervixTheme::AVAILABLE_THEMES), R"({"clientIDs":["Theme_Sunset_Orange"],"themeIndex":0})");

  // An empty list would leave no theme to equip, so the last one is refused: false comes back, the
  // list stays and no event is sent.
  EXPECT_FALSE(themes.TryUnequipItem(sunset));
  EXPECT_EQ(themes.GetSaveData().clientIDs, std::vector<std::string>{"Theme_Sunset_Orange"});
  EXPECT_EQ(log.unequipped.size(), 1u);
}

TEST_F(ThemeOwnershipTest, MakingAnAvailableThemeAvailableAgainEquipsItWithoutASecondCopy) {
  Customise().isMultiThemeEnabled = true;
  SwervixThemeUtils& themes = WakeWithThemes(R"({"clientIDs":["Theme_Diamond_Blue"],"themeIndex":0})");
  const auto neon = manager().GetItemInformation("Theme_Neon_Purple");
  // The first call adds the theme and equips it, the second finds it in the list and only equips
  // it.
  themes.SetItemEquip(neon);
  themes.SetItemEquip(neon);
  EXPECT_EQ(themes.GetSaveData().clientIDs, (std::vector<std::string>{"Theme_Diamond_Blue", "Theme_Neon_Purple"}));
  EXPECT_EQ(EquippedTheme(), "Theme_Neon_Purple");
  // A second copy in the list would survive this single removal and leave the theme equipped.
  EXPECT_TRUE(themes.TryUnequipItem(neon));
  EXPECT_FALSE(themes.IsItemEquipped(neon)) << "one unequip takes it out";
}

TEST_F(ThemeOwnershipTest, AutomaticThemesComeEveryXLevelsInListOrderAndWrap) {
  // One level below the first multiple of 5, so the first win of the loop already brings a theme.
  saveData->SetInt(BucketProgress::CURRENT_LEVEL, 4);
  Customise().autoEquipThemes = true;
  Customise().autoEquipThemeList =
      std::vector<std::string>{"Theme_Sunset_Orange", "Theme_Neon_Purple", "Theme_Diamond_Blue"};
  Customise().autoThemeEveryXLevels = 5;
  SwervixThemeUtils& themes = WakeWithThemes("");
  LevelManager& levels = *LevelManager::Instance();
  std::vector<std::string> seen;
  for (int won = 0; won < 16; ++won) {
    levels.LevelComplete();
    // Read after the level has gone up and just before the automatic step, so a recorded change
    // can only come from TryEquipNextAutoTheme.
    const std::string before = EquippedTheme();
    themes.TryEquipNextAutoTheme();
    // Sixteen wins take the level from 4 to 20, and just 5, 10, 15 and 20 are multiples of 5. Each
    // entry holds the level, the new theme and the index saved for the next time: after the third
    // theme it goes back to 0, so level 20 starts the list again.
    if (EquippedTheme() != before)
      seen.push_back(std::to_string(levels.GetCurrentLevel()) + " " + EquippedTheme() + " next " +
                     std::to_string(saveData->GetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, -1)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5 Theme_Sunset_Orange next 1", "10 Theme_Neon_Purple next 2",
                                            "15 Theme_Diamond_Blue next 0", "20 Theme_Sunset_Orange next 1"}));
  // An automatic theme is put on without being given to the player, so it stays locked in the
  // inventory.
  EXPECT_FALSE(themes.IsItemUnlocked(manager().GetItemInformation("Theme_Sunset_Orange"))) << "never granted";

  // The list shrank below the saved index: it counts as the first entry.
  saveData->SetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, 7);
  while (levels.GetCurrentLevel() % 5 != 0) levels.LevelComplete();
  // Level 20 is already a multiple of 5. The saved 7 lies outside a list of one, so entry 0 is
  // taken, and the next index is 0 + 1 wrapped by the length of 1, again 0.
  Customise().autoEquipThemeList = std::vector<std::string>{"Theme_Neon_Purple"};
  themes.TryEquipNextAutoTheme();
  EXPECT_EQ(EquippedTheme(), "Theme_Neon_Purple");
  EXPECT_EQ(saveData->GetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, -1), 0);
}

TEST_F(ThemeOwnershipTest, NoAutomaticThemeWithoutTheSwitchOrWithAnIntervalBelowOne) {
  // Level 10 is a multiple of 5, so in the first case the switch alone holds the theme back.
  saveData->SetInt(BucketProgress::CURRENT_LEVEL, 10);
  Customise().autoEquipThemeList = std::vector<std::string>{"Theme_Neon_Purple"};
  SwervixThemeUtils& themes = WakeWithThemes("");
  // An interval of 0 cannot be used as a divisor. With -5 the remainder of 10 is 0 in C++, so a
  // bare remainder test would let it through; intervals below one need their own check before the
  // division.
  for (const auto& [on, every] : {std::pair{false, 5}, std::pair{true, 0}, std::pair{true, -5}}) {
    Customise().autoEquipThemes = on;
    Customise().autoThemeEveryXLevels = every;
    themes.TryEquipNextAutoTheme();
    EXPECT_EQ(EquippedTheme(), "Theme_Diamond_Blue") << on << " " << every;
  }
  // The index is not even written as 0: a refused step leaves the save as it was.
  EXPECT_EQ(saveData->GetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, -1), -1) << "never stored";
}

TEST_F(ThemeOwnershipTest, TheExperienceSystemSwitchedOffForgetsTheEquippedItems) {
  AnswerCatalogue();
  SwervixThemeUtils& themes = WakeThemes();
  // EquipTheme takes an index or an id; this call goes by id and puts on something other than the
  // default, so that the later fall back to the default can be seen.
  themes.EquipTheme(std::string("Theme_Neon_Purple"));
  EXPECT_EQ(EquippedTheme(), "Theme_Neon_Purple");
  settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
  settings.document->xpSystemSettings->xpSystemOn = false;
  // Changing the document does nothing by itself; the themes react to this event.
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_EQ(Stored(BucketThemeManager::THEME_SAVE_DATA), R"({"m_currentTheme":[]})");
  // Nothing is equipped any more, yet a caller still gets a theme, because the default asset
  // stands in for the missing entry.
  EXPECT_EQ(EquippedTheme(), "Theme_Diamond_Blue") << "the default asset";
  EXPECT_FALSE(manager().DoesCatagoryExist("car"));

  // The document with the system switched off is dropped before the restart, or the new start
  // would meet the same switch.
  settings.document.reset();
  SaveAndRestart();
  AnswerCatalogue();
  SwervixThemeUtils& again = WakeThemes();
  EXPECT_TRUE(again.GetGrantedDefaults().empty()) << "the car is owned: equipped, not granted again";
  // Forgetting cleared what was equipped, not what is owned, so the start can rebuild the same
  // text without a new entry in the granted list.
  EXPECT_EQ(Stored(BucketThemeManager::THEME_SAVE_DATA), FIRST_START_EQUIPPED)
      << "the forgotten list reads as none: start equips the car and the first available theme again";
}

TEST_F(ThemeOwnershipTest, ItemsWithoutAssetsOrIndexesOutsideTheListChangeNothing) {
  Customise().isMultiThemeEnabled = true;
  // The saved index points at the id that has no asset. The start skips it and equips the first
  // theme that has one.
  SwervixThemeUtils& themes = WakeWithThemes(R"({"clientIDs":["Theme_Gone","Theme_Neon_Purple"],"themeIndex":0})");
  ASSERT_EQ(themes.GetAllAvailableThemes().size(), 1u) << "an id without an asset is skipped";
  EXPECT_EQ(EquippedTheme(), "Theme_Neon_Purple");
  // Kept as the reference: after all the refused calls the saved text must be the same to the last
  // character.
  const std::string equipped = Stored(BucketThemeManager::THEME_SAVE_DATA);

  EquipLog log;
  // Index 1 would fit the saved ids but not the themes found for them, and the latter are what the
  // limit is taken from.
  themes.EquipTheme(1);  // two ids, one asset
  themes.EquipTheme(-1);
  themes.EquipTheme(std::string("Theme_Unknown"));
  manager().EquipItem(nullptr, "theme");
  // An accessor with no asset behind it is refused with a warning, like the unknown id.
  themes.SetItemEquip(SwervixThemeUtils::Accessor());
  EXPECT_TRUE(log.equipped.empty());
  EXPECT_EQ(Stored(BucketThemeManager::THEME_SAVE_DATA), equipped);
  // Each of the five calls has its own warning, so a guard that fell silent, or one that answered
  // for another, is noticed.
  for (const char* warning : {"no available theme 1", "no available theme -1", "no rarity for theme Theme_Unknown",
                              "no item to equip", "no theme asset"}) {
    EXPECT_TRUE(world().HasLog(Engine::Log::Level::Warning, warning)) << warning;
  }
}

// A products answer of cars: each "code cost requirement" in order, with the car category.
std::string Cars(const std::vector<std::tuple<std::string, int, int>>& cars) {
  // Two texts grow side by side: the products keyed by code, and the list of codes in the order
  // given. The separator is left out while a text is still empty, so the first entry has no
  // leading comma and an empty input gives empty brackets.
  std::string hits, order;
  for (const auto& [code, cost, requirement] : cars) {
    // A cost of 0 becomes an empty cost list, which is what makes a car free; it is not written as
    // a price of 0.
    const std::string costs =
        cost > 0 ? R"([{"value": )" + std::to_string(cost) + R"(, "related_code": "coin", "related_object_type": "currency"}])"
                 : "[]";
    // The same code serves as object id, client id and the inventory item the purchase gives, so a
    // test can grant ownership of a car by the code alone.
    hits += (hits.empty() ? "" : ", ") + ("\"" + code + R"(": {"object_id": ")" + code +
                                          R"(", "object_type": "product", "code": ")" + code + R"(", "client_id": ")" +
                                          code + R"(", "active": true, "show_in_shop": true, "category_id": "c-car", )" +
                                          R"("costs": )" + costs + R"(, "side_effects": [{"quantity": 1, "related_code": ")" +
                                          code + R"(", "related_object_type": "inventory_item"}], )" +
                                          R"("extra_data": {"levelUnlockRequirement": )" + std::to_string(requirement) +
                                          "}}");
    // Members of a JSON object have no dependable order, so the order of display travels in this
    // array. Codes a and b give "a", "b".
    order += (order.empty() ? "\"" : ", \"") + code + "\"";
  }
  return R"({"hits": {)" + hits + R"(}, "order": [)" + order +
         R"(], "helper_objects": {"c-car": {"object_id": "c-car", "object_type": "product_category", "code": "car"}}})";
}

// Reduces products to their codes, keeping the order, so that a failed comparison prints readable
// names. The products must not be null.
std::vector<std::string> Codes(const std::vector<Product>& products) {
  std::vector<std::string> codes;
  for (const Product& product : products) codes.push_back(product->code);
  return codes;
}

// Fixture with six made-up cars in place of the real products. Their names tell the role: three
// are paid and wait for a level, one is free, one is owned and one has no level requirement. They
// are deliberately unsorted by level, so a search that took the first match, or a list that sorted
// itself, would be seen.
class CarListTest : public ThemeOwnershipTest {
 protected:
  void SetUp() override {
    ThemeOwnershipTest::SetUp();
    // Answers the first products request that the base set-up left waiting; without such a request
    // the at call throws and the test stops here.
    Take("products").at(0).finished(Answer(Cars({{"level12", 100, 12},
                                                 {"free", 0, 4},
                                                 {"level3", 100, 3},
                                                 {"owned", 100, 5},
                                                 {"anytime", 300, -1},
                                                 {"level7", 100, 7}})));
    // Ownership comes from the inventory, not from the product answer, so it is entered
    // separately.
    market->GetMutationHistoryManager()->DoInventoryTransaction("owned", 1);
  }
};

TEST_F(CarListTest, TheNextCarUnlockedByLevelIsFoundFromTheCounterAndTheOffset) {
  // The expected car is the one left in the product after the call; "special" says whether the
  // counter plus the offset hits its level exactly. 0 + 3 meets level 3 and 6 + 1 meets level 7. 6
  // + 0 finds the level 7 car as the next one but is no special stage. From 13 on there is nothing
  // ahead.
  struct Case {
    int counter, offset;
    bool special;
    const char* car;
  };
  SwervixThemeUtils& themes = WakeThemes();
  LevelManager& levels = *LevelManager::Instance();
  // In counter order: the counter only goes up.
  for (const Case& c : {Case{0, 3, true, "level3"}, Case{6, 1, true, "level7"}, Case{6, 0, false, "level7"},
                        Case{12, 0, true, "level12"}, Case{13, 0, false, "unchanged"}}) {
    SCOPED_TRACE(std::to_string(c.counter) + "+" + std::to_string(c.offset));
    while (levels.GetCurrentLevel() < c.counter) levels.LevelComplete();
    // A fresh product with a marker code for each case: IsSpecialStage writes its find through
    // this argument, and the marker shows when it found nothing and left it alone.
    Product product = std::make_shared<ZQServer::Requests::Product>();
    product->code = "unchanged";
    // Level 12 comes before level 7 in the list, so the answer for counter 6 also shows that the
    // nearest level wins, not the first car listed.
    EXPECT_EQ(themes.IsSpecialStage(product, c.offset), c.special);
    EXPECT_EQ(product->code, c.car);
  }
}

TEST_F(CarListTest, CarsUnlockedByProgressHideOnlyThePaidUnownedCarsStillWaitingForALevel) {
  SwervixThemeUtils& themes = WakeThemes();
  using V = std::vector<std::string>;
  // The argument alone hides nothing: while the setting is off, all six come back in the order of
  // the answer.
  EXPECT_EQ(Codes(themes.GetCarsToDisplay(true)), (V{"level12", "free", "level3", "owned", "anytime", "level7"}))
      << "the switch is off";
  Customise().carsUnlockedByProgress = true;
  // Three cars drop out, being paid, unowned and with a level set. The free one stays despite its
  // level 4, the owned one despite its level 5, and the one with -1 waits for no level at all.
  EXPECT_EQ(Codes(themes.GetCarsToDisplay(true)), (V{"free", "owned", "anytime"}));
  // With the setting still on, passing false gives the full list of six, so both the setting and
  // the argument are needed to hide a car.
  EXPECT_EQ(themes.GetCarsToDisplay(false).size(), 6u);
}

}  // namespace
