// The customise screen: its rows of two and three theme cells with fillers, each cell's state and
// requirement, what a press does in each state (every press that changes a theme rebuilds the table
// with the pressed cell inside its handler), the scroll to a theme, the new-theme popup, the
// customise button's arrow and the way back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/NotificationEvents.h"
#include "core/events/OldUIEvents.h"
#include "core/notifications/NotificationRefresher.h"
#include "core/savedata/Buckets.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/CoinWidget.h"
#include "frontend/CustomiseButtonArrow.h"
#include "frontend/CustomiseCell.h"
#include "frontend/CustomiseTemplates.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/PopUpNewThemeUnlocked.h"
#include "frontend/PopUpNoConnection.h"
#include "frontend/RewardFixture.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreenTemplates.h"
#include "frontend/SwervixCustomiseScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/PopUpLevelUnlock.h"
#include "server/EconomyRecords.h"

namespace {

using ZQAds::Ads::VideoResult;
using CellState = CustomiseCell::CellState;

constexpr const char* DIAMOND = "Theme_Diamond_Blue";  // the default, owned and equipped
constexpr const char* SUNSET = "Theme_Sunset_Orange";  // level 2
constexpr const char* NEON = "Theme_Neon_Purple";      // 200 coins
constexpr const char* FOREST = "Theme_Forest_Green";   // 2 videos

// Hears a hub while it lives.
template <class... Args>
struct Heard {
  // The hub keys its listener by this object's address, which is how the destructor finds the
  // entry again.
  Heard(ZQCore::Events::HubEvent<Args...>& hub, std::function<void(Args...)> heard) : hub(hub) {
    hub.Add(this, std::move(heard));
  }
  // The callbacks passed in capture locals of the test by reference, so the entry must be gone
  // before those locals are. Declare the Heard after the vector it fills; it is then destroyed
  // first.
  ~Heard() { hub.Remove(this); }
  ZQCore::Events::HubEvent<Args...>& hub;
};

// The stand-in's products with `extra` more themes after its own, each selling the default theme's item.
std::string ProductsWithExtraThemes(int extra) {
  // The extras are spliced into the fixture as text, so the markers searched for below must stand
  // in products.json exactly as spelled, space included. With `extra` 0 both pieces are empty and
  // the text comes back unchanged.
  std::string products = OwnershipTest::StandInFixture("products.json");
  std::string added;
  for (int i = 0; i < extra; ++i) {
    const std::string code = "Extra_" + std::to_string(i);
    added += "\"product-" + code + "\": {\"object_id\": \"product-" + code +
             "\", \"object_type\": \"product\", \"client_id\": \"" + code + "\", \"code\": \"" + code +
             "\", \"name\": \"" + code + "\", \"active\": true, \"consumable\": false, \"category_id\": "
             "\"product-category-theme\", \"order\": " + std::to_string(20 + i) +
             ", \"show_in_shop\": true, \"costs\": [], \"side_effects\": [{\"quantity\": 1, "
             "\"related_object_type\": \"inventory_item\", \"related_code\": \"Theme_Diamond_Blue\", "
             "\"related_object_id\": \"item-Theme_Diamond_Blue\"}], \"extra_data\": {\"rewardVideoRequirement\": 0, "
             "\"levelUnlockRequirement\": -1}},";
  }
  std::string ordered;
  for (int i = 0; i < extra; ++i) ordered += "\"product-Extra_" + std::to_string(i) + "\",";
  const std::string hits = "\"hits\": {";
  // Each piece ends in a comma, so it has to go in front of existing entries, right behind the
  // opening bracket. The extras thus come first in the text although their order numbers start at
  // 20, and finding FOREST still at index 3 shows that the order number decides the place.
  products.insert(products.find(hits) + hits.size(), added);
  const std::string order = "\"order\": [";
  products.insert(products.find(order) + order.size(), ordered);
  return products;
}

class CustomiseTest : public RewardTest::RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    // A test that calls Restart() has to set the screen size and register the templates again
    // itself, as the looping tests do.
    Engine::Application::SetScreenSize(1242, 1000);
    RegisterTemplates();
  }
  static void RegisterTemplates() {
    StartScreenTemplates::Register();
    CoinWidget::RegisterTemplate();
    PopUpNeedMoreCoins::RegisterTemplates();
    PopUpLevelUnlock::RegisterTemplate();
    PopUpNewThemeUnlocked::RegisterTemplate();
    PopUpNoConnection::RegisterTemplate();
  }
  // The catalogue (with `extra` more themes) and the themes woken.
  void Catalogue(int extra = 0) {
    // Both catalogue answers go in before the themes are woken. Tests that read or change a
    // product through the market call this first.
    Take("inventory-items").at(0).finished(Answer(OwnershipTest::StandInFixture("inventory-items.json")));
    Take("products").at(0).finished(Answer(ProductsWithExtraThemes(extra)));
    WakeThemes();
  }
  SwervixCustomiseScreen& OpenScreen() {
    UI::Screen* pushed = SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::CUSTOMISATION_SCREEN, false);
    // Two frames pass before the screen is handed back, because the tests look up its table cells
    // straight away.
    world().Frames(2);
    return *dynamic_cast<SwervixCustomiseScreen*>(pushed);
  }
  static std::vector<CustomiseMetaCell*> Rows(SwervixCustomiseScreen& screen) {
    // This covers the rows in view at the moment of the call. A row that is scrolled out is not in
    // the list, so Cell() does not find its themes either.
    std::vector<CustomiseMetaCell*> rows;
    for (const int row : screen.m_tableView->visibleRows())
      rows.push_back(dynamic_cast<CustomiseMetaCell*>(screen.m_tableView->GetCellAtRow(row)));
    return rows;
  }
  // Looks the cell up afresh on each call. A press that changes a theme rebuilds the table, so a
  // pointer from before the press refers to the old cell; call this again instead of keeping the
  // result. A theme with no cell in view gives nullptr, which Shows() reports as "no cell" and
  // Press() fails on.
  static CustomiseCell* Cell(SwervixCustomiseScreen& screen, const std::string& clientID) {
    for (CustomiseMetaCell* row : Rows(screen))
      for (CustomiseCell* cell : row->cells())
        if (cell->GetData().itemAccessor->clientID == clientID) return cell;
    return nullptr;
  }
  // The shown look and requirement: "locked 200", "owned", "equipped".
  static std::string Shows(CustomiseCell* cell) {
    if (!cell) return "no cell";
    // The looks are tested in a fixed order and the first active one wins, so a cell with two
    // active looks would be reported by the earlier one.
    if (cell->m_equipped->activeSelf()) return "equipped";
    if (cell->m_unlocked->activeSelf()) return "owned";
    if (!cell->m_locked->activeSelf()) return "no look";
    std::string shown = "locked";
    // Every active requirement adds its text, in the order coins, level, video. A cell that
    // wrongly showed two of them would give something like "locked 200 2" and fail the comparison,
    // so the exact strings also check that the other requirements are hidden.
    for (const auto& visuals : {cell->m_coinRequirement, cell->m_levelRequirement, cell->m_videoRequirement}) {
      if (visuals->gameObject()->activeSelf()) shown += " " + visuals->m_textObject->text();
    }
    return shown;
  }
  static void Press(CustomiseCell* cell) {
    // A fatal assertion returns from this helper alone, and the calling test runs on. The checks
    // after a press must therefore be able to fail by themselves.
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->GetComponent<Engine::Button>()->Click());
  }
  std::string Equipped() const {
    const auto theme = SwervixThemeUtils::Instance()->GetCurrentlyEquippedTheme();
    return theme ? theme->clientID : "none";
  }
  void VideosNeeded(const char* clientID, int videos) {
    // Changes the market's live record, not the fixture text, so the catalogue has to be in before
    // this is called.
    market->GetProductWithCode(clientID)->extraData->rewardVideoRequirement = videos;
  }
};

