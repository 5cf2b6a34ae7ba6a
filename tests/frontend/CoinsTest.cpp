// The coin award and its doubling, the coin widget's counting, the need-more-coins popup with its
// video for coins, and the double-coin picture.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/VideoResult.h"
#include "core/UmbrellaFakes.h"
#include "core/localisation/TextManager.h"
#include "core/services/IBaseBank.h"
#include "core/ui/CoreUI.h"
#include "core/ui/PopUpBase.h"
#include "core/ui/PopUpInfo.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "frontend/CoinWidget.h"
#include "frontend/OwnershipFixture.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/SwervixProducts.h"
#include "frontend/SwervixScreenManager.h"

namespace {

using namespace OwnershipTest;

// Notes each credit with its reward type and currency.
class RecordingBank : public CoreTest::RecordingBank {
 public:
  // Joins amount, context, reward type and currency with spaces, for example "10 COLLECTED_COIN
  // collect coin", so one string comparison checks all four arguments.
  void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                const std::string& currencyID) override {
    added.push_back(std::to_string(money) + " " + context + " " + rewardType + " " + currencyID);
  }
};

// Notes each credit and pays it into the market's balance, as the game's bank does.
class PayingBank : public RecordingBank {
 public:
  explicit PayingBank(ZQMarket::MarketManager& market) : market_(market) {}
  void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                const std::string& currencyID) override {
    RecordingBank::AddMoney(money, context, rewardType, currencyID);
    // Without this step the balance would stay where it was, and a popup that waits for the
    // balance to reach a cost would never close after a video.
    market_.DoCurrencyTransaction(currencyID, static_cast<int>(money), context);
  }

 private:
  ZQMarket::MarketManager& market_;
};

class CoinsTest : public OwnershipFixture {
 protected:
  // The catalogue has to be answered before the item is granted. Until then the item is unknown,
  // and awards stay at their plain amount.
  void OwnDoubleCoins() {
    AnswerCatalogue();
    market->GetMutationHistoryManager()->DoInventoryTransaction(SwervixProducts::DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID, 1);
  }
  CoinWidget& Widget(CoinWidget::BehaviourType type) {
    auto* widget = Engine::Templates::Instantiate(CoinWidget::TEMPLATE_PATH)->GetComponent<CoinWidget>();
    widget->Config(type, true);
    return *widget;
  }
  // Looks at the whole hierarchy, so a text under an inactive parent also counts as hidden. The
  // word "hidden" lets visibility and content be compared in one string.
  static std::string Shown(const Engine::Ref<Engine::Text>& text) {
    return text->gameObject()->activeInHierarchy() ? text->text() : "hidden";
  }
};

// Runs through three cases: asked but not owned pays 10, asked and owned pays 20, owned but not
// asked pays 10. Both conditions are needed before the amount doubles.
TEST_F(CoinsTest, AnAwardIsDoubledOnlyWhenAskedAndTheItemIsOwned) {
  RecordingBank bank;
  ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
  EXPECT_EQ(SwervixProducts::GetCoinsToAward(7), 7) << "no such item in the catalogue";
  SwervixProducts::AwardCoins(10, "COLLECTED_COIN", true);
  OwnDoubleCoins();
  EXPECT_TRUE(SwervixProducts::HasDoubleCoins());
  EXPECT_EQ(SwervixProducts::GetCoinsToAward(7), 14);
  SwervixProducts::AwardCoins(10, "COLLECTED_COIN", true);
  SwervixProducts::AwardCoins(10, "FREE_PRIZE", false);
  EXPECT_EQ(bank.added, (std::vector<std::string>{"10 COLLECTED_COIN collect coin", "20 COLLECTED_COIN collect coin",
                                                  "10 FREE_PRIZE collect coin"}));
}

