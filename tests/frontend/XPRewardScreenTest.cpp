// The experience reward screen: the reveal and the busy guard, the opened layouts (later, reroll,
// two stages), later and equip with their grants and close order, the equip video rule, the reroll
// and its video results, and the box without a reward.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/VideoResult.h"
#include "core/events/NotificationEvents.h"
#include "core/UmbrellaFakes.h"
#include "core/events/OldUIEvents.h"
#include "core/localisation/TextManager.h"
#include "core/services/IAdsManager.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/UIAnimator.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/XPFixture.h"
#include "frontend/XPRewardScreen.h"
#include "gameplay/GameBuckets.h"
#include "settings/CoreSettingsRecords.h"

namespace {

using namespace XPTest;
using OldCore::XP::XPRewardScreen;
using ZQAds::Ads::VideoResult;

class XPRewardScreenTest : public XPFixture {
 protected:
  // The base fixture is set up first, because the settings and game objects created below rely on
  // it.
  void SetUp() override {
    XPFixture::SetUp();
    Levels({{2, 200}, {3, 300}});
    // With a delay of 1, the later button is still hidden at level 2 and appears at level 3. Tests
    // pick their level by this.
    XP().delayLaterButtonForXLevels = 1;
    text.Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
    ads = Engine::GameObject::Create("Ads")->AddComponent<CoreTest::VideoAds>();
    // While held, a video request stays pending until the test calls Answer, so the state in
    // between can be checked.
    ads->hold = true;
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
  }

  // At that experience level, the screen pushed and configured as the bar does, its reveal over.
  XPManager::InventoryItem Item(const char* clientID) {
    // The catalogue has to be answered before the market can find an item by its client id.
    Catalogue();
    return market->GetInventoryItemWithClientID(clientID);
  }
  // Level first, then Load(), then the push and Config(): the layout of the opened box depends on
  // the level the manager holds by then. The helper returns once the reveal is over and presses
  // are accepted.
  XPRewardScreen& Open(int level, XPManager::InventoryItem item = nullptr, bool equipFree = false) {
    saveData->SetInt(OldCore::XP::BucketXP::LEVEL, level);
    Catalogue().Load();
    UI::Screen* pushed = UI::ScreenManager::Instance()->PushScreen(XPRewardScreen::TEMPLATE_PATH, false);
    auto* screen = pushed->gameObject()->GetComponent<XPRewardScreen>();
    // The callback writes to the same list that a test can also give to the closed event, which
    // makes their order visible.
    screen->Config(Engine::Callback<>(&closes, [this] { closes.push_back("callback"); }), std::move(item), equipFree,
                   true);
    EXPECT_TRUE(screen->IsBusy());
    // EXPECT instead of ASSERT, because a fatal GoogleTest assertion can't be used in a function
    // that returns a value.
    EXPECT_TRUE(world().RunUntil([&] { return !screen->IsBusy(); }));
    return *screen;
  }
  // Names are relative to ButtonsGroup and may go deeper, as in "EquipButton/VideoIcon".
  static Engine::GameObject* Named(XPRewardScreen& screen, const char* name) {
    return screen.transform()->Find(std::string("ButtonsGroup/") + name)->gameObject();
  }
  // Asks for activity in the hierarchy, so an icon counts as hidden when its button or the whole
  // group is off.
  static bool Shown(XPRewardScreen& screen, const char* name) { return Named(screen, name)->activeInHierarchy(); }
  // The path starts at the screen's root, unlike Named, so the group's buttons need their
  // "ButtonsGroup/" prefix. It doesn't check that the button is shown, which lets a test press a
  // hidden one.
  static void Press(XPRewardScreen& screen, const char* name) {
    screen.transform()->Find(name)->GetComponent<Engine::Button>()->Click();
  }
  // Waits for the opening to end, since button presses are ignored while the screen is busy. It
  // suits a box with a reward; an empty one goes on to close itself.
  void OpenBox(XPRewardScreen& screen) {
    Press(screen, "Box");
    ASSERT_TRUE(world().RunUntil([&] { return !screen.IsBusy(); }));
  }
  // The state playing once the animator has taken the last request (two frames on).
  std::string Anim(XPRewardScreen& screen) {
    world().Frames(2);
    return screen.m_animator->GetCurrentAnim();
  }
  // Counts the popups in the whole world, including those left by an earlier step of the same
  // test.
  int InfoPopups() { return static_cast<int>(Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>().size()); }
  std::string Equipped(const char* category) {
    const auto item = manager().GetCurrentlyEquippeditemFromCatagory(category);
    return item ? item->clientID : "none";
  }