TEST_F(CustomiseTest, RowsAlternateTwoAndThreeCellsWithFillersAfterTheLastTheme) {
  struct Case {
    // Themes fill rows of two and three in turn, and the last row keeps its full width. Eight
    // themes give 2 + 3 + 2 = 7 and then one theme in a row of three, so that row is {7, 8, 9},
    // where 8 and 9 lie past the last theme and become its two fillers.
    int themes;
    std::vector<std::vector<int>> rows;
    std::vector<int> fillers;  // per row
  };
  const Case cases[] = {
      {5, {{0, 1}, {2, 3, 4}}, {0, 0}},
      {6, {{0, 1}, {2, 3, 4}, {5, 6}}, {0, 0, 1}},
      {7, {{0, 1}, {2, 3, 4}, {5, 6}}, {0, 0, 0}},
      {8, {{0, 1}, {2, 3, 4}, {5, 6}, {7, 8, 9}}, {0, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.themes) + " themes");
    // Each case needs a catalogue of its own size, and the catalogue requests are answered once
    // per run, so each case starts from a restart.
    Restart();
    Engine::Application::SetScreenSize(1242, 1000);
    RegisterTemplates();
    Catalogue(c.themes - 4);
    SwervixCustomiseScreen& screen = OpenScreen();
    ASSERT_EQ(screen.cellData().size(), static_cast<size_t>(c.themes));
    EXPECT_EQ(screen.cellData()[3].itemAccessor->clientID, FOREST) << "by order";
    EXPECT_EQ(screen.rowIndex(), c.rows);
    Engine::TableView* table = screen.m_tableView.Get();
    ASSERT_EQ(table->rowCount(), static_cast<int>(c.rows.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
      EXPECT_EQ(screen.GetSizeForIndexInTableView(table, row), 450);
      // The row is scrolled into view before its cell is asked for, since a row out of view need
      // not have one.
      table->SetScrollY(table->GetScrollYForRow(row));
      auto* cells = dynamic_cast<CustomiseMetaCell*>(table->GetCellAtRow(row));
      ASSERT_NE(cells, nullptr) << row;
      // cells() holds real themes and leaves the fillers out, so the two counts must add up to the
      // row's width: for {7, 8, 9} that is 1 + 2 = 3.
      EXPECT_EQ(cells->cells().size() + cells->emptyCellCount(), c.rows[static_cast<size_t>(row)].size());
      EXPECT_EQ(cells->emptyCellCount(), static_cast<size_t>(c.fillers[static_cast<size_t>(row)])) << row;
      EXPECT_EQ(cells->rectTransform()->sizeDelta().y, 450);
    }
  }
}

TEST_F(CustomiseTest, EachCellShowsItsStateAndWhatUnlocksIt) {
  Catalogue();
  SwervixCustomiseScreen& screen = OpenScreen();
  EXPECT_EQ(Shows(Cell(screen, DIAMOND)), "equipped");
  // A level or coin requirement shows the bare number, while videos show progress against the
  // total, so an untouched theme that needs two reads "0/2".
  EXPECT_EQ(Shows(Cell(screen, SUNSET)), "locked 2");
  EXPECT_EQ(Shows(Cell(screen, NEON)), "locked 200");
  EXPECT_EQ(Shows(Cell(screen, FOREST)), "locked 0/2");
  // The key is the client id with its first underscore turned into a dot.
  EXPECT_EQ(Cell(screen, FOREST)->m_title->text(), "Theme.Forest_Green") << "the key itself";
  EXPECT_EQ(Cell(screen, FOREST)->m_displayImage->sprite(), Cell(screen, FOREST)->GetData().itemAccessor->displayImage);
  using Type = CustomiseCell::UnlockType;
  EXPECT_EQ(Cell(screen, SUNSET)->GetUnlockType(), Type::LEVEL);
  EXPECT_EQ(Cell(screen, NEON)->GetUnlockType(), Type::COINS);
  EXPECT_EQ(Cell(screen, FOREST)->GetUnlockType(), Type::VIDEO);
  EXPECT_EQ(market->GetInventoryItemRarietyWithClientID(FOREST)->code, FOREST) << "a rarity of its own";
  Engine::Object::Destroy(screen.gameObject());
}

TEST_F(CustomiseTest, EachFinishedVideoCountsAndTheLastOneGrantsTheThemeWithTheTableRebuilt) {
  Catalogue();
  VideosNeeded(FOREST, 3);
  SwervixCustomiseScreen& screen = OpenScreen();
  // Has the cells read the changed requirement before the first comparison.
  screen.RefreshCells();
  EXPECT_EQ(Shows(Cell(screen, FOREST)), "locked 0/3");
  // With three videos needed, the count goes 0/3, 1/3, 2/3, and the third video replaces the count
  // with ownership, so "3/3" is not seen. The theme ends up owned but not equipped; putting it on
  // takes another press.
  for (const char* after : {"locked 1/3", "locked 2/3", "owned"}) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    const Engine::Ref<CustomiseCell> pressed = Cell(screen, FOREST);
    Press(pressed.Get());
    ASSERT_TRUE(ads->Answer(VideoResult::Finished));
    EXPECT_EQ(Shows(Cell(screen, FOREST)), after);
    // The old cell still exists at this point, so the new one can't have taken over its address
    // and comparing the pointers is conclusive.
    EXPECT_NE(Cell(screen, FOREST), pressed.Get()) << "rebuilt inside its own handler";
    world().Step();
    EXPECT_FALSE(pressed) << "destroyed at the end of the frame";
  }
  EXPECT_EQ(ads->locations, std::vector<std::string>(3, "CUSTOMISE_REWARD_FOR_THEME"));
  EXPECT_TRUE(Owns(FOREST));
  EXPECT_EQ(Stored(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID), FOREST);
  // The count stays in the save data after the grant; it is not reset to zero.
  EXPECT_EQ(saveData->GetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, 0, FOREST), 3);
}

