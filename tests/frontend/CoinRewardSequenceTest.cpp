// The coin reward sequence: the first bag free, the second for a video or free after ad removal, the
// particle by the bags' values, and the coin widget's payment with its doubling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/VideoResult.h"
#include "common/ScriptedRandom.h"
#include "core/UmbrellaFakes.h"
#include "core/events/OldUIEvents.h"
#include "core/services/IAdsManager.h"
#include "core/services/IBaseBank.h"
#include "core/ui/PopUpInfo.h"
#include "engine/Button.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "frontend/CoinRewardSequence.h"
#include "frontend/PopUpNoConnection.h"
#include "frontend/ScreenManager.h"
#include "frontend/SwervixProducts.h"
#include "frontend/XPFixture.h"
#include "gameplay/GameBuckets.h"
#include "settings/CoreSettingsRecords.h"

namespace {

using namespace XPTest;
using OldCore::XP::CoinRewardSequence;
using ZQAds::Ads::VideoResult;

// Keeps the amount and the context of a credit and drops the reward type and currency, so an entry
// reads "50 LEVEL_UP_COIN_BAG". The other overrides do nothing or return fixed values, because the
// tests judge payment by this list alone.
class RecordingBank : public ZQCore::Services::IBaseBank {
 public:
  std::vector<std::string> added;
  void AddMoney(int64_t money, const std::string& context, const std::string&, const std::string&) override {
    added.push_back(std::to_string(money) + " " + context);
  }
  void OverrideMoney(int64_t, const std::string&) override {}
  bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
  int64_t FetchCurrentMoney(const std::string&) override { return 0; }
  void InitialiseBank(IDelegate*) override {}
  void Dispose() override {}
  bool CanAfford(int64_t, const std::string&) override { return false; }
  std::optional<std::string> GetGameRewardCurrencyID() const override { return "coin"; }
  std::optional<std::vector<std::string>> GetGameCurrenciesNimba() const override { return std::nullopt; }
  void SetStageStartingMoney(const std::string&) override {}
  int64_t GetMoneyEarnedOnCurrentStage(const std::string&) const override { return 0; }
};

class CoinRewardSequenceTest : public XPFixture {
 protected:
  void SetUp() override {
    XPFixture::SetUp();
    // The bank is handed over by address and stays a plain member of the fixture, so a test can
    // read what was credited after the screen has gone.
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    ads = Engine::GameObject::Create("Ads")->AddComponent<CoreTest::VideoAds>();
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
  }
  // The values in coins follow the order in which bags are opened, not their position on the
  // screen: with {50, 100}, pressing Bag1 first pays 50 and Bag2 next pays 100. Level data and the
  // saved level are put in place before the push. The closing one-second run gives the screen time
  // to start before a test presses anything.
  CoinRewardSequence& Open(std::vector<int32_t> coins) {
    Levels({{2, 200}, {3, 300}}, {{"car", 50}, {"theme", 50}}, std::move(coins));
    saveData->SetInt(OldCore::XP::BucketXP::LEVEL, 2);
    Catalogue().Load();
    UI::Screen* pushed = UI::ScreenManager::Instance()->PushScreen(CoinRewardSequence::TEMPLATE_PATH, false);
    auto* screen = pushed->gameObject()->GetComponent<CoinRewardSequence>();
    screen->Config({}, nullptr, false, false);
    world().RunFor(1);
    return *screen;
  }
  // Reads the object's own active flag, so an inactive parent does not count. The name may be a
  // path such as "Bag2/VideoIcon", and it must exist, because the result of Find is used without a
  // check.
  static bool Lit(CoinRewardSequence& screen, const char* name) {
    return screen.transform()->Find(name)->gameObject()->activeSelf();
  }
  // A last bag closes the screen 1.65 s after its press: a test that looks at it after such a press
  // runs less.
  void PressBag(CoinRewardSequence& screen, int bag, double seconds = 2) {
    // Bags are numbered from 0 here, so "Bag0" is a valid target. The press goes through the
    // button rather than the screen's own methods, which is why a bag already taken ignores it.
    screen.transform()->Find("Bag" + std::to_string(bag))->GetComponent<Engine::Button>()->Click();
    world().RunFor(seconds);
  }