// This test registers no bank. The award must then end in a warning that names the amount and the
// context, rather than in a crash.
TEST_F(CoinsTest, WithoutABankNothingIsCredited) {
  SwervixProducts::AwardCoins(10, "GAME_OVER_COINS", true);
  world().ExpectLog(Engine::Log::Level::Warning, "10 coins for GAME_OVER_COINS are not credited");
}

// The default applies in two separate cases, when there is no settings document at all and when
// the document leaves the id unset. A set id replaces it at the next call, so the answer is not
// remembered from before.
TEST_F(CoinsTest, TheAdRemovalProductIsTheSettingsOrTheDefault) {
  EXPECT_EQ(SwervixProducts::GetNoAdsProduct(), "no_ads_0");
  settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
  EXPECT_EQ(SwervixProducts::GetNoAdsProduct(), "no_ads_0");
  settings.document->noAdsClientID = "no_ads_1";
  EXPECT_EQ(SwervixProducts::GetNoAdsProduct(), "no_ads_1");
}

// Each frame closes a tenth of the remaining gap. From 0 towards 100 the followed value goes 10,
// 19, 27.1, 34.39 and so on, shown rounded, and the second text shows what is left, so the two add
// up to 100 on the listed frames.
TEST_F(CoinsTest, ACreditOnTheStartScreenCountsTheBalanceUpAndTheDifferenceDown) {
  CoinWidget& widget = Widget(CoinWidget::BehaviourType::START_SCREEN);
  EXPECT_EQ(widget.m_balanceText->text(), "0");
  Credit(100);
  EXPECT_EQ(Shown(widget.m_countingDownBalanceText), "100") << "shown at once";
  EXPECT_EQ(widget.m_balanceText->text(), "0");
  std::vector<std::string> balance, counting;
  int hiddenOnFrame = 0;
  for (int frame = 1; frame <= 60 && !hiddenOnFrame; ++frame) {
    world().Step();
    if (Shown(widget.m_countingDownBalanceText) == "hidden") hiddenOnFrame = frame;
    if (frame <= 7) {
      balance.push_back(widget.m_balanceText->text());
      counting.push_back(Shown(widget.m_countingDownBalanceText));
    }
  }
  EXPECT_EQ(balance, (std::vector<std::string>{"10", "19", "27", "34", "41", "47", "52"}));
  EXPECT_EQ(counting, (std::vector<std::string>{"90", "81", "73", "66", "59", "53", "48"}));
  // The gap after n frames is 100 × 0.9^n: about 0.52 after 50 and 0.46 after 51. The check
  // against a half comes before the move, so frame 52 is the first to find the gap small enough
  // and hide the text.
  EXPECT_EQ(hiddenOnFrame, 52);
  EXPECT_LT(100 - widget.m_followValue, 0.5f);
}

// No frame is stepped between the credit and the checks, so the balance must jump straight to 100
// on both widgets. One skips the counting because of its screen type, the other because it is
// inactive.
TEST_F(CoinsTest, ACreditShowsAtOnceOnTheCustomiseScreenOrOnAnInactiveWidget) {
  CoinWidget& customise = Widget(CoinWidget::BehaviourType::CUSTOMISE_SCREEN);
  CoinWidget& hidden = Widget(CoinWidget::BehaviourType::START_SCREEN);
  hidden.gameObject()->SetActive(false);
  Credit(100);
  for (CoinWidget* widget : {&customise, &hidden}) {
    EXPECT_EQ(widget->m_balanceText->text(), "100");
    // Asks for the text's own flag: under the inactive widget a check through the hierarchy would
    // be false whatever the widget had done.
    EXPECT_EQ(widget->m_countingDownBalanceText->gameObject()->activeSelf(), false);
    EXPECT_EQ(widget->m_followValue, 100);
  }
}