TEST_F(CustomiseTest, AVideoThatDoesNotFinishCountsNothingAndOfflineNoneIsAskedFor) {
  Catalogue();
  SwervixCustomiseScreen& screen = OpenScreen();
  Press(Cell(screen, FOREST));
  // A skipped video was the player's own choice and brings no message, while a failed one brings
  // the notice checked below. Neither moves the count from 0/2.
  ASSERT_TRUE(ads->Answer(VideoResult::Skipped));
  EXPECT_EQ(InfoShown(), "");
  Press(Cell(screen, FOREST));
  ASSERT_TRUE(ads->Answer(VideoResult::Failed));
  EXPECT_EQ(InfoShown(), "No video is available right now. Please try again later.");
  EXPECT_EQ(Shows(Cell(screen, FOREST)), "locked 0/2");
  Online(false);
  Press(Cell(screen, FOREST));
  // The two earlier presses asked for one video each, so a count still at 2 shows that the offline
  // press asked for none.
  EXPECT_EQ(ads->locations.size(), 2u);
  EXPECT_NE(Open<PopUpNoConnection>(), nullptr);
}

TEST_F(CustomiseTest, APressEquipsAnOwnedThemeAndBuysAnAffordableOne) {
  Catalogue();
  // Exactly the price of NEON, so the purchase is tried at the boundary and must leave a balance
  // of 0.
  Credit(200);
  SwervixCustomiseScreen& screen = OpenScreen();
  std::vector<std::string> equippedEvents;
  Heard<InventoryItemAccessor*> listener(
      OldCore::UIEvents::ItemEquipped, [&](InventoryItemAccessor* item) { equippedEvents.push_back(item->clientID); });

  const Engine::Ref<CustomiseCell> neon = Cell(screen, NEON);
  // One press does two things here: it buys the theme and then equips it, which in turn takes
  // DIAMOND off.
  Press(neon.Get());
  EXPECT_TRUE(Owns(NEON));
  EXPECT_EQ(market->GetBalanceForCurrency("coin"), 0);
  EXPECT_EQ(Stored(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID), NEON);
  EXPECT_EQ(Equipped(), NEON);
  EXPECT_EQ(Shows(Cell(screen, NEON)), "equipped");
  EXPECT_EQ(Shows(Cell(screen, DIAMOND)), "owned");
  world().Step();
  EXPECT_FALSE(neon);

  Press(Cell(screen, DIAMOND));
  EXPECT_EQ(Equipped(), DIAMOND);
  EXPECT_EQ(Shows(Cell(screen, DIAMOND)), "equipped");
  EXPECT_EQ(Shows(Cell(screen, NEON)), "owned");
  // Each press raises the event twice with the same item, so two presses give four entries.
  // Whoever listens to ItemEquipped must put up with the repeat.
  EXPECT_EQ(equippedEvents, (std::vector<std::string>{NEON, NEON, DIAMOND, DIAMOND})) << "the utilities', then the cell's";
}