  ZQLocalisation::Localisation::TextManager text;
  CoreTest::VideoAds* ads = nullptr;
  // What happened on closing, in order. Its address also serves as the subscription key.
  std::vector<std::string> closes;
};

TEST_F(XPRewardScreenTest, TheRevealFillsThePanelAndPressesWaitUntilItEnds) {
  // The steps of Open are written out here because that helper waits for the reveal to end, and
  // this test has to press the box during it.
  saveData->SetInt(OldCore::XP::BucketXP::LEVEL, 2);
  Catalogue().Load();
  UI::Screen* pushed = UI::ScreenManager::Instance()->PushScreen(XPRewardScreen::TEMPLATE_PATH, false);
  auto& screen = *pushed->gameObject()->GetComponent<XPRewardScreen>();
  // The counter has to exist before Config, which raises the opened event during the call.
  EconomyTest::Counter opened(OldCore::UIEvents::XPRewardOpened);
  screen.Config({}, market->GetInventoryItemWithClientID("05_Pickup_Green"), false, true);
  EXPECT_EQ(opened.count, 1);
  EXPECT_EQ(screen.transform()->Find("Reward/CupName")->GetComponent<Engine::Text>()->text(), "Van");
  EXPECT_EQ(screen.transform()->Find("Reward/ChanceText")->GetComponent<Engine::Text>()->text(), "Common Cars");
  // This press is dropped, not queued: once the reveal ends the box is still closed and shows its
  // attract loop until pressed again.
  Press(screen, "Box");
  EXPECT_FALSE(screen.HasOpened()) << "busy while revealed";
  ASSERT_TRUE(world().RunUntil([&] { return !screen.IsBusy(); }));
  EXPECT_EQ(Anim(screen), XPRewardScreen::ANIM_ATTRACT_LOOP);
  OpenBox(screen);
  EXPECT_TRUE(screen.HasOpened());
  EXPECT_EQ(Anim(screen), XPRewardScreen::ANIM_OPENED_LOOP);
}

TEST_F(XPRewardScreenTest, LaterShowsAfterTheDelayedLevelsAndOnlyThenCanEquippingNeedAVideo) {
  XP().watchVideoToEquip = true;
  const struct {
    int level;
    bool later, videoMark;
  } rows[] = {{2, false, false}, {3, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    XPRewardScreen& screen = Open(row.level);
    OpenBox(screen);
    EXPECT_EQ(Shown(screen, "LaterButton"), row.later);
    EXPECT_EQ(Shown(screen, "EquipButton/VideoIcon"), row.videoMark);
    EXPECT_TRUE(Shown(screen, "EquipButton"));
    EXPECT_FALSE(Shown(screen, "NoThanksButton"));
    Press(screen, "ButtonsGroup/EquipButton");
    // Without the mark the press equips at once; with it, the press has done no more than request
    // a video.
    EXPECT_EQ(ads->locations.size(), row.videoMark ? 1u : 0u);
    if (row.videoMark) {
      // A failed video shows a popup and equips nothing, but it must also release the busy state,
      // or the second press could not request another video.
      ASSERT_TRUE(ads->Answer(VideoResult::Failed));
      EXPECT_EQ(InfoPopups(), 1);
      EXPECT_FALSE(screen.IsBusy()) << "the buttons work again";
      EXPECT_FALSE(screen.DidEquip());
      Press(screen, "ButtonsGroup/EquipButton");
      ASSERT_TRUE(ads->Answer(VideoResult::Finished));
      EXPECT_EQ(ads->locations.back(), XPRewardScreen::REWARD_SCREEN_EQUIP_REWARD_AD);
    }
    EXPECT_TRUE(screen.DidEquip());
    // Closing follows some time after the press. The list is cleared afterwards so that the next
    // row waits for its own closing.
    ASSERT_TRUE(world().RunUntil([&] { return !closes.empty(); }));
    closes.clear();
  }
}

TEST_F(XPRewardScreenTest, AfterAdRemovalEquippingNeedsNoVideo) {
  XP().watchVideoToEquip = true;
  if (!settings.document->marketSettings)
    settings.document->marketSettings = std::make_shared<ZQGameSettings::GameSettings::MarketSettings>();
  // The settings name the item that counts as ad removal, so this id has to match the one in the
  // transaction below.
  settings.document->marketSettings->noAdsClientID = "no_ads_0";
  Catalogue();
  market->GetMutationHistoryManager()->DoInventoryTransaction("no_ads_0", 1);
  ASSERT_TRUE(market->HasPurchasedNoAds());
  XPRewardScreen& screen = Open(3);
  OpenBox(screen);
  // The later button shows that this level would normally ask for a video, so the missing icon
  // comes from the purchase.
  EXPECT_TRUE(Shown(screen, "LaterButton"));
  EXPECT_FALSE(Shown(screen, "EquipButton/VideoIcon"));
  Press(screen, "ButtonsGroup/EquipButton");
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_TRUE(screen.DidEquip());
}

TEST_F(XPRewardScreenTest, ARerollThatDrawsNothingKeepsTheFirstReward) {
  Catalogue();
  Own({"03_Compact_Yellow", "05_Pickup_Green", "Theme_Sunset_Orange"});
  XPRewardScreen& screen = Open(3, Item("07_Sports_Black"));
  OpenBox(screen);
  ASSERT_TRUE(Shown(screen, "RerollButton"));
  Own({"Theme_Neon_Purple"});  // after the reroll was offered: nothing else is left to draw
  Press(screen, "ButtonsGroup/RerollButton");
  // The reroll requests its video half a second after the press. Answering before that would find
  // no request pending.
  world().RunFor(0.5 + Engine::Testing::World::FRAME);
  ASSERT_TRUE(ads->Answer(VideoResult::Finished));
  EXPECT_EQ(screen.GetItem()->clientID, "07_Sports_Black");
  EXPECT_FALSE(screen.IsBusy());
}

TEST_F(XPRewardScreenTest, OfflineEquippingSkipsTheVideo) {
  XP().watchVideoToEquip = true;
  XPRewardScreen& screen = Open(3);
  OpenBox(screen);
  // The connection drops after the box has opened, so it has to be looked at on the press and not
  // just when the layout is chosen.
  Online(false);
  Press(screen, "ButtonsGroup/EquipButton");
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_TRUE(screen.DidEquip());
}

TEST_F(XPRewardScreenTest, TheRerollIsOfferedWhileMoreThanOneItemIsLeft) {
  const struct {
    int owned;  // of the five reward items
    bool offered;
  } rows[] = {{3, true}, {4, false}};
  const char* items[] = {"03_Compact_Yellow", "05_Pickup_Green", "07_Sports_Black", "Theme_Sunset_Orange"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.owned);
    Restart();
    Levels({{2, 200}, {3, 300}});
    Catalogue();
    for (int i = 0; i < row.owned; ++i) Own({items[i]});
    XPRewardScreen& screen = Open(2);
    EXPECT_EQ(XPManager::Instance()->NumberOfItemsLeftToUnlock(), 5 - row.owned);
    OpenBox(screen);
    EXPECT_EQ(Shown(screen, "RerollButton"), row.offered);
  }
}

TEST_F(XPRewardScreenTest, TheTwoStageLayoutAsksAboutTheRerollFirst) {
  // The choice is split in two: first keep or reroll, then equip or later. Level 3 is used so that
  // the later button can take part in the second stage.
  XP().twoStageUnlockReroll = true;
  XPRewardScreen& screen = Open(3);
  OpenBox(screen);
  EXPECT_TRUE(Shown(screen, "NoThanksButton"));
  EXPECT_TRUE(Shown(screen, "RerollButton"));
  EXPECT_FALSE(Shown(screen, "EquipButton"));
  EXPECT_FALSE(Shown(screen, "LaterButton"));
  // Declining the reroll closes nothing; it swaps the first pair of buttons for the second.
  Press(screen, "ButtonsGroup/NoThanksButton");
  EXPECT_FALSE(Shown(screen, "NoThanksButton"));
  EXPECT_FALSE(Shown(screen, "RerollButton"));
  EXPECT_TRUE(Shown(screen, "EquipButton"));
  EXPECT_TRUE(Shown(screen, "LaterButton"));
}

TEST_F(XPRewardScreenTest, LaterGrantsAndNotifiesEquipGrantsEquipsAndBothCloseBeforeTheCallback) {
  // Later runs first, while the default theme is still equipped, so that pass can show that
  // nothing was changed.
  for (const bool equip : {false, true}) {
    SCOPED_TRACE(equip);
    closes.clear();
    // Each pass needs its own item: the first one is owned by the end of its pass and would fail
    // the check that opening grants nothing.
    const std::string reward = equip ? "Theme_Sunset_Orange" : "Theme_Neon_Purple";
    XPRewardScreen& screen = Open(3, Item(reward.c_str()));
    OldCore::UIEvents::XPRewardClosed.Add(&closes, [this] { closes.push_back("closed"); });
    std::vector<std::string> notified;
    // The lambda refers to a list local to this pass, so it has to be removed before the pass
    // ends.
    OldCore::Events::NotificationEvents::AddLocalNotification.Add(
        &notified, [&](const std::string& item, const std::string& location) { notified.push_back(item + " " + location); });
    OpenBox(screen);
    EXPECT_FALSE(Owns(reward));
    Press(screen, equip ? "ButtonsGroup/EquipButton" : "ButtonsGroup/LaterButton");
    // The grant happens on the press itself, before the exit animation has run, so it does not
    // depend on the screen finishing its close.
    EXPECT_TRUE(Owns(reward));
    EXPECT_EQ(screen.DidEquip(), equip);
    // Later leaves the default theme equipped; equip switches to the reward.
    EXPECT_EQ(Equipped("theme"), equip ? reward : "Theme_Diamond_Blue");
    // The notice that something new waits in the inventory, "Theme_Neon_Purple inventory", goes
    // out for later alone. An item equipped at once needs none.
    EXPECT_EQ(notified, equip ? std::vector<std::string>{} : std::vector<std::string>{reward + " inventory"});
    EXPECT_EQ(Anim(screen), XPRewardScreen::ANIM_EXIT);
    EXPECT_TRUE(closes.empty());
    ASSERT_TRUE(world().RunUntil([&] { return !closes.empty(); }));
    // The closed event comes before the callback, so whoever continues from the callback finds the
    // closing already announced.
    EXPECT_EQ(closes, (std::vector<std::string>{"closed", "callback"}));
    OldCore::UIEvents::XPRewardClosed.Remove(&closes);
    OldCore::Events::NotificationEvents::AddLocalNotification.Remove(&notified);
    UI::ScreenManager::Instance()->PopScreen();
  }
}

TEST_F(XPRewardScreenTest, ARerollDrawsAnotherItemOnceAndItsOtherResultsKeepTheFirst) {
  const struct {
    VideoResult result;
    bool replaced;
    int popups;
    const char* anim;
  } rows[] = {{VideoResult::Finished, true, 0, XPRewardScreen::ANIM_REVEAL},
              {VideoResult::Skipped, false, 0, XPRewardScreen::ANIM_OPENED_LOOP},
              {VideoResult::Failed, false, 1, XPRewardScreen::ANIM_OPENED_LOOP},
              {VideoResult::FailedNoInternet, false, 1, XPRewardScreen::ANIM_OPENED_LOOP}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.result));
    Restart();
    Levels({{2, 200}, {3, 300}});
    text.Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
    // A new ads object for each row starts with an empty list of requests, which the checks before
    // and after the delay count on.
    ads = Engine::GameObject::Create("Ads")->AddComponent<CoreTest::VideoAds>();
    ads->hold = true;
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
    XPRewardScreen& screen = Open(3, Item("07_Sports_Black"));
    OpenBox(screen);
    Press(screen, "ButtonsGroup/RerollButton");
    Press(screen, "ButtonsGroup/EquipButton");  // busy until the video answers
    EXPECT_FALSE(screen.DidEquip());
    // Stops two frames short of the half-second delay and finds no request; three more frames
    // carry it just past the delay, where exactly one must be there.
    world().RunFor(0.5 - 2 * Engine::Testing::World::FRAME);
    EXPECT_TRUE(ads->locations.empty());
    world().Frames(3);
    ASSERT_EQ(ads->locations, std::vector<std::string>{XPRewardScreen::REWARD_REROLL});
    ASSERT_TRUE(ads->Answer(row.result));
    EXPECT_EQ(screen.GetItem()->clientID != "07_Sports_Black", row.replaced);
    // The replaced item's id is remembered after a successful reroll; otherwise this stays empty.
    EXPECT_EQ(screen.GetOldClientIDOfReward(), row.replaced ? "07_Sports_Black" : "");
    EXPECT_EQ(InfoPopups(), row.popups);
    // The offer is used up by any of the four answers, even by a failed video.
    EXPECT_FALSE(Shown(screen, "RerollButton"));
    EXPECT_FALSE(screen.IsBusy());
    // A new item plays its reveal again, while a kept one returns to the opened loop. The screen
    // accepts presses in both cases.
    EXPECT_EQ(Anim(screen), row.anim);
    // Pressed although hidden, to show that the limit does not rest on the button's visibility.
    Press(screen, "ButtonsGroup/RerollButton");
    EXPECT_EQ(ads->locations.size(), 1u) << "one reroll at most";
  }
}