// Takes the widget that is built into the race screen and does not configure it here, so its
// behaviour type has to come from the screen template. The credit is read back without stepping a
// frame.
TEST_F(CoinsTest, TheRaceScreenShowsItsCoinsAtOnce) {
  Engine::GameObject* screen =
      Engine::Templates::Instantiate(SwervixScreenManager::GetScreenName(SwervixScreenManager::Screen::GAME_SCREEN));
  auto* widget = screen->GetComponentInChildren<CoinWidget>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->m_locationType, CoinWidget::BehaviourType::GAMEPLAY_SCREEN);
  Credit(25);
  EXPECT_EQ(widget->m_balanceText->text(), "25");
}

TEST_F(CoinsTest, ASmallGapClosesByATenthPerFrameUntilItIsBelowHalf) {
  CoinWidget& widget = Widget(CoinWidget::BehaviourType::START_SCREEN);
  // Set directly to get a gap smaller than one coin. Frame 1 moves 0.06 and leaves 0.54, frame 2
  // moves 0.054 and leaves 0.486, and from frame 3 on the gap is below 0.5, so nothing moves.
  widget.m_value = 0.6f;
  std::vector<float> followed;
  for (int frame = 0; frame < 4; ++frame) {
    world().Step();
    followed.push_back(widget.m_followValue);
  }
  EXPECT_FLOAT_EQ(followed[0], 0.06f);
  EXPECT_FLOAT_EQ(followed[1], 0.114f);
  // Exact equality is right here, because below the limit nothing is added. It also shows that the
  // value stops at 0.114 and does not snap to 0.6.
  EXPECT_EQ(followed[2], followed[1]);
  EXPECT_EQ(followed[3], followed[1]);
  widget.DisableUpdateVisuals();
  // A gap of almost 50 would move the followed value by about 5 in one frame, so standing still
  // can come from the switched-off visuals alone.
  widget.m_value = 50;
  world().Step();
  EXPECT_EQ(widget.m_followValue, followed[1]) << "no update while visuals are off";
}

// The plain form keeps seven significant digits, so 1234567.5 becomes 1234568, and eight whole
// digits turn to exponent form. The rounded form sends halves to the even neighbour, 2.5 to 2 but
// 3.5 to 4, and writes -0.4 as "0" without a minus sign.
TEST_F(CoinsTest, NumbersShowAsTheWidgetWritesThem) {
  struct Case {
    float value;
    const char* plain;
    const char* rounded;
  };
  for (const Case& c : {Case{100, "100", "100"}, Case{2.5f, "2.5", "2"}, Case{3.5f, "3.5", "4"},
                        Case{-0.4f, "-0.4", "0"}, Case{1234567.5f, "1234568", "1234568"},
                        Case{12345678, "1.234568E+07", "1.234568E+07"}}) {
    EXPECT_EQ(CoinWidget::FormatFloat(c.value), c.plain);
    EXPECT_EQ(CoinWidget::FormatRounded(c.value), c.rounded);
  }
}

using NeedMoreCoinsTest = CoinsTest;

// The callback is run by hand in place of a finished video. With a cost of 150, a balance of 100
// leaves the popup open and exactly 150 closes it, so reaching the cost is enough. The 30 frames
// give the popup time to close.
TEST_F(NeedMoreCoinsTest, ThePopupStaysOpenBelowTheCostAndClosesOnceARewardReachesIt) {
  auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpNeedMoreCoins>(PopUpNeedMoreCoins::TEMPLATE_PATH, nullptr);
  ASSERT_NE(popup, nullptr);
  popup->Initialise(150, "03_compact_yellow", nullptr);
  auto* widget = Engine::Object::FindObjectOfType<WatchVideoForCoinsWidget>();
  ASSERT_NE(widget, nullptr);
  // The widget was given neither value by the test, so both must have been passed on by the
  // popup's Initialise.
  EXPECT_EQ(widget->m_prodCost, 150);
  EXPECT_EQ(widget->m_prodClientID, "03_compact_yellow");
  Credit(100);
  widget->m_coinsAwardedCallback();
  world().Frames(30);
  EXPECT_TRUE(ZQCore::PopUpBase::IsTherePopupActive());
  Credit(50);
  widget->m_coinsAwardedCallback();
  world().Frames(30);
  EXPECT_FALSE(ZQCore::PopUpBase::IsTherePopupActive());
}