TEST_F(CustomiseTest, AnEquippedThemeComesOffOnlyWithSeveralThemesAndNeverTheLast) {
  Catalogue();
  // The coins are for NEON, which is bought further down as the second theme.
  Credit(200);
  SwervixCustomiseScreen& screen = OpenScreen();
  Press(Cell(screen, DIAMOND));
  EXPECT_EQ(Shows(Cell(screen, DIAMOND)), "equipped") << "one theme at a time: it stays";

  // The setting is changed while the screen is open and counts from the next press on, with no
  // need to reopen the screen.
  Customise().isMultiThemeEnabled = true;
  Press(Cell(screen, NEON));
  // The new theme is appended behind the one already worn, so the saved list keeps the order of
  // equipping.
  EXPECT_EQ(SwervixThemeUtils::Instance()->GetSaveData().clientIDs, (std::vector<std::string>{DIAMOND, NEON}));
  world().Step();
  Press(Cell(screen, DIAMOND));
  EXPECT_EQ(Shows(Cell(screen, DIAMOND)), "owned");
  EXPECT_EQ(SwervixThemeUtils::Instance()->GetSaveData().clientIDs, std::vector<std::string>{NEON});
  world().Step();
  // NEON is now alone in the list. Taking it off would leave no theme equipped, so the press
  // changes nothing even with several themes allowed.
  Press(Cell(screen, NEON));
  EXPECT_EQ(Shows(Cell(screen, NEON)), "equipped") << "the last theme stays";
}

