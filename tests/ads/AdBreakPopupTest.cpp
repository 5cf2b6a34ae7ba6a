// The ad-break popup: its rewards in 32-bit floats, its colour, and its one answer through collect,
// no-thanks, the automatic interstitial or a reward video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdBreakPopup.h"
#include "ads/AdEvents.h"
#include "ads/MediationFixture.h"
#include "core/ui/PopUpInfo.h"
#include "core/umbrella/AdsAccess.h"
#include "engine/Time.h"

namespace {

using ZQAds::Ads::AdEvents;
using ZQAds::Ads::VideoResult;
using ZQAds::UI::AdBreakPopup;

TEST(AdBreakRewardTest, RoundsInFloatsWithHalvesToEven) {
  struct Case {
    float percentage;
    int64_t balance;
    int32_t minimum;
    float reward;
  };
  // The fourth row shows the floor: 5 percent of 1234 is 61.7, under the minimum of 100, so 100 is
  // paid. The last two depend on float width. 8.8f is slightly above 8.8, so a double product
  // passes 605 and rounds up, while the float product lands on 605 and ties down to 600. 0.7f is
  // slightly below 0.7, so doubles stay under 315, while floats land on it and tie up to 320.
  const Case cases[] = {
      {10, 250, 0, 20},   // 2.5 -> 2
      {10, 350, 0, 40},   // 3.5 -> 4
      {10, 150, 0, 20},   // 1.5 -> 2
      {5, 1234, 100, 100},
      {8.8f, 6875, 0, 600},   // doubles give 610
      {0.7f, 45000, 0, 320},  // doubles give 310
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdBreakPopup::RewardFor(c.percentage, c.balance, c.minimum), c.reward) << c.percentage << " " << c.balance;
  }
}

// Three digits are the short form, in which each digit is doubled: F becomes FF and so 1.0.
// Without alpha digits the colour is opaque.
TEST(AdBreakColourTest, HtmlFormsParseAndOthersDoNot) {
  const auto red = AdBreakPopup::ParseHtmlColor("#F00");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->r, 1.0f);
  EXPECT_EQ(red->a, 1.0f);
  // Each pair of digits is one channel over 255: 1A is 26, 2E is 46 and the trailing alpha 80 is
  // 128.
  const auto navy = AdBreakPopup::ParseHtmlColor("#1A1A2E80");
  ASSERT_TRUE(navy);
  EXPECT_EQ(navy->r, 26 / 255.0f);
  EXPECT_EQ(navy->b, 46 / 255.0f);
  EXPECT_EQ(navy->a, 128 / 255.0f);
  EXPECT_TRUE(AdBreakPopup::ParseHtmlColor("#1a1a2e"));
  EXPECT_TRUE(AdBreakPopup::ParseHtmlColor("#F00C"));
  // A hash must come first, and only 3, 4, 6 or 8 hex digits may follow it; five and seven digits
  // are refused, as are letters beyond F.
  for (const char* bad : {"#", "1A1A2E", "#1A1A2", "#GGGGGG", "#1A1A2E8", ""}) {
    EXPECT_FALSE(AdBreakPopup::ParseHtmlColor(bad)) << bad;
  }
}

// Writes each payment down as one line of text, so that a test can compare amount, context, reward
// type and currency together.
class Bank : public CoreTest::FakeBank {
 public:
  void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                const std::string& currencyID) override {
    added.push_back(std::to_string(money) + " " + context + " " + rewardType + " " + currencyID);
  }
  int64_t FetchCurrentMoney(const std::string&) override { return balance; }
  std::optional<std::string> GetGameRewardCurrencyID() const override { return "coin"; }
  // The base of the percentages: with the settings below, 250 gives 20 for the interstitial and 50
  // for the video.
  int64_t balance = 250;
  std::vector<std::string> added;
};