TEST_F(XPRewardScreenTest, AnOfflineRerollShowsTheInformationPopup) {
  XPRewardScreen& screen = Open(3);
  OpenBox(screen);
  Online(false);
  Press(screen, "ButtonsGroup/RerollButton");
  EXPECT_EQ(InfoPopups(), 1);
  // A full second is twice the reroll's delay, so a request that was merely late would show up
  // here.
  world().RunFor(1);
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_TRUE(screen.HasOpened());
}

TEST_F(XPRewardScreenTest, WithNothingLeftTheBoxOpensEmptyAndClosesGrantingNothing) {
  Catalogue();
  OwnEveryRewardItem();
  // Taken after the fixture's own grants, so any difference at the end would come from the screen.
  const std::vector<std::string> journal = InventoryJournal();
  XPRewardScreen& screen = Open(3);
  // No item was passed in and none is left to draw, so the screen holds a null reward and must
  // handle it through to closing.
  EXPECT_EQ(screen.GetItem(), nullptr);
  // Pressed directly instead of through OpenBox: an empty box closes without a further press, so
  // the closing callback is what to wait for.
  Press(screen, "Box");
  ASSERT_TRUE(world().RunUntil([&] { return !closes.empty(); }));
  EXPECT_FALSE(Named(screen, "EquipButton")->activeInHierarchy());
  // The group itself is switched off, so no button inside it can show, whatever its own state.
  EXPECT_FALSE(screen.transform()->Find("ButtonsGroup")->gameObject()->activeSelf());
  EXPECT_EQ(InventoryJournal(), journal);
}

}  // namespace
