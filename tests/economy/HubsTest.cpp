// The store's and the game core's hubs: each send reaches its own event's listeners only, an absent
// currency id arrives as "", and listeners come and go from other threads during sends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/TestWorld.h"
#include "economy/MarketEvents.h"
#include "frontend/GameCoreEvents.h"

namespace {

using ZQCore::Events::HubEvent;
using ZQGameCore::GameCoreEvents;
using ZQMarket::MarketEvents;

// Checks the static event hubs by pairing an event with the function meant to send it and counting
// which listeners respond. Events without a payload go through one table, so a single loop can
// prove that a send touches its own event and no other; events with a payload are tested by name,
// including the values they carry. The last test adds and removes listeners on worker threads
// while the main thread sends. The hubs outlive a test, and that last test expects exactly one
// listener to remain, so listeners of an earlier test must be gone by then.
struct NoPayload {
  const char* name;
  HubEvent<>* event;
  void (*send)();
};

// Built once, on the first call. A row holds the event's address next to its send function, so a
// mismatched pair shows up as a wrong count in the test that loops over the table. The order is
// free, but that test also uses row 0 for its duplicate-listener check.
const std::vector<NoPayload>& NoPayloadEvents() {
  static const std::vector<NoPayload> events = {
      {"CurrencyUpdated", &MarketEvents::CurrencyUpdated, &MarketEvents::SendEventCurrencyUpdate},
      {"ProductsFetched", &MarketEvents::ProductsFetched, &MarketEvents::SendProductsFetchedEvent},
      {"ProductPurchased", &MarketEvents::ProductPurchased, &MarketEvents::SendProductPurchasedEvent},
      {"InventoryItemsFetched", &MarketEvents::InventoryItemsFetched, &MarketEvents::SendInventoryItemsFetchedEvent},
      {"InventoryFetched", &MarketEvents::InventoryFetched, &MarketEvents::SendInventoryFetchedEvent},
      {"BankFetched", &MarketEvents::BankFetched, &MarketEvents::SendBankFetchedEvent},
      {"GameStarted", &GameCoreEvents::GameStarted, &GameCoreEvents::SendGameStartedEvent},
      {"GameOver", &GameCoreEvents::GameOver, &GameCoreEvents::SendGameOverEvent},
      {"GameRestarted", &GameCoreEvents::GameRestarted, &GameCoreEvents::SendGameRestartedEvent},
      {"GameStageStarted", &GameCoreEvents::GameStageStarted, &GameCoreEvents::SendGameStageStartedEvent},
      {"GameStageCompleted", &GameCoreEvents::GameStageCompleted, &GameCoreEvents::SendGameStageCompletedEvent},
      {"GameStageFailed", &GameCoreEvents::GameStageFailed, &GameCoreEvents::SendGameStageFailedEvent},
      {"LevelCompleted", &GameCoreEvents::LevelCompleted, &GameCoreEvents::SendLevelCompletedEvent},
      {"GameplayLevelCompleted", &GameCoreEvents::GameplayLevelCompleted,
       &GameCoreEvents::SendGameplayLevelCompletedEvent},
      {"GameplayStageComplete", &GameCoreEvents::GameplayStageComplete,
       &GameCoreEvents::SendGameplayStageCompleteEvent},
      {"LevelGeneratedEvent", &GameCoreEvents::LevelGeneratedEvent, &GameCoreEvents::SendLevelGeneratedEvent},
  };
  return events;
}

class HubsTest : public testing::Test {
 protected:
  // A new world is made for each test, as the framework builds a new fixture object every time.
  Engine::Testing::World world;
};

TEST_F(HubsTest, EachSendReachesOnlyItsOwnEventAndACallbackAddedTwiceIsCalledTwice) {
  const auto& events = NoPayloadEvents();
  std::vector<int> heard(events.size(), 0);
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(events[i].name);
    events[i].send();  // no listener yet: nothing happens
    // The index is captured by value because the loop variable is gone when the callback runs; the
    // address of heard serves as the listener key for all events.
    events[i].event->Add(&heard, [&heard, i] { ++heard[i]; });
  }
  int moneyHeard = 0, purchasedHeard = 0, rewardableHeard = 0;
  GameCoreEvents::MoneyValueChanged.Add(&heard, [&](int64_t, const std::string&, int64_t) { ++moneyHeard; });
  MarketEvents::ProductPurchasedWithProduct.Add(&heard, [&](const MarketEvents::Product&) { ++purchasedHeard; });
  GameCoreEvents::NewProgressRewardable.Add(&heard, [&](const GameCoreEvents::Rewardable&) { ++rewardableHeard; });

  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(events[i].name);
    // After sending event i, entries 0 to i must be 1 and the rest 0. For i = 2 that is 1, 1, 1, 0
    // and so on, so a send that reached a second event or missed its own would differ at that
    // step.
    std::vector<int> expected(events.size(), 0);
    for (size_t j = 0; j < i; ++j) expected[j] = 1;
    expected[i] = 1;
    events[i].send();
    EXPECT_EQ(heard, expected);
  }
  // In particular, the plain ProductPurchased send does not set off the variant that carries a
  // product.
  EXPECT_EQ(moneyHeard + purchasedHeard + rewardableHeard, 0);

  // The same listener twice is called twice; removing takes out one of them.
  events[0].event->Add(&heard, [&heard] { ++heard[0]; });
  // One call from the loop plus two now makes 3. After one removal a single callback is left, so
  // the next send makes 4.
  events[0].send();
  EXPECT_EQ(heard[0], 3);
  EXPECT_TRUE(events[0].event->Remove(&heard));
  events[0].send();
  EXPECT_EQ(heard[0], 4);

  // A null payload is still delivered, so a listener has to check the pointer before using it.
  MarketEvents::SendProductPurchasedWithProduct(nullptr);
  GameCoreEvents::SendNewProgressRewardable(nullptr);
  GameCoreEvents::SendMoneyValueChanged(1, "coin", 1);
  EXPECT_EQ(purchasedHeard, 1);
  EXPECT_EQ(rewardableHeard, 1);
  EXPECT_EQ(moneyHeard, 1);
}