TEST_F(CustomiseTest, ALockedPressAsksForMoreCoinsOrTellsTheLevel) {
  Catalogue();
  SwervixCustomiseScreen& screen = OpenScreen();
  // Nothing was credited, so the price of 200 is out of reach and the popup comes up in place of a
  // purchase.
  Press(Cell(screen, NEON));
  auto* coins = Open<PopUpNeedMoreCoins>();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->transform()->parent(), screen.m_needMoreCoinsPopUpParent.Get());
  EXPECT_EQ(coins->m_productCost, 200);
  // The widget holds the id in lower case, unlike the market's "Theme_Neon_Purple", so the two
  // can't be compared directly.
  EXPECT_EQ(coins->GetComponentInChildren<WatchVideoForCoinsWidget>()->m_prodClientID, "theme_neon_purple");
  EXPECT_FALSE(Owns(NEON));

  // The coin popup is still open. The press reaches the cell because Click() is called on its
  // button directly.
  Press(Cell(screen, SUNSET));
  EXPECT_NE(Open<PopUpLevelUnlock>(), nullptr);
  EXPECT_FALSE(Owns(SUNSET));
}

TEST_F(CustomiseTest, BackPlaysItsSoundAndLeaves) {
  Catalogue();
  UI::ScreenManager* manager = UI::ScreenManager::Instance();
  // Read before the screen is pushed, so coming back to this number means that exactly the pushed
  // screen was left.
  const int before = manager->GetScreenStackCount();
  SwervixCustomiseScreen& screen = OpenScreen();
  ASSERT_TRUE(screen.transform()->Find("BackButton")->GetComponent<Engine::Button>()->Click());
  // Leaving takes time, so the stack is counted after a second and not right after the click.
  world().RunFor(1);
  EXPECT_EQ(audio->Count(sounds.AUDIO_XP_AUDIO_BACK, 1.0f), 1);
  EXPECT_EQ(manager->GetScreenStackCount(), before);
}