class AdBreakPopupTest : public AdsTest::MediationTest {
 protected:
  void SetUp() override {
    MediationTest::SetUp();
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    record = std::make_shared<ZQGameSettings::GameSettings::AdBreakPopupSettings>();
    record->rewardPercentageInt = 10;
    record->minRewardAmountInt = 10;
    record->rewardPercentageRV = 20;
    record->minRewardAmountRV = 20;
    record->enableCollectButton = true;
    record->delayUntilNoThanksMs = 2000;
    record->autoplayIntAfterMs = 1500;
    // The record holds the colour without its hash, a form ParseHtmlColor refuses by itself, yet
    // the popup must still show it. The transparency of 80 is a percentage and ends up as alpha
    // 0.8.
    record->backgroundColorHexCode = "1A1A2E";
    record->backgroundTransparency = 80;
    // The document shares this record, so a test can still change a field through it after SetUp,
    // as long as it does so before Show.
    settings.document->adSettings->adBreakPopupSettings = record;
    AdEvents::AdBreakFinishedEvent.Add(this, [this](int64_t amount) { heard.push_back("paid " + std::to_string(amount)); });
    StartAds();
    world.Frames(2);
  }

  // The two callbacks leave different lines, which tells apart an answer that leads to an
  // interstitial from one that goes straight back to the game. A null popup is returned as it is,
  // so tests assert on the result before they use it.
  AdBreakPopup* Show() {
    popup = ZQCore::PopUpBase::ShowPopup<AdBreakPopup>(AdBreakPopup::TEMPLATE_PATH, nullptr);
    if (popup) popup->Initialize([this] { heard.push_back("interstitial"); }, [this] { heard.push_back("game"); });
    return popup;
  }
  // Bank lines are appended after all the others, so their place in the result says nothing about
  // when the money was added relative to the events.
  std::vector<std::string> Heard() {
    std::vector<std::string> all = heard;
    for (const auto& line : bank.added) all.push_back("bank " + line);
    return all;
  }

  Bank bank;
  std::shared_ptr<ZQGameSettings::GameSettings::AdBreakPopupSettings> record;
  AdBreakPopup* popup = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AdBreakPopupTest, CollectShowsTheInterstitialThenPaysOnce) {
  ASSERT_TRUE(Show());
  EXPECT_EQ(popup->m_interstitialRewardText->text(), "20");
  EXPECT_TRUE(popup->m_collectButton->activeSelf());
  EXPECT_EQ(popup->m_adBreakPopUpBackgroundImage->color().a, 0.8f);
  EXPECT_EQ(popup->m_adBreakPopUpBackgroundImage->color().r, 26 / 255.0f);
  // The first press is the answer. Were the popup to accept another, a second interstitial or
  // payment line would appear.
  popup->OnCollectButtonPressed();
  popup->OnCollectButtonPressed();
  popup->OnNoThanksButtonPressed();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"interstitial", "paid 20", "bank 20 ad_break_popup collect coin"}));
}

// 10 percent of 200000000 is 20000000, a float that default stream formatting would print as
// 2e+07.
TEST_F(AdBreakPopupTest, ALargeRewardIsShownInFullDigits) {
  bank.balance = 200000000;
  ASSERT_TRUE(Show());
  EXPECT_EQ(popup->m_interstitialRewardText->text(), "20000000");
}

TEST_F(AdBreakPopupTest, NoRewardOfferedShowsTheContinueLabelAndPaysNothing) {
  record->noRewardOffered = true;
  ASSERT_TRUE(Show());
  EXPECT_FALSE(popup->m_interstitialRewardCoinDisplayUI->activeSelf());
  EXPECT_EQ(popup->m_collectButtonText->text(), text.Get(AdBreakPopup::TEXT_CONTINUE));
  // The button still leads to the interstitial, but neither the finished event nor the bank may
  // hear of a payment.
  popup->OnCollectButtonPressed();
  EXPECT_EQ(Heard(), std::vector<std::string>{"interstitial"});
}