TEST_F(NeedMoreCoinsTest, TheVideoWidgetShowsTheCoinsAVideoGives) {
  // The amount and the ownership are both set before the widget is created, and it then offers 50
  // doubled, which is 100.
  Customise().coinsGivenForRewardAd = 50;
  OwnDoubleCoins();
  auto* widget = Engine::Templates::Instantiate(PopUpNeedMoreCoins::VIDEO_WIDGET_TEMPLATE)
                     ->GetComponent<WatchVideoForCoinsWidget>();
  EXPECT_EQ(widget->m_coinsToReward, 100);
  EXPECT_EQ(widget->m_coinAmountText->text(), "PopUpNeedMoreCoins.Coin") << "no localisation here: the key";
}

// The popup over a balance of 60, with 50 coins a video doubled by the owned item, online, its
// videos held until answered.
class CoinVideoTest : public CoinsTest {
 protected:
  // The base set-up comes first because it provides the market that the bank refers to. The
  // starting 60 goes to the market without passing through the bank, so the bank's list is still
  // empty when a test begins.
  void SetUp() override {
    CoinsTest::SetUp();
    text.Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
    ads = Engine::GameObject::Create("Ads")->AddComponent<CoreTest::VideoAds>();
    // Keeps a request pending until Answer is called, which lets a test press again while the
    // video is still running.
    ads->hold = true;
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
    bank.emplace(*market);
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &*bank);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Customise().coinsGivenForRewardAd = 50;
    OwnDoubleCoins();
    Credit(60);
  }
  WatchVideoForCoinsWidget& Open(int cost) {
    popup = ZQCore::PopUpBase::ShowPopup<PopUpNeedMoreCoins>(PopUpNeedMoreCoins::TEMPLATE_PATH, nullptr);
    // An ASSERT macro cannot be used here, as it returns without a value and this function has to
    // return a widget.
    EXPECT_NE(popup.Get(), nullptr);
    popup->Initialise(cost, "03_compact_yellow", nullptr);
    // Searches the whole scene, so an earlier popup must be closed before another is opened, or
    // the widget found might belong to the old one.
    return *Engine::Object::FindObjectOfType<WatchVideoForCoinsWidget>();
  }
  static void Press(WatchVideoForCoinsWidget& widget) { widget.GetComponent<Engine::Button>()->Click(); }
  int Balance() { return market->GetBalanceForCurrency("coin"); }
  std::vector<std::string> InfoTexts() {
    std::vector<std::string> texts;
    for (auto* info : Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>()) texts.push_back(info->m_bodyText->text());
    return texts;
  }

  ZQLocalisation::Localisation::TextManager text;
  CoreTest::VideoAds* ads = nullptr;
  // Optional because it needs the market, which is not there when the fixture is constructed.
  // SetUp fills it in.
  std::optional<PayingBank> bank;
  // Get gives null once the popup has been destroyed, which is how the tests tell a closed popup
  // from an open one.
  Engine::Ref<PopUpNeedMoreCoins> popup;
};

