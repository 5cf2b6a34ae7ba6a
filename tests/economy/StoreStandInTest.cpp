// The journal, the bank and the inventory against the back-end stand-in over the real transport,
// across restarts on one data folder: offline changes count at once, survive a restart and reach
// the back end once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "common/ScratchFolder.h"
#include "common/StandInPlayer.h"
#include "common/TestWorld.h"
#include "core/umbrella/Umbrella.h"
#include "economy/BankManager.h"
#include "economy/InventoryItemManager.h"
#include "economy/MarketManager.h"
#include "economy/MutationHistoryManager.h"
#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/PlayerPrefs.h"
#include "server/EconomyRecords.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"

namespace {

using ZQMarket::MarketManager;

// One start of the store: a back-end client on the data folder, registered in the facade, and a
// market over it. Members go in reverse: the market, the client, the world.
class Process {
 public:
  // The members are built before this body runs, so the world already exists here. The setters
  // change engine-wide state rather than this object, and they come before Initialise so that the
  // client starts with the data folder, transport, reachability and addresses of this run.
  Process(const std::string& dataDir, const std::string& baseUrl, bool online) {
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
    SetOnline(online);
    ZQServer::Server::Server::SetBaseAddresses(baseUrl, baseUrl);
    server.Initialise(nullptr);
    ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
  }
  ~Process() { market.reset(); }

  // Reachability belongs to the engine, not to a Process, so a test can switch it while a market
  // is running. The next Process sets it afresh from its own argument.
  static void SetOnline(bool online) {
    Engine::Application::SetInternetReachability(online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : Engine::NetworkReachability::NotReachable);
  }

  // Runs frames of this world until the condition holds. Callers assert the result, so a wait that
  // fails ends the test before later checks read data that has not arrived.
  bool Await(const std::function<bool()>& done) { return Engine::Testing::AwaitFrames(world, done); }
  void CreatePlayer() { Engine::Testing::CreateStandInPlayer(world, server); }

  // Kept apart from the constructor because a first start has to create its player before the
  // market exists, while a restart on the same folder goes without that step.
  void StartMarket() {
    market = std::make_unique<MarketManager>();
    market->Initialise(nullptr);
  }
  // This accessor and the two below dereference the market without a check, so StartMarket must
  // have run first; until then the pointer is null.
  ZQMarket::MutationHistoryManager& journal() { return *market->GetMutationHistoryManager(); }
  ZQMarket::BankManager& bank() { return *market->GetBankManager(); }
  ZQMarket::InventoryItemManager& inventory() { return *market->GetInventoryItemManager(); }

  // What the market will read: the bank's balance plus the unsent journal.
  int Coins() { return bank().GetCurrencyBalance("coin") + journal().GetBankMutation("coin"); }
  // Asks with an item built on the spot that carries just its code, so the question can be put
  // before the test has fetched an item from the inventory.
  bool HoldsCar() {
    auto item = std::make_shared<ZQServer::Requests::InventoryItem>();
    item->code = "03_Compact_Yellow";
    return inventory().GetPlayerOwnsInventoryItem(item);
  }
  // Tests for equality, not for "at least". Indices count from 1 in the order of the changes:
  // after two coin changes and one car, the wait is for 3.
  bool Acknowledged(int index) { return journal().GetLastMutationIndexSent() == index; }

  // The app's close: a pause writes the object cache and the preference store, then the quit.
  void Close() {
    server.DoOnApplicationPause(true);
    // A failed assertion returns from Close at once and the quit is skipped. Callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE, since otherwise the test itself would carry on.
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    world.Quit();
  }

  // Declaration order matters: the world is constructed before the client and destroyed after it.
  Engine::Testing::World world;
  ZQServer::Server::Server server;
  std::unique_ptr<MarketManager> market;
};

// The scratch folder and the back end belong to the fixture, so they outlive the Process objects a
// test makes. That is what makes a second Process a restart: the same files on disk and the same
// server state.
class StoreStandInTest : public SwervixTest::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // The back end's clock agrees with the test world's device clock.
    backend.SetTime(Engine::Testing::Options{}.deviceUtcMilliseconds);
    // The back end must be running before a test calls Start, which reads the base URL from it.
    ASSERT_TRUE(backend.Start(0));
  }
  void TearDown() override {
    backend.Stop();
    ScratchFolderTest::TearDown();
  }

  // The folder and back end are the same at each call. The tests end one Process before starting
  // the next, because the constructor replaces global state such as the data path and the client
  // in the facade.
  std::unique_ptr<Process> Start(bool online) {
    return std::make_unique<Process>((folder() / "data").string(), backend.baseUrl(), online);
  }
  // Leaves out requests whose status is still 0. The count runs over the whole test, not over one
  // start: in the restart test it is 1 after the first start, stays there through the offline one,
  // then goes to 2 and 3.
  size_t AnsweredBankFetches() const {
    size_t count = 0;
    for (const auto& request : backend.requests()) count += request.path == "/bank" && request.status != 0;
    return count;
  }
  size_t RequestsTo(const std::string& path) const {
    size_t count = 0;
    for (const auto& request : backend.requests()) count += request.path == path && request.status != 0;
    return count;
  }
  // Unlike the two counters above, this one has no status condition, so an upload that went out
  // without an answer counts too. That makes the checks for 0 and 1 uploads strict.
  size_t UploadsSent() const {
    size_t count = 0;
    for (const auto& request : backend.requests()) count += request.path == "/partial-online-data";
    return count;
  }

  Backend::Server backend{SWERVIX_BACKEND_FIXTURES_DIR};
};