class NewThemePopupTest : public CustomiseTest {
 protected:
  PopUpNewThemeUnlocked& Show(std::shared_ptr<ZQServer::Requests::Product> product) {
    auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpNewThemeUnlocked>(PopUpNewThemeUnlocked::TEMPLATE_PATH, nullptr);
    // Config itself grants the theme, before any button is pressed. From here on it is owned,
    // whichever way the popup is left.
    popup->Config(product, market->GetInventoryItemWithCode(product->code), 2);
    return *popup;
  }
  // A record of the code other than the market's, as a catalogue refresh makes.
  static std::shared_ptr<ZQServer::Requests::Product> Record(const std::string& code) {
    // Just the code and the client id are filled in. The object differs from the market's, so a
    // lookup that compared pointers would not find the theme, while one that goes by code does.
    auto product = std::make_shared<ZQServer::Requests::Product>();
    product->code = code;
    product->clientID = code;
    return product;
  }
  SwervixCustomiseScreen* Top() const {
    // Gives nullptr when a screen of another kind is on top, which the caller asserts against.
    return dynamic_cast<SwervixCustomiseScreen*>(UI::ScreenManager::Instance()->GetCurrentScreen());
  }
};

TEST_F(NewThemePopupTest, ConfigGrantsTheThemeAndShowsItsPictureAndTheCloseButtonOnlyWithTheSetting) {
  Catalogue();
  // SUNSET is already owned in the second pass, so the first pass is the one that proves the
  // grant; the second shows that Config also copes with an owned theme.
  for (const bool closable : {false, true}) {
    Customise().showNewThemeCloseButton = closable;
    PopUpNewThemeUnlocked& popup = Show(market->GetProductWithCode(SUNSET));
    EXPECT_TRUE(Owns(SUNSET));
    const auto asset = std::dynamic_pointer_cast<ThemeScriptableAccessor>(manager().GetItemInformation(SUNSET));
    // The popup uses the high-resolution picture, not the displayImage that the table cells use.
    EXPECT_EQ(popup.m_displayImage->sprite(), asset->highResDisplayImage);
    EXPECT_EQ(popup.m_closeButton->activeSelf(), closable);
    popup.Close();
  }
}

TEST_F(NewThemePopupTest, ContinueOpensTheScreenScrollsToTheThemeOverASecondAndEquipsItAtTheEnd) {
  struct Case {
    const char* name;
    bool sameRecord;
  };
  for (const Case& c : {Case{"the same record", true}, Case{"after a catalogue refresh", false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Engine::Application::SetScreenSize(1242, 1000);
    RegisterTemplates();
    Catalogue();
    auto product = market->GetProductWithCode(FOREST);
    // A refresh may replace the market's records while the popup still holds the old one, and the
    // scroll must find the theme all the same.
    if (!c.sameRecord) product = Record(product->code);
    PopUpNewThemeUnlocked& popup = Show(product);
    ASSERT_TRUE(popup.transform()->Find("Panel/ContinueButton")->GetComponent<Engine::Button>()->Click());
    EXPECT_EQ(audio->Count(sounds.BUTTON_POSITIVE, 1.0f), 1);
    EXPECT_TRUE(popup.closing());
    SwervixCustomiseScreen* screen = Top();
    ASSERT_NE(screen, nullptr);
    // The first sample falls in the middle of the one-second scroll, and the second, at 0.5 + 0.55
    // = 1.05 seconds, just after its end.
    world().RunFor(0.5);
    Engine::TableView* table = screen->m_tableView.Get();
    const float target = table->GetScrollYForRow(1);
    // Were the target 0, the table would have nowhere to go and the checks for a halfway position
    // would mean nothing.
    ASSERT_GT(target, 0);
    EXPECT_GT(table->scrollY(), 0);
    EXPECT_LT(table->scrollY(), target);
    // The theme is put on when the scroll arrives, so halfway through the old one must still be
    // worn.
    EXPECT_EQ(Equipped(), DIAMOND);
    world().RunFor(0.55);
    EXPECT_EQ(table->scrollY(), target);
    EXPECT_EQ(Equipped(), FOREST);
    EXPECT_EQ(Shows(Cell(*screen, FOREST)), "equipped");
  }
}

TEST_F(NewThemePopupTest, AThemeNotOnTheScreenScrollsToTheTopAndEquipsNothing) {
  Catalogue();
  SwervixCustomiseScreen& screen = OpenScreen();
  // Starts away from the top, so that ending at 0 shows a real movement.
  screen.m_tableView->SetScrollY(100);
  screen.ScrollToProduct(Record("Theme_Nowhere"), true);
  // Longer than the one-second scroll, so that an equip at its end would have happened by now.
  world().RunFor(1.5);
  EXPECT_EQ(screen.m_tableView->scrollY(), 0);
  EXPECT_EQ(Equipped(), DIAMOND);
}

TEST_F(NewThemePopupTest, CloseOnlyLeavesTheInventoryNotice) {
  Catalogue();
  std::vector<std::string> notices;
  Heard<const std::string&, const std::string&> listener(
      OldCore::Events::NotificationEvents::AddLocalNotification,
      [&](const std::string& item, const std::string& location) { notices.push_back(item + " " + location); });
  const int screens = UI::ScreenManager::Instance()->GetScreenStackCount();
  Customise().showNewThemeCloseButton = true;
  PopUpNewThemeUnlocked& popup = Show(market->GetProductWithCode(SUNSET));
  ASSERT_TRUE(popup.m_closeButton->GetComponent<Engine::Button>()->Click());
  EXPECT_EQ(notices, std::vector<std::string>{"Theme_Sunset_Orange inventory"});
  EXPECT_TRUE(popup.closing());
  // The same number of screens shows that closing, unlike continuing, opens no customise screen.
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), screens);
  EXPECT_EQ(Equipped(), DIAMOND);
}

