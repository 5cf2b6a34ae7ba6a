// The free prize: the time text, the button's wait and ready look, the video popup's cut of the
// wait, and the collect popup's credit and count-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/UIAnimator.h"
#include "core/umbrella/CoreAccess.h"
#include "core/utils/TimeUtils.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/FreePrize.h"
#include "frontend/RewardFixture.h"
#include "frontend/SwervixProducts.h"
#include "gameplay/GameBuckets.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace {

using ZQAds::Ads::VideoResult;

class FreePrizeTest : public RewardTest::RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    FreePrize::RegisterTemplates();
    // Makes one physics step fall on each frame. The count-down runs in physics steps, so the
    // tests can measure it by counting frames.
    Engine::Time::SetFixedDeltaTime(Engine::Testing::World::FRAME);
  }
  SwervixServerObject::FreePrizeSettings& Prize() {
    // The document is made on the first call with the default settings, among them 400 coins and a
    // wait of 100000 ms. A bare Prize() is therefore enough for a test that needs no other values,
    // and without any call there are no settings at all.
    if (!settings.document) settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    return *settings.document->freePrizeSettings;
  }
  FreePrizeButton& Button() {
    Engine::GameObject* parent = Engine::GameObject::Create("StartScreen");
    // Hangs the parent under the canvas before the button is built beneath it.
    parent->transform()->SetParent(ZQCore::Umbrella::Core().GetCanvas()->transform(), false);
    return *FreePrize::BuildButton(parent);
  }
  static void Press(FreePrizeButton& button) { ASSERT_TRUE(button.GetComponent<Engine::Button>()->Click()); }
  static std::string Look(FreePrizeButton& button) {
    return button.GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }
  // The stored time is that of the last collection in epoch milliseconds, and 0 stands for none.
  int64_t LastUsed() const { return saveData->GetLong(BucketFreePrize::LAST_USED_TIME, 0); }
  void SetLastUsed(int64_t ms) { saveData->SetLong(BucketFreePrize::LAST_USED_TIME, ms); }
  static int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }
  static bool Click(const Engine::Ref<Engine::GameObject>& object) {
    return object->GetComponent<Engine::Button>()->Click();
  }
};

TEST(FreePrizeText, WholeHoursThenTheMinutesPastThem) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  // A plain TEST has no fixture, so the world and the English texts are set up by hand. The
  // formatter takes its wording from the localisation.
  Engine::Testing::World world;
  ZQLocalisation::Localisation::TextManager text;
  text.Initialise("en");
  ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
  // Both units are cut off, not rounded: 3599000 ms is 59 minutes 59 seconds and reads "0h 59m",
  // and 59999 ms is still "0h 0m".
  for (const Case& c : {Case{5400000, "1h 30m"}, Case{3630000, "1h 0m"}, Case{3599000, "0h 59m"}, Case{59999, "0h 0m"},
                        Case{0, "0h 0m"}}) {
    EXPECT_EQ(FreePrizeVideoPopup::MilisecondsToHoursAndMinutesString(c.ms), c.text) << c.ms;
  }
}

TEST_F(FreePrizeTest, AFirstStartWaitsTheFullTimeThenTheReadyLookPlaysOnceAndTheDefaultAfterACollection) {
  Prize().time = 100000;
  FreePrizeButton& button = Button();
  EXPECT_EQ(LastUsed(), Now()) << "the first start is the last collection";
  world().Step();
  EXPECT_FALSE(button.readyToCollect());
  // 100000 ms is 1 minute 40 seconds, of which the whole minute is shown.
  EXPECT_EQ(button.m_timerText->text(), "0h 1m");
  // Stops a tenth of a second before the end of the 100-second wait. The next advance closes that
  // gap, which pins the change to the moment the wait runs out.
  world().AdvanceDeviceTime(99.9);
  world().Step();
  EXPECT_FALSE(button.readyToCollect());
  world().AdvanceDeviceTime(0.1);
  world().Step();
  EXPECT_TRUE(button.readyToCollect());
  EXPECT_EQ(Look(button), FreePrizeButton::ANIM_FREEPRIZEOPENLOOP);
  auto* animator = button.GetComponent<Engine::Animator>();
  world().RunFor(1.5);
  // The normalised time keeps growing past 1 while a state loops. Playing the state again on every
  // frame would hold it near 0.
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f) << "played once, not every frame";

  Press(button);
  auto* collect = Open<FreePrizeCollectPopup>();
  ASSERT_NE(collect, nullptr);
  ASSERT_TRUE(collect->m_collectButton->Click());
  world().Step();
  EXPECT_FALSE(button.readyToCollect());
  EXPECT_EQ(Look(button), FreePrizeButton::ANIM_FREEPRIZEDEFAULT);
}