TEST_F(AdBreakPopupTest, WithoutButtonsTheInterstitialStartsAfterItsRealTimeDelay) {
  record->enableCollectButton = false;
  ASSERT_TRUE(Show());
  // With the scale at 0 scaled time stands still, so only a delay counted in real time can run
  // out. The check at 1.46875 seconds finds nothing yet, and the one at 1.53125 finds the
  // interstitial and its payment.
  Engine::Time::SetTimeScale(0);
  world.RunFor(1.5 - 2.0 / 64);
  EXPECT_TRUE(heard.empty());
  world.RunFor(4.0 / 64);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"interstitial", "paid 20", "bank 20 ad_break_popup collect coin"}));
  Engine::Time::SetTimeScale(1);
}

TEST_F(AdBreakPopupTest, NoThanksAppearsAfterItsDelayAndPaysTheInterstitialReward) {
  // The video option takes precedence over the collect button, which SetUp left enabled.
  record->enableRVOption = true;
  ASSERT_TRUE(Show());
  EXPECT_FALSE(popup->m_collectButton->activeSelf());
  EXPECT_TRUE(popup->m_rewardButton->activeSelf());
  EXPECT_EQ(popup->m_rvRewardText->text(), "50");
  EXPECT_FALSE(popup->m_noThanksButton->activeSelf());
  world.RunFor(2 + 2.0 / 64);
  ASSERT_TRUE(popup->m_noThanksButton->activeSelf());
  popup->OnNoThanksButtonPressed();
  popup->OnRewardAdButtonPressed();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"interstitial", "paid 20", "bank 20 ad_break_popup collect coin"}));
}

TEST_F(AdBreakPopupTest, AVideoOptionWithoutARewardLeavesTheTemplatesButtonsAsTheyAre) {
  record->enableRVOption = true;
  record->noRewardOffered = true;
  ASSERT_TRUE(Show());
  EXPECT_FALSE(popup->m_collectButton->activeSelf());
  EXPECT_FALSE(popup->m_rewardButton->activeSelf());
  // Three seconds outlast both the 1.5 second autoplay and the 2 second no-thanks delay, so a
  // timer that had been started would show here.
  world.RunFor(3);
  EXPECT_FALSE(popup->m_noThanksButton->activeSelf()) << "no delay was started";
  EXPECT_TRUE(heard.empty()) << "nor the automatic interstitial";
}

TEST_F(AdBreakPopupTest, EachVideoResultGoesThroughTheTableThenToTheGameWithoutAnInterstitial) {
  struct Case {
    VideoResult result;
    std::vector<std::string> heard;
    std::optional<std::string> info;
  };
  const Case cases[] = {
      {VideoResult::Finished, {"paid 50", "game", "bank 50 ad_break_popup collect coin"}, std::nullopt},
      {VideoResult::Skipped, {"game"}, std::nullopt},
      {VideoResult::Failed, {"game"}, text.Get("PopupNoConnection.NoAdToShow")},
      {VideoResult::FailedNoInternet, {"game"}, "Something went wrong. Please try again later."},
  };
  record->enableRVOption = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    heard.clear();
    bank.added.clear();
    ASSERT_TRUE(Show());
    // The result is handed to the popup directly, with no video shown, so each row tests only the
    // popup's own reaction.
    popup->OnRewardAdFinished(c.result);
    EXPECT_EQ(Heard(), c.heard);
    auto* info = Engine::Object::FindObjectOfType<ZQCore::PopUpInfo>();
    EXPECT_EQ(info != nullptr, c.info.has_value());
    if (info && c.info) {
      EXPECT_EQ(info->m_bodyText->text(), *c.info);
    }
    // An info popup left open would be found by the next row's search and taken for its own.
    if (info) Engine::Object::Destroy(info->gameObject());
    world.Frames(30);
  }
}

// The failed video still returns control to the game, once. The later presses may add neither a
// second game line nor an interstitial.
TEST_F(AdBreakPopupTest, AVideoRequestIsTheOneAnswer) {
  record->enableRVOption = true;
  ASSERT_TRUE(Show());
  popup->OnRewardAdButtonPressed();  // nothing fills: Failed at once, the popup closes
  popup->OnRewardAdButtonPressed();
  popup->OnCollectButtonPressed();
  EXPECT_EQ(Heard(), std::vector<std::string>{"game"});
}

}  // namespace