// The arrow needs neither the catalogue nor a screen, so these tests build on the reward fixture
// directly.
class ArrowTest : public RewardTest::RewardFixture {
 protected:
  CustomiseButtonArrow& Arrow() {
    Engine::GameObject* button = Engine::GameObject::Create("CustomiseButton");
    CustomiseTemplates::AddArrow(button);
    return *button->GetComponent<CustomiseButtonArrow>();
  }
  static void Notify(const std::string& item, const std::string& location) {
    OldCore::Notifications::NotificationRefresher::SendLocalNotification(item, location);
  }
  static std::string Anim(CustomiseButtonArrow& arrow) {
    // The animator enters a newly requested state on a frame, so the tests step the world before
    // they read this.
    return arrow.GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }
};

TEST_F(ArrowTest, TheArrowShowsOncePerInstallationWhileTheAttractLoopPlaysAtEachInventoryNotice) {
  {
    // The inner block ends the reference's life before the restart, after which the object behind
    // it must not be used.
    CustomiseButtonArrow& arrow = Arrow();
    world().Step();
    EXPECT_EQ(Anim(arrow), CustomiseButtonArrow::ANIM_CUSTOMISEIN);
    // A notice for a location other than the inventory leaves the arrow alone.
    Notify("x", "shop");
    EXPECT_FALSE(arrow.m_arrowObject->activeSelf());
    Notify(SUNSET, "inventory");
    EXPECT_TRUE(arrow.m_arrowObject->activeSelf());
    world().Step();
    EXPECT_EQ(Anim(arrow), CustomiseButtonArrow::ANIM_CUSTOMISEATTRACTLOOP);

    arrow.gameObject()->SetActive(false);
    arrow.gameObject()->SetActive(true);
    EXPECT_FALSE(arrow.m_arrowObject->activeSelf()) << "re-enabling hides it";
    world().RunFor(1);
    EXPECT_EQ(Anim(arrow), CustomiseButtonArrow::ANIM_CUSTOMISEATTRACTLOOP) << "the stored notice is sent again";
    // The arrow has had its one showing, so a further notice brings the loop but not the arrow.
    Notify(SUNSET, "inventory");
    EXPECT_FALSE(arrow.m_arrowObject->activeSelf());
  }
  // The save data is carried over this restart. The new button must therefore know from storage
  // that the arrow was shown.
  SaveAndRestart();
  CustomiseButtonArrow& again = Arrow();
  Notify(SUNSET, "inventory");
  world().RunFor(1);
  EXPECT_FALSE(again.m_arrowObject->activeSelf()) << "seen in an earlier run";
  EXPECT_EQ(Anim(again), CustomiseButtonArrow::ANIM_CUSTOMISEATTRACTLOOP);
}

}  // namespace