TEST_F(FreePrizeTest, EachFinishedVideoCutsTheWaitAndTheOneThatEndsItHandsOverToTheCollectPopup) {
  Prize().time = 100000;
  Prize().videoRemoveTime = 50000;
  FreePrizeButton& button = Button();
  // Ten seconds of the wait pass first, which leaves 90000 ms. The first finished video takes off
  // 50000 and leaves the 40000 checked below.
  world().AdvanceDeviceTime(10);
  Press(button);
  auto* popup = Open<FreePrizeVideoPopup>();
  ASSERT_NE(popup, nullptr);
  // While there is time left, the press leads to the video popup and not to the collection.
  EXPECT_EQ(Open<FreePrizeCollectPopup>(), nullptr);
  // The cut of 50000 ms is less than a minute, so the text shows no minutes.
  EXPECT_EQ(popup->m_removeTimeText->text(), "Watch a video to take 0h 0m off the wait");

  ASSERT_TRUE(Click(popup->m_reduceTimeButton));
  EXPECT_EQ(ads->locations, std::vector<std::string>{"reduce_free_prize_time"});
  EXPECT_FALSE(popup->gameObject()->activeSelf()) << "hidden while the video plays";
  ASSERT_TRUE(ads->Answer(VideoResult::Finished));
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(FreePrizeButton::CalculateTimeRemaining(), 40000);

  // The popup was hidden for the video, so it has to come back after a bad result too, or the
  // player would be left without it.
  for (const VideoResult result : {VideoResult::Skipped, VideoResult::Failed}) {
    ASSERT_TRUE(Click(popup->m_reduceTimeButton));
    ASSERT_TRUE(ads->Answer(result));
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << static_cast<int>(result);
    EXPECT_EQ(FreePrizeButton::CalculateTimeRemaining(), 40000) << "the timer stays";
  }
  EXPECT_EQ(InfoShown(), "No video is available right now. Please try again later.");
  EXPECT_EQ(audio->Count(sounds.AUDIO_SFX_NOT_NOW, 2.0f), 0);

  ASSERT_TRUE(Click(popup->m_reduceTimeButton));
  ASSERT_TRUE(ads->Answer(VideoResult::Finished));
  // The cut is larger than the 40000 ms left, and the remaining time stops at 0 instead of going
  // negative.
  EXPECT_EQ(FreePrizeButton::CalculateTimeRemaining(), 0);
  EXPECT_EQ(audio->Count(sounds.AUDIO_SFX_NOT_NOW, 2.0f), 1);
  EXPECT_TRUE(popup->closing());
  EXPECT_NE(Open<FreePrizeCollectPopup>(), nullptr);
}

TEST_F(FreePrizeTest, OfflineTheVideoPopupShowsTheNoticeAndAsksForNoVideo) {
  Prize().time = 100000;
  Press(Button());
  auto* popup = Open<FreePrizeVideoPopup>();
  ASSERT_NE(popup, nullptr);
  Online(false);
  ASSERT_TRUE(Click(popup->m_reduceTimeButton));
  EXPECT_TRUE(ads->locations.empty());
  // The connection is checked before the popup hides itself, so offline it stays where it was.
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_NE(Open<ZQCore::PopUpInfo>(), nullptr);
}

TEST_F(FreePrizeTest, TheCollectionCreditsOnceAtOnceAndCountsDownOverASecondOfPhysicsSteps) {
  Prize().time = 100000;
  // Places the last collection twice the wait back, so the prize is ready at the first press.
  SetLastUsed(Now() - 200000);
  FreePrizeButton& button = Button();
  Press(button);
  auto* popup = Open<FreePrizeCollectPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_winningsText->text(), "+400");
  ASSERT_TRUE(popup->m_collectButton->Click());
  EXPECT_EQ(LastUsed(), Now());
  // The coins are credited and the wait starts anew within the press. The count-down that follows
  // is display alone, so closing early would lose nothing.
  EXPECT_EQ(bank.added, std::vector<std::string>{"400 FREE_PRIZE"});
  // The first step is taken in the press itself: 400 less a sixty-fourth is 393.75, cut to 393.
  // After 62 more frames one sixty-fourth is left, 6.25, shown as 6.
  EXPECT_EQ(popup->m_winningsText->text(), "+393");
  // With all three buttons dead during the count-down, a second press can't credit the prize
  // again.
  for (const auto& ref : {popup->m_collectButton, popup->m_doubleButton, popup->m_closeButton}) {
    EXPECT_FALSE(ref->IsInteractable());
  }
  EXPECT_TRUE(popup->m_coinAnimateObject->activeSelf());
  world().Frames(62);
  EXPECT_EQ(popup->m_winningsText->text(), "+6");
  world().Step();
  EXPECT_EQ(popup->m_winningsText->text(), "+0");
  EXPECT_EQ(popup->m_winningsDoubledText->text(), "+0");
  EXPECT_FALSE(popup->closing());
  // Showing 0 and closing are separate steps: 62 + 1 + 1 = 64 frames, one second, from press to
  // close.
  world().Step();
  EXPECT_TRUE(popup->closing()) << "one second after the press";
  world().RunFor(1);
  EXPECT_EQ(Open<FreePrizeCollectPopup>(), nullptr);
  EXPECT_EQ(bank.added.size(), 1u);
}