  RecordingBank bank;
  CoreTest::VideoAds* ads = nullptr;
};

TEST_F(CoinRewardSequenceTest, TheFirstBagIsFreeTheSecondCostsAVideoAndTheScreenThenGoes) {
  CoinRewardSequence& screen = Open({50, 100});
  EconomyTest::Counter closed(OldCore::UIEvents::XPRewardClosed);
  // Counted with the reward screen already on the stack, so its closing shows as one less.
  const int stacked = UI::ScreenManager::Instance()->GetScreenStackCount();
  PressBag(screen, 1);
  EXPECT_EQ(bank.added, std::vector<std::string>{"50 LEVEL_UP_COIN_BAG"});
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_FALSE(Lit(screen, "Bag1"));
  EXPECT_TRUE(Lit(screen, "NoThanksButton"));
  EXPECT_FALSE(Lit(screen, "TapToOpen"));

  PressBag(screen, 1);  // already taken: gone, so no press
  EXPECT_TRUE(ads->locations.empty());
  // The fake ads answer by themselves here, so the request, the payment and the closing 1.65 s
  // later all fit into the default run of 2 s.
  PressBag(screen, 2);
  EXPECT_EQ(ads->locations, std::vector<std::string>{CoinRewardSequence::REWARD_FOR_COINS});
  EXPECT_EQ(bank.added, (std::vector<std::string>{"50 LEVEL_UP_COIN_BAG", "100 LEVEL_UP_COIN_BAG"}));
  EXPECT_EQ(closed.count, 1);
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), stacked - 1);
}

TEST_F(CoinRewardSequenceTest, AFailedOrOfflineSecondBagShowsAPopupAndPaysNothing) {
  CoinRewardSequence& screen = Open({50, 100});
  PressBag(screen, 0);
  // Online but with a failing video, the press does reach the ads, which adds the single entry in
  // locations. Offline, the next press is stopped before that, so the count checked below stays at
  // 1.
  ads->result = VideoResult::Failed;
  PressBag(screen, 1);
  EXPECT_EQ(Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>().size(), 1u);
  Online(false);
  PressBag(screen, 2);
  EXPECT_EQ(ads->locations.size(), 1u);
  // Still the popup left from the failed video. Being offline opens a popup of another type, so
  // this count must not grow.
  EXPECT_EQ(Engine::Object::FindObjectsOfType<ZQCore::PopUpInfo>().size(), 1u);
  EXPECT_NE(Engine::Object::FindObjectOfType<PopUpNoConnection>(), nullptr) << "offline";
  EXPECT_EQ(bank.added, std::vector<std::string>{"50 LEVEL_UP_COIN_BAG"});
  // One bag has been paid. Neither failure moved the index on, so the second value is still there
  // to be won.
  EXPECT_EQ(screen.GetCurrentCoinIndex(), 1);
}

// With a single value of 80 the first bag compares 80 with 0 and lights high. The second bag has
// no entry, yet it still makes a credit, of 0, so the bank sees two calls.
TEST_F(CoinRewardSequenceTest, ABagWithoutAValuePaysNothingWithAWarning) {
  CoinRewardSequence& screen = Open({80});
  PressBag(screen, 0);
  EXPECT_TRUE(Lit(screen, "CoinParticlesHigh")) << "a missing other value compares as 0";
  PressBag(screen, 1);
  EXPECT_EQ(bank.added, (std::vector<std::string>{"80 LEVEL_UP_COIN_BAG", "0 LEVEL_UP_COIN_BAG"}));
  // The number in the message counts opened bags from 1: the object pressed was Bag1, but it was
  // the second bag opened.
  world().ExpectLog(Engine::Log::Level::Warning, "no coin value for bag 2; it pays 0");
}