// Four starts share one folder: changes made offline, an offline restart, an online start that
// uploads, and a last start that must find nothing to send.
TEST_F(StoreStandInTest, OfflineChangesCountAtOnceSurviveARestartAndReachTheBackEndOnce) {
  {
    auto process = Start(true);
    ASSERT_NO_FATAL_FAILURE(process->CreatePlayer());
    process->StartMarket();
    // The bank has to be fetched while online. It gives the zero balance checked next, and the
    // cached copy that the offline restart reads.
    ASSERT_TRUE(process->Await([&] { return process->bank().GetBankObjectFromCache() != nullptr; }));
    EXPECT_EQ(process->Coins(), 0);

    // Going offline before the first change keeps the three entries in the journal.
    Process::SetOnline(false);
    ASSERT_TRUE(process->journal().DoBankTransaction("coin", 5, "pickup"));
    ASSERT_TRUE(process->journal().DoBankTransaction("coin", 7, "pickup"));
    ASSERT_TRUE(process->journal().DoInventoryTransaction("03_Compact_Yellow", 1));
    // The bank still says 0, so the 12 is the journal's 5 + 7.
    EXPECT_EQ(process->Coins(), 12);
    EXPECT_TRUE(process->HoldsCar());
    ASSERT_NO_FATAL_FAILURE(process->Close());
  }
  EXPECT_EQ(UploadsSent(), 0u);
  {
    auto process = Start(false);
    process->StartMarket();
    ASSERT_TRUE(process->Await([&] { return process->bank().GetBankObjectFromCache() != nullptr; }))
        << "the cached bank answers offline";
    // The same sum from disk: a cached balance of 0 plus the 12 coins of the reloaded journal.
    EXPECT_EQ(process->Coins(), 12);
    EXPECT_TRUE(process->HoldsCar());
    ASSERT_NO_FATAL_FAILURE(process->Close());
  }
  EXPECT_EQ(UploadsSent(), 0u);
  {
    auto process = Start(true);
    process->StartMarket();
    // Index 3 means the whole journal was accepted. The second answered bank fetch is awaited as
    // well, because the balance checked below must come from the back end and not from the cache.
    ASSERT_TRUE(process->Await([&] { return process->Acknowledged(3) && AnsweredBankFetches() == 2; }));
    EXPECT_TRUE(process->journal().GetUnsentMutations().empty());
    EXPECT_EQ(process->bank().GetCurrencyBalance("coin"), 12) << "the back end holds the coins";
    // The inventory arrives separately from the bank, so it needs a wait of its own before the
    // quantity can be read.
    ASSERT_TRUE(process->Await([&] {
      return process->inventory().GetInventoryObject() != nullptr &&
             process->inventory().GetInventoryItem("03_Compact_Yellow");
    }));
    EXPECT_TRUE(process->HoldsCar());
    EXPECT_EQ(process->inventory().GetPlayerInventoryQuantityOfInventoryItem(
                  process->inventory().GetInventoryItem("03_Compact_Yellow")),
              1);
    // The sum is now 12 + 0. Had the sent entries stayed in the journal, the coins would count
    // twice and give 24.
    EXPECT_EQ(process->Coins(), 12);
    ASSERT_NO_FATAL_FAILURE(process->Close());
  }
  EXPECT_EQ(UploadsSent(), 1u);
  {
    auto process = Start(true);
    process->StartMarket();
    // The fetches after the journal's start are answered: an upload would have gone before them.
    ASSERT_TRUE(process->Await([&] { return AnsweredBankFetches() == 3; }));
    ASSERT_TRUE(process->Await([&] { return process->bank().GetBankObjectFromCache() != nullptr; }));
    EXPECT_EQ(process->Coins(), 12);
    EXPECT_TRUE(process->journal().GetUnsentMutations().empty());
  }
  EXPECT_EQ(UploadsSent(), 1u) << "nothing left to send";
}