TEST_F(FreePrizeTest, WithTheDoubleCoinItemThePrizeIsDoubledOnce) {
  // The catalogue has to be in before the item is added to the inventory.
  AnswerCatalogue();
  market->GetMutationHistoryManager()->DoInventoryTransaction(SwervixProducts::DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID, 1);
  Prize();
  auto* popup = ZQCore::PopUpBase::ShowPopup<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, nullptr);
  EXPECT_EQ(popup->m_winningsText->text(), "+800");
  ASSERT_TRUE(popup->m_collectButton->Click());
  world().RunFor(2);
  EXPECT_EQ(bank.added, std::vector<std::string>{"800 FREE_PRIZE"});
}

TEST_F(FreePrizeTest, NothingToAwardClosesAtOnceAndNoSettingsLeaveThePrizeReadyForNothing) {
  for (const bool withSettings : {true, false}) {
    SCOPED_TRACE(withSettings ? "coinsAwarded 0" : "no settings");
    // Each pass starts without a document; the first then makes one that awards 0 coins.
    settings.document.reset();
    if (withSettings) Prize().coinsAwarded = 0;
    SetLastUsed(Now());
    // With settings the full default wait remains, since the last collection was just now. Without
    // them there is no wait to count, and the result is 0.
    EXPECT_EQ(FreePrizeButton::CalculateTimeRemaining(), withSettings ? 100000 : 0);
    auto* popup = ZQCore::PopUpBase::ShowPopup<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, nullptr);
    EXPECT_EQ(popup->m_winningsText->text(), "+0");
    ASSERT_TRUE(popup->m_collectButton->Click());
    // With nothing to count down, the popup closes within the press.
    EXPECT_TRUE(popup->closing());
    world().RunFor(1);
  }
  EXPECT_TRUE(bank.added.empty());
}

TEST_F(FreePrizeTest, ClosingTheCollectPopupLeavesThePrizeReadyAndTheDoubleButtonOnlyHidesItself) {
  Prize().time = 100000;
  SetLastUsed(Now() - 200000);
  const int64_t before = LastUsed();
  auto* popup = ZQCore::PopUpBase::ShowPopup<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, nullptr);
  Online(false);
  ASSERT_TRUE(popup->m_doubleButton->Click());
  EXPECT_TRUE(popup->m_doubleTimeButton->activeSelf());
  EXPECT_NE(Open<ZQCore::PopUpInfo>(), nullptr);
  Online(true);
  ASSERT_TRUE(popup->m_doubleButton->Click());
  EXPECT_FALSE(popup->m_doubleTimeButton->activeSelf());
  EXPECT_TRUE(ads->locations.empty());
  ASSERT_TRUE(popup->m_closeButton->Click());
  EXPECT_EQ(audio->Count(sounds.AUDIO_SFX_NOT_NOW, 2.0f), 1);
  EXPECT_TRUE(popup->closing());
  // Leaving by the close button does not touch the stored time, so the prize can still be
  // collected later. The wait ended 100000 ms ago, yet the remaining time reads 0.
  EXPECT_EQ(LastUsed(), before);
  EXPECT_TRUE(bank.added.empty());
  EXPECT_EQ(FreePrizeButton::CalculateTimeRemaining(), 0);
}

TEST_F(FreePrizeTest, TheDoubledSequenceShowsTheDoubleAndCollectsItAQuarterSecondLater) {
  Prize();
  auto* popup = ZQCore::PopUpBase::ShowPopup<FreePrizeCollectPopup>(FreePrizeCollectPopup::TEMPLATE_PATH, nullptr);
  // Puts the popup in the state it has while a video plays, then hands it the result directly.
  popup->ShowContent(false);
  popup->FinishVideoCallback(VideoResult::Finished);
  EXPECT_TRUE(popup->m_content->activeSelf());
  EXPECT_FALSE(popup->m_winningsText->gameObject()->activeSelf());
  EXPECT_EQ(popup->m_winningsDoubledText->text(), "+800");
  EXPECT_FALSE(popup->m_collectButton->IsInteractable());
  // The wait starts again at once, although the coins follow a quarter of a second later.
  EXPECT_EQ(LastUsed(), Now());
  // Looks one frame before the quarter second and, after two more, one frame past it, so the
  // credit must fall between the two.
  world().RunFor(0.25 - 1.0 / 64);
  EXPECT_TRUE(bank.added.empty());
  world().RunFor(2.0 / 64);
  EXPECT_EQ(bank.added, std::vector<std::string>{"800 FREE_PRIZE"});
}

}  // namespace
