// The game's money interface: the back-end bank over the market, and the local bank over save data,
// each heard through the money-changed announcements.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/CoreAccess.h"
#include "economy/BaseBank.h"
#include "economy/EconomyFixture.h"
#include "economy/MarketEvents.h"
#include "economy/MarketManager.h"
#include "engine/PlayerPrefs.h"
#include "frontend/GameCoreEvents.h"
#include "settings/CoreSettingsRecords.h"

namespace {

using namespace EconomyTest;
using ZQCore::SaveData::BucketGameCore;
using ZQGameCore::GameCoreEvents;
using ZQGameCore::LocalBank;
using ZQGameCore::NimbaBank;

// Drives a bank by hand and compares the announcements, balances, journal entries and analytics
// events that come out. The delegate struct tells the bank which currencies it handles, and the
// fixture stacks save data, core access, market and bank on top of the store's process. A back-end
// balance has to be answered before the bank is opened, because the bank announces what it finds
// when it is initialised. Announcements gather in a list that is emptied on reading, so an
// expectation covers what came since the previous read. Restart() leaves the process without these
// managers until Begin() runs again, while Again() saves first and does the whole cycle.
struct Core : ZQCore::Services::IBaseBank::IDelegate {
  std::string reward = "coin";
  std::vector<std::string> currencies;
  std::string GetGameRewardCurrencyID() override { return reward; }
  std::vector<std::string> GetGameCurrenciesNimba() override { return currencies; }
};

class GameBankTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    Begin();
  }
  // The bank is disposed while the market and the save data still exist, and a global umbrella
  // pointer is cleared before its object is destroyed, so nothing reaches a dead manager through
  // it. TearDown() and Restart() come through here too, as the method is virtual.
  void EndProcess() override {
    GameCoreEvents::MoneyValueChanged.Remove(this);
    if (bank) bank->Dispose();
    bank.reset();
    ZQCore::Umbrella::InitialiseMarketUmbrella(nullptr);
    market.reset();
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    saveData.reset();
    EconomyFixture::EndProcess();
  }
  void Begin() {
    // StartProcess() has just set the network reachable, so this must come after it.
    Online(false);
    saveData = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    saveData->Initialise(nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(saveData.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
    market = std::make_unique<ZQMarket::MarketManager>();
    ZQCore::Umbrella::InitialiseMarketUmbrella(market.get());
    market->Initialise(nullptr);
    // Keyed by this, which is the key EndProcess() removes. An empty currency id leaves two spaces
    // in a row in the recorded text, as in "0  0".
    GameCoreEvents::MoneyValueChanged.Add(this, [this](int64_t money, const std::string& id, int64_t diff) {
      heard.push_back(std::to_string(money) + " " + id + " " + std::to_string(diff));
    });
  }
  void Again() {
    // Must run before EndProcess(), which destroys the manager without saving; this is what sets
    // Again() apart from Restart().
    saveData->Save();
    EndProcess();
    StartProcess();
    Begin();
  }
  template <class B>
  B& Open() {
    auto made = std::make_unique<B>();
    // The reference is taken before ownership moves to the fixture and stays valid until
    // EndProcess() resets the bank.
    B& typed = *made;
    bank = std::move(made);
    bank->InitialiseBank(&core);
    return typed;
  }
  void BackEnd(int coins) {
    // Take() removes the request from the record, so a second call needs a newly queued one; with
    // none queued, at(0) throws and the test fails.
    Take("bank").at(0).finished(
        Answer(R"({"hits": {"b": {"object_id": "b", "object_type": "bank", "balances": {"coin": )" +
               std::to_string(coins) + R"(}}}, "order": ["b"]})"));
  }
  void EnableBankAnalytics() {
    // Until this runs the settings manager returns a null document. The manager itself stays
    // registered, so a bank that is already open sees the change on its next transaction.
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->gameCoreSettings = std::make_shared<ZQGameSettings::GameSettings::GameCoreSettings>();
    settings.document->gameCoreSettings->enableBankAnalytics = true;
  }
  std::vector<std::string> Heard() { return std::exchange(heard, {}); }
  size_t Journalled() const { return market->GetMutationHistoryManager()->GetUnsentMutations().size(); }
  int BankEvents() const {
    int count = 0;
    // Counts by the event name at the start of the text, so the market's own currency_transaction
    // events are left out.
    for (const std::string& event : analytics.events) count += event.starts_with("bank_transaction");
    return count;
  }

  using V = std::vector<std::string>;
  Core core;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> saveData;
  std::unique_ptr<ZQMarket::MarketManager> market;
  std::unique_ptr<ZQCore::Services::IBaseBank> bank;
  std::vector<std::string> heard;
};

TEST_F(GameBankTest, TheBackEndBankTracksTheRewardCurrencyAndAnnouncesItAtStart) {
  BackEnd(100);
  NimbaBank& nimba = Open<NimbaBank>();
  EXPECT_EQ(nimba.GetCurrencies(), V{"coin"});
  EXPECT_EQ(Heard(), V{"100 coin 100"});
  // The list now names only gem, and the reward currency is still tracked, placed after it.
  core.currencies = {"gem"};
  Restart();
  Begin();
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(Open<NimbaBank>().GetCurrencies(), (V{"gem", "coin"}));
}

TEST_F(GameBankTest, TheBackEndBankCreditsSpendsAndOverridesThroughTheMarket) {
  BackEnd(100);
  NimbaBank& nimba = Open<NimbaBank>();
  // Drops the announcement made at start, so the next check sees only the credit.
  Heard();
  nimba.AddMoney(10, "race", "coins");
  EXPECT_EQ(Heard(), V{"110 coin 10"}) << "one announcement, from the balance handler";
  EXPECT_EQ(nimba.FetchCurrentMoney(), 110);

  const size_t entries = Journalled();
  const size_t events = analytics.events.size();
  // A zero credit writes no journal entry and announces nothing, yet still reports one event.
  nimba.AddMoney(0, "race", "coins");
  EXPECT_EQ(Journalled(), entries);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(analytics.events.size(), events + 1) << "the market's currency event only";

  EXPECT_TRUE(nimba.Purchase(30, "boost"));
  EXPECT_EQ(Heard(), (V{"80 coin -30", "80 coin -30"})) << "the handler, then the direct announcement";
  EXPECT_EQ(nimba.FetchCurrentMoney(), 80);

  const size_t before = analytics.events.size();
  // 100 + 10 - 30 leaves 80, so 81 is one too many; the refusal leaves no event and no
  // announcement.
  EXPECT_FALSE(nimba.Purchase(81, "boost"));
  EXPECT_FALSE(nimba.CanAfford(81));
  EXPECT_TRUE(nimba.CanAfford(80));
  EXPECT_EQ(analytics.events.size(), before);
  EXPECT_TRUE(Heard().empty());

  nimba.OverrideMoney(50);
  // An override from 80 to 50 goes through zero: a debit of 80, then a credit of 50, both heard
  // from the balance handler, and last the direct announcement.
  EXPECT_EQ(Heard(), (V{"0 coin -80", "50 coin 50", "50 coin 50"}));
  EXPECT_TRUE(nimba.Purchase(50, "all", "coin"));
  EXPECT_EQ(nimba.FetchCurrentMoney("coin"), 0) << "a cost equal to the balance";
}

TEST_F(GameBankTest, TheBalanceFloorHidesAnOverspendAndTheCreditIsAnnouncedDirectly) {
  // Journalled before the back end answers, so the raw sum starts at 100 - 150 = -50 and reads as
  // 0.
  ASSERT_TRUE(market->GetMutationHistoryManager()->DoBankTransaction("coin", -150));
  BackEnd(100);
  NimbaBank& nimba = Open<NimbaBank>();
  EXPECT_EQ(Heard(), V{"0 coin 0"});
  // The sum rises from -50 to -20 and still reads 0, so the balance handler sees no change. The
  // announced 30 comes from the credit itself and differs from the balance that can be fetched.
  nimba.AddMoney(30, "race", "coins");
  EXPECT_EQ(nimba.FetchCurrentMoney(), 0);
  EXPECT_EQ(Heard(), V{"30 coin 30"});
}

TEST_F(GameBankTest, AnUntrackedCurrencyIsCreditedWithAWarning) {
  NimbaBank& nimba = Open<NimbaBank>();
  Heard();
  nimba.AddMoney(5, "race", "coins", "gem");
  EXPECT_EQ(nimba.FetchCurrentMoney("gem"), 5);
  EXPECT_TRUE(Heard().empty()) << "untracked: no balance handler announces it, and the credit shows in full";
  world().ExpectLog(Engine::Log::Level::Warning, "CurrencyID not found in the m_currencies array.");
}

TEST_F(GameBankTest, AnAmountBeyond32BitsIsClampedNeverWrapped) {
  NimbaBank& nimba = Open<NimbaBank>();
  // 2^31 is 2147483648, one above INT32_MAX. The 64-bit one matters, since shifting a plain int
  // that far gives a negative number.
  nimba.AddMoney(int64_t{1} << 31, "race", "coins");
  EXPECT_EQ(nimba.FetchCurrentMoney(), INT32_MAX);
  world().ExpectLog(Engine::Log::Level::Warning, "beyond 32 bits");
}

TEST_F(GameBankTest, BankAnalyticsAreSentOnlyWhenTheSettingsEnableThem) {
  NimbaBank& nimba = Open<NimbaBank>();
  nimba.AddMoney(10, "race", "coins");
  EXPECT_EQ(BankEvents(), 0);
  EnableBankAnalytics();
  nimba.AddMoney(10, "race", "coins");
  ASSERT_EQ(BankEvents(), 1);
  // The bank's event comes after the market's, so it is the last one; its balance of 20 includes
  // the credit made while reporting was off.
  EXPECT_EQ(
      analytics.events.back(),
      R"(bank_transaction {"game_currency_type":"currency_earned","app_action_value":10,"game_currency_balance":20,"app_action_context":"coins","game_currency_context":"race"})");
}

TEST_F(GameBankTest, StageMoneyIsTheLatestAnnouncedBalanceMinusTheStageStart) {
  NimbaBank& nimba = Open<NimbaBank>();
  EXPECT_EQ(nimba.GetMoneyEarnedOnCurrentStage(""), 0);
  EXPECT_EQ(nimba.GetGameRewardCurrencyID(), "coin");
  nimba.AddMoney(10, "race", "coins");
  GameCoreEvents::SendGameStartedEvent();
  nimba.AddMoney(25, "race", "coins");
  EXPECT_EQ(nimba.GetMoneyEarnedOnCurrentStage(""), 0) << "the announcements name the currency";
  // Takes 10 + 25 = 35 as the start for coin; the credit of 5 then announces 40, which gives 40 -
  // 35 = 5.
  nimba.SetStageStartingMoney("coin");
  nimba.AddMoney(5, "race", "coins");
  EXPECT_EQ(nimba.GetMoneyEarnedOnCurrentStage("coin"), 5);
  EXPECT_EQ(LocalBank().GetGameCurrenciesNimba(), std::nullopt) << "before InitialiseBank";
}

TEST_F(GameBankTest, TheLocalBankKeepsItsBalancesInSaveData) {
  LocalBank& local = Open<LocalBank>();
  EXPECT_EQ(Heard(), V{"0  0"});
  local.AddMoney(80, "race", "coins", "coin");
  EXPECT_FALSE(local.Purchase(81, "boost", "coin"));
  local.OverrideMoney(50, "coin");
  // The refused purchase of 81 is silent, and the override is a single step from 80 to 50, unlike
  // the back-end bank's two.
  EXPECT_EQ(Heard(), (V{"80 coin 80", "50 coin -30"}));
  EXPECT_TRUE(local.Purchase(20, "boost", "coin"));
  EXPECT_EQ(local.FetchCurrentMoney("coin"), 30);
  EXPECT_EQ(local.FetchCurrentMoney(), 0) << "the empty id is a balance of its own";
  Again();
  EXPECT_EQ(Open<LocalBank>().FetchCurrentMoney("coin"), 30);
  Again();
  EXPECT_EQ(Open<LocalBank>().FetchCurrentMoney("coin"), 30) << "the second start keeps it too";
}

TEST_F(GameBankTest, TheLocalBankReadsAnOlderBuildsBalancesUnderTheNewKey) {
  ZQCore::CoreAccess& save = ZQCore::Umbrella::Core();
  save.SetLong(BucketGameCore::SIMPLE_BANK_MONEY, 70, "coin");
  save.SetLong(BucketGameCore::SIMPLE_BANK_MONEY, 9);
  // The oldest form is a text entry in the player preferences with the currency id appended to the
  // key; the two above are numbers in a save-data bucket.
  Engine::PlayerPrefs::SetString(std::string(LocalBank::OLD_SIMPLE_BANK_KEY) + "gem", "12");
  LocalBank& local = Open<LocalBank>();
  EXPECT_EQ(local.FetchCurrentMoney("coin"), 70);
  EXPECT_EQ(local.FetchCurrentMoney(), 9);
  // The gem entry is looked for once the game lists that currency, here on the second start.
  core.currencies = {"gem"};
  Again();
  EXPECT_EQ(Open<LocalBank>().FetchCurrentMoney("gem"), 12);
  Again();
  LocalBank& later = Open<LocalBank>();
  EXPECT_EQ(later.FetchCurrentMoney("coin"), 70) << "the moved entries are not moved again";
  EXPECT_EQ(later.FetchCurrentMoney("gem"), 12);
  EXPECT_EQ(later.FetchCurrentMoney(), 9);
}

}  // namespace