// Entry 4 is made while the upload of entries 2 and 3 is held. Its acknowledgement must clear
// those two and leave the newcomer in the journal.
TEST_F(StoreStandInTest, ACreditArrivingWhileItsUploadIsHeldIsNotLost) {
  auto process = Start(true);
  ASSERT_NO_FATAL_FAILURE(process->CreatePlayer());
  process->StartMarket();
  ASSERT_TRUE(process->Await([&] { return process->bank().GetBankObjectFromCache() != nullptr; }));

  ASSERT_TRUE(process->journal().DoBankTransaction("coin", 5, "first"));
  // With entry 1 out of the way, the stall set below catches the upload that carries the spend.
  ASSERT_TRUE(process->Await([&] { return process->Acknowledged(1); }));

  Process::SetOnline(false);
  ASSERT_TRUE(process->journal().DoBankTransaction("coin", -20, "spend"));
  Process::SetOnline(true);
  backend.Stall(1, "/partial-online-data");
  ASSERT_TRUE(process->journal().DoBankTransaction("coin", 5, "k"));
  // The upload must be on hold before the next credit is made; otherwise that credit could travel
  // in the same upload and the test would show nothing.
  ASSERT_TRUE(process->Await([&] { return backend.stalledCount() == 1; }));
  ASSERT_TRUE(process->journal().DoBankTransaction("coin", 5, "later"));
  backend.ReleaseStalled();
  ASSERT_TRUE(process->Await([&] { return process->Acknowledged(3); }));

  // The back end has entries 1 to 3, which come to -10. The late credit of 5 is still in the
  // journal, so Coins gives -5, and its stored key must still exist.
  EXPECT_EQ(process->bank().GetCurrencyBalance("coin"), 5 - 20 + 5);
  EXPECT_EQ(process->Coins(), 5 - 20 + 5 + 5);
  EXPECT_TRUE(Engine::PlayerPrefs::HasKey("transhist_transaction_4"));

  process->world.AdvanceDeviceTime(11.0);
  ASSERT_TRUE(process->journal().DoBankTransaction("coin", 1, "next"));
  ASSERT_TRUE(process->Await([&] { return process->Acknowledged(4); }));
  // Both later credits have arrived: -10 + 5 + 1 = -4, with nothing left in the journal to add.
  EXPECT_EQ(process->bank().GetCurrencyBalance("coin"), 5 - 20 + 5 + 5 + 1);
  EXPECT_EQ(process->journal().GetBankMutation("coin"), 0);
}

TEST_F(StoreStandInTest, ANewPlayerGetsTheCatalogueAndLootboxCallsEndAsTheStandInAnswers) {
  auto process = Start(true);
  ASSERT_NO_FATAL_FAILURE(process->CreatePlayer());
  process->StartMarket();
  MarketManager& market = *process->market;
  // An answered request alone is not enough, since the market may still have to take the answer
  // in; the wait therefore also asks for a product.
  ASSERT_TRUE(process->Await([&] { return RequestsTo("/products") >= 1 && market.GetProductWithCode("no_ads_0"); }));
  std::vector<std::string> cars;
  for (const auto& product : market.GetAllShopProducts("car", false)) cars.push_back(product->code);
  // Comparing vectors checks the order of the cars as well as which ones are there.
  EXPECT_EQ(cars,
            (std::vector<std::string>{"09_Muscle_Red", "03_Compact_Yellow", "05_Pickup_Green", "07_Sports_Black"}));

  // An empty optional means that the callback has not run yet, which a plain bool could not tell
  // from a refusal.
  std::optional<bool> bought;
  market.PurchaseLootbox("03_Compact_Yellow", [&](const std::string&, bool ok) { bought = ok; });
  ASSERT_TRUE(process->Await([&] { return bought.has_value(); }));
  EXPECT_TRUE(*bought);
  auto car = std::make_shared<ZQServer::Requests::InventoryItem>();
  car->code = "03_Compact_Yellow";
  EXPECT_EQ(market.GetPlayerInventoryQuantityOfInventoryItem(car), 1);

  std::optional<bool> consumed;
  std::vector<ZQMarket::InventoryTransaction> rows;
  // Two codes are asked for but one car is held. The call still succeeds, and the rows name just
  // the car that changed.
  market.ConsumeLootboxes(
      {"03_Compact_Yellow", "09_Muscle_Red"}, true,
      [&](const std::vector<std::string>&, bool ok, const std::vector<ZQMarket::InventoryTransaction>& r) {
        consumed = ok;
        rows = r;
      });
  ASSERT_TRUE(process->Await([&] { return consumed.has_value(); }));
  EXPECT_TRUE(*consumed);
  EXPECT_EQ(rows, (std::vector<ZQMarket::InventoryTransaction>{{"03_Compact_Yellow", 1, 0}}))
      << "the car not held changes nothing";
  EXPECT_EQ(market.GetPlayerInventoryQuantityOfInventoryItem(car), 0);

  // A code the back end does not know still ends in the callback, with false, so a caller waiting
  // for the answer is not left hanging.
  std::optional<bool> unknown;
  market.PurchaseLootbox("unknown_box", [&](const std::string&, bool ok) { unknown = ok; });
  ASSERT_TRUE(process->Await([&] { return unknown.has_value(); }));
  EXPECT_FALSE(*unknown);
  ASSERT_NO_FATAL_FAILURE(process->Close());
  // The first Process must be gone before the offline one is built on the same folder. This also
  // ends the life of the market reference taken above.
  process.reset();

  auto offline = Start(false);
  offline->StartMarket();
  ASSERT_TRUE(offline->Await([&] { return offline->market->GetProductWithCode("no_ads_0") != nullptr; }))
      << "the catalogue reads as before";
  EXPECT_EQ(offline->market->GetAllShopProducts("car", false).size(), 4u);
}

}  // namespace