// The balance carries over between the rows. First it is 60 with a cost of 161: the video brings
// it to 160, one short, and the popup stays. Then it is 160 with a cost of 260, which the next 100
// meets exactly, and the popup closes.
TEST_F(CoinVideoTest, AFinishedVideoPaysTheShownCoinsOnceAndThePopupClosesOnlyWhenTheyCoverTheCost) {
  for (const int shortBy : {101, 100}) {
    SCOPED_TRACE(shortBy);
    const int before = Balance();
    bank->added.clear();
    ads->locations.clear();
    WatchVideoForCoinsWidget& widget = Open(before + shortBy);
    EXPECT_EQ(widget.m_coinAmountText->text(), "You need 100 more coins");
    Press(widget);
    Press(widget);  // while the first is pending
    EXPECT_EQ(ads->locations, std::vector<std::string>{"CUSTOMISE_REWARD_FOR_COIN"});
    ads->Answer(ZQAds::Ads::VideoResult::Finished);
    // The 100 on the widget already includes the doubling of 50, so it has to be credited as it
    // stands. Doubling again on payment would record 200.
    EXPECT_EQ(bank->added, std::vector<std::string>{"100 VIDEO_REWARD_COIN collect coin"}) << "not doubled twice";
    EXPECT_EQ(Balance(), before + 100);
    world().Frames(30);
    EXPECT_EQ(popup.Get() != nullptr, shortBy > 100);
    EXPECT_TRUE(InfoTexts().empty());
    // Needed after the first row, whose popup is still open. After the second there is nothing
    // left to close.
    if (PopUpNeedMoreCoins* open = popup.Get()) open->Close();
    world().Frames(30);
  }
}

TEST_F(CoinVideoTest, OtherResultsPayNothingSayWhatTheyShouldAndLetTheNextPressAsk) {
  const struct {
    ZQAds::Ads::VideoResult result;
    std::vector<std::string> told;
  } cases[] = {
      {ZQAds::Ads::VideoResult::Skipped, {}},
      {ZQAds::Ads::VideoResult::Failed, {"No video is available right now. Please try again later."}},
      {ZQAds::Ads::VideoResult::FailedNoInternet, {"Something went wrong. Please try again later."}},
  };
  // The same widget serves all three results, so a pending state left behind by one of them would
  // block the following press and show up in the request count.
  WatchVideoForCoinsWidget& widget = Open(500);
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    Press(widget);
    // Stops the test if the press made no new request, since the answer below needs one that is
    // pending.
    ASSERT_EQ(ads->locations.size(), ++asked) << "the earlier request is over";
    ads->Answer(c.result);
    EXPECT_TRUE(bank->added.empty());
    EXPECT_EQ(Balance(), 60);
    EXPECT_EQ(InfoTexts(), c.told);
    // Clears the messages of this row, because InfoTexts gathers all that are open and the next
    // row expects just its own.
    for (auto* info : Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>()) info->Close(false);
    world().Frames(30);
  }
  EXPECT_TRUE(popup.Get());
}

TEST_F(CoinVideoTest, OfflineAPressAsksForNoVideoAndSaysSo) {
  // Undoes the connection that SetUp switched on, before the widget is opened and pressed. The
  // message is the same one that a video failing for lack of internet gives.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  WatchVideoForCoinsWidget& widget = Open(500);
  Press(widget);
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_EQ(InfoTexts(), std::vector<std::string>{"Something went wrong. Please try again later."});
  EXPECT_TRUE(popup.Get());
}

TEST_F(CoinsTest, TheDoubleCoinPictureShowsOnlyWithTheItemOwned) {
  // Builds a small template with an image that has no sprite and a swap component pointing at it.
  // A sprite found on an instance must therefore have been put there by the swap.
  Engine::Templates::Register<DoubleCoinImageSwap>("Test/DoubleCoin", [] {
    auto* root = Engine::GameObject::Create("Swap");
    root->AddComponent<Engine::RectTransform>();
    auto* image = root->AddComponent<Engine::Image>();
    auto* swap = root->AddComponent<DoubleCoinImageSwap>();
    swap->m_image = image;
    swap->m_doubleImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2), {0, 0, 2, 2});
    return root;
  });
  auto* before = Engine::Templates::Instantiate("Test/DoubleCoin")->GetComponent<Engine::Image>();
  EXPECT_EQ(before->sprite(), nullptr);
  OwnDoubleCoins();
  // A new instance is created after the item is granted, so the test covers the picture as set up
  // at creation, not a change to one already shown.
  auto* after = Engine::Templates::Instantiate("Test/DoubleCoin")->GetComponent<Engine::Image>();
  ASSERT_NE(after->sprite(), nullptr);
  EXPECT_TRUE(after->preserveAspect());
}

}  // namespace