TEST_F(CoinRewardSequenceTest, AfterAdRemovalTheSecondBagIsFreeWhenTheSettingsSaySo) {
  XP().secondRewardUnlockFreeWithNoAds = true;
  if (!settings.document->marketSettings)
    settings.document->marketSettings = std::make_shared<ZQGameSettings::GameSettings::MarketSettings>();
  // The product is named in the settings before the catalogue is loaded and the item granted. The
  // assertion on HasPurchasedNoAds then stops the test early if this preparation did not produce
  // ownership, so later failures point at the screen.
  settings.document->marketSettings->noAdsClientID = SwervixProducts::NO_ADS_0_CLIENT_ID;
  Catalogue();
  market->GetMutationHistoryManager()->DoInventoryTransaction(SwervixProducts::NO_ADS_0_CLIENT_ID, 1);
  ASSERT_TRUE(market->HasPurchasedNoAds());
  CoinRewardSequence& screen = Open({50, 100});
  PressBag(screen, 0);
  EXPECT_FALSE(Lit(screen, "Bag2/VideoIcon")) << "no video marks once the second bag is free";
  PressBag(screen, 2);
  EXPECT_TRUE(ads->locations.empty());
  EXPECT_EQ(bank.added, (std::vector<std::string>{"50 LEVEL_UP_COIN_BAG", "100 LEVEL_UP_COIN_BAG"}));
}

TEST_F(CoinRewardSequenceTest, TheSecondBagLightsHighWhenWorthMoreElseLowOrMediumAtRandom) {
  const struct {
    std::vector<int32_t> coins;
    double draw;
    const char* second;
  } rows[] = {{{50, 200}, 0.7, "CoinParticlesHigh"},
              {{200, 50}, 0.7, "CoinParticlesLow"},
              {{200, 50}, 0.3, "CoinParticlesMed"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.second + std::to_string(row.draw));
    // Value draws return the row's number and other kinds return their minimum, which keeps the
    // rest of the screen repeatable. The object is created before the screen opens and lives to
    // the end of the loop pass, so it covers both presses.
    Engine::Testing::ScriptedRandom random([&row](const Engine::Testing::RandomDraw& draw) {
      return draw.kind == Engine::Testing::RandomDraw::Kind::Value ? row.draw : draw.min;
    });
    CoinRewardSequence& screen = Open(row.coins);
    PressBag(screen, 0);
    // Checked after the first bag, so that the particle seen later can be put down to the second
    // one.
    EXPECT_FALSE(Lit(screen, row.second));
    PressBag(screen, 1, 1.2);
    EXPECT_TRUE(Lit(screen, row.second));
    // Brings the time since the press to 2.2 s, past the 1.65 s closing, so the next row does not
    // open its screen over this one.
    world().RunFor(1);
  }
}

TEST_F(CoinRewardSequenceTest, WithTheDoubleCoinItemABagShowingFiftyCreditsAHundred) {
  XP();  // the settings document before the manager caches its record
  Catalogue();
  market->GetMutationHistoryManager()->DoInventoryTransaction(SwervixProducts::DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID, 1);
  CoinRewardSequence& screen = Open({50, 100});
  PressBag(screen, 0);
  EXPECT_EQ(bank.added, std::vector<std::string>{"100 LEVEL_UP_COIN_BAG"});
  const auto* widget = screen.GetComponentInChildren<OldCore::XP::XPRewardCoinWidget>();
  ASSERT_NE(widget, nullptr);
  // The doubling is applied to the credit and not to the label: the bank receives 100 while the
  // widget keeps the bag's own 50.
  EXPECT_EQ(widget->m_coinText->text(), "50");
}

// Uses its own push instead of Open, since the give-away call takes the place of Config and needs
// no level data. No bag is pressed: within 2 s the screen has paid the 300 by itself and run the
// callback exactly once.
TEST_F(CoinRewardSequenceTest, AGiveAwayOpensOneBagAtOnceAndRunsTheCallback) {
  Catalogue();
  UI::Screen* pushed = UI::ScreenManager::Instance()->PushScreen(CoinRewardSequence::TEMPLATE_PATH, false);
  auto& screen = *pushed->gameObject()->GetComponent<CoinRewardSequence>();
  int called = 0;
  screen.ConfigAsCurrencyGiveAway(Engine::Callback<>(&called, [&called] { ++called; }), 300);
  world().RunFor(2);
  EXPECT_EQ(bank.added, std::vector<std::string>{"300 LEVEL_UP_COIN_BAG"});
  EXPECT_TRUE(Lit(screen, "CoinParticlesHigh"));
  EXPECT_EQ(called, 1);
}

}  // namespace