TEST_F(HubsTest, MoneyValueChangedCarriesItsValuesAndAnAbsentIdAsEmptyText) {
  GameCoreEvents::SendMoneyValueChanged(5, std::nullopt, 5);  // no listener: nothing happens
  std::vector<std::string> heard;
  GameCoreEvents::MoneyValueChanged.Add(&heard, [&heard](int64_t balance, const std::string& id, int64_t diff) {
    heard.push_back(std::to_string(balance) + "|" + id + "|" + std::to_string(diff));
  });
  // 5000000000 does not fit in 32 bits, so the text shows that the balance travels at full width.
  // The send made before the listener was added is not replayed, which is why two entries are
  // expected.
  GameCoreEvents::SendMoneyValueChanged(5000000000, std::nullopt, -3);
  GameCoreEvents::SendMoneyValueChanged(12, "coin", 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"5000000000||-3", "12|coin|7"}));
}

TEST_F(HubsTest, ListenersAddedAndRemovedFromFourThreadsDuringSends) {
  std::atomic<int> calls{0};
  GameCoreEvents::MoneyValueChanged.Add(&calls, [&calls](int64_t, const std::string&, int64_t) { ++calls; });
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  // One address per thread, so a thread's Remove() takes out its own listener and not another's.
  int keys[4] = {};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // The flag is read only between rounds, so an Add() is always followed by its Remove() even
      // when a thread stops early; the final listener counts depend on that.
      for (int i = 0; i < 2000 && !stop; ++i) {
        GameCoreEvents::MoneyValueChanged.Add(&keys[t], [](int64_t, const std::string&, int64_t) {});
        MarketEvents::CurrencyUpdated.Add(&keys[t], [] {});
        GameCoreEvents::MoneyValueChanged.Remove(&keys[t]);
        MarketEvents::CurrencyUpdated.Remove(&keys[t]);
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    GameCoreEvents::SendMoneyValueChanged(i, "coin", 1);
    MarketEvents::SendEventCurrencyUpdate();
  }
  stop = true;
  // The threads use locals of this test by reference, and destroying a thread that has not been
  // joined ends the program. The counts below are read once nothing changes the hubs any more.
  for (auto& thread : threads) thread.join();
  // Only the main thread sends, and the counting listener is never removed, so exactly one call
  // per send is due, however the other threads interleave.
  EXPECT_EQ(calls.load(), 2000);
  EXPECT_EQ(GameCoreEvents::MoneyValueChanged.size(), 1u);
  EXPECT_TRUE(MarketEvents::CurrencyUpdated.empty());
}

}  // namespace
