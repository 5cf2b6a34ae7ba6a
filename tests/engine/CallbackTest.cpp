// Listener identity, dead owners, and the copy-on-write list under concurrent adds and removes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/TestWorld.h"
#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/SnapshotList.h"

namespace EngineTest {
namespace {

using Engine::Callback;
using Engine::GameObject;
using Engine::Object;
using Engine::SnapshotList;
using Engine::Testing::World;

// The null default suits tests that only compare callbacks. A listener that is really called needs
// a vector, since both handlers write through heard_, and that vector must outlive the listener.
class Listener : public Engine::Component {
 public:
  explicit Listener(std::vector<std::string>* heard = nullptr) : heard_(heard) {}
  void OnScore(int score) { heard_->push_back(name() + " score " + std::to_string(score)); }
  void OnCoins(int coins) { heard_->push_back(name() + " coins " + std::to_string(coins)); }

 private:
  std::vector<std::string>* heard_;
};

void FreeListener(int) {}
// It has the same type as FreeListener, so a comparison has to look at the pointer's value.
void OtherFreeListener(int) {}

TEST(Callback, IdentityIsOwnerAndMemberOrFunctionOrKeyAndFunction) {
  World world;
  Listener* a = GameObject::Create("a")->AddComponent<Listener>();
  Listener* b = GameObject::Create("b")->AddComponent<Listener>();
  using C = Callback<int>;
  EXPECT_EQ(C(a, &Listener::OnScore), C(a, &Listener::OnScore));
  EXPECT_NE(C(a, &Listener::OnScore), C(a, &Listener::OnCoins));
  EXPECT_NE(C(a, &Listener::OnScore), C(b, &Listener::OnScore));
  EXPECT_EQ(C(&FreeListener), C(&FreeListener));
  // The addresses of these two serve as keys; their values are not read.
  int key = 0, other = 0;
  // Under one key the function object's type tells listeners apart (one lambda expression, one
  // type, whatever it captured), and a function pointer its value.
  auto counting = [](int step) { return [step](int) { (void)step; }; };
  EXPECT_EQ(C(&key, counting(1)), C(&key, counting(2)));
  // Two lambda expressions have two types even when they are spelled the same, so these differ
  // under one key.
  EXPECT_NE(C(&key, [](int) {}), C(&key, [](int) {}));
  EXPECT_EQ(C(&key, &FreeListener), C(&key, &FreeListener));
  EXPECT_NE(C(&key, &FreeListener), C(&key, &OtherFreeListener));
  EXPECT_NE(C(&key, &FreeListener), C(&key, counting(1)));
  EXPECT_NE(C(&key, [](int) {}), C(&other, [](int) {}));
  EXPECT_NE(C(&key, [](int) {}, a), C(&key, [](int) {}, b));
}

TEST(SnapshotList, RemoveTakesTheLastEqualEntryAndADeadOwnerIsSkippedThenDropped) {
  // Declared before the world, so it is destroyed after it and the listeners never hold a dangling
  // pointer to it.
  std::vector<std::string> heard;
  World world;
  Listener* a = GameObject::Create("a")->AddComponent<Listener>(&heard);
  Listener* b = GameObject::Create("b")->AddComponent<Listener>(&heard);
  SnapshotList<Callback<int>> hub;
  EXPECT_TRUE(hub.empty());
  hub.Add({a, &Listener::OnScore});
  hub.Add({b, &Listener::OnScore});
  hub.Add({a, &Listener::OnScore});
  hub.Add({a, &Listener::OnCoins});
  // The list is a score, b score, a score, a coins. Taking the last equal entry leaves a, b, a
  // coins; taking the first would make b's line come before a's in the send below.
  EXPECT_TRUE(hub.Remove({a, &Listener::OnScore}));
  hub.Send(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a score 1", "b score 1", "a coins 1"}));

  // b goes without removing itself.
  heard.clear();
  Object::DestroyImmediate(b->gameObject());
  hub.Send(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a score 2", "a coins 2"}));
  EXPECT_EQ(hub.size(), 3u) << "kept until the next add or remove";
  // b was never added with OnCoins, so nothing matches and the result is false. The call still
  // rebuilds the list and drops b's dead entry, taking the size from 3 to 2.
  EXPECT_FALSE(hub.Remove({b, &Listener::OnCoins}));
  EXPECT_EQ(hub.size(), 2u);
  EXPECT_TRUE(hub.Remove({a, &Listener::OnScore}));
  EXPECT_TRUE(hub.Remove({a, &Listener::OnCoins}));
  EXPECT_TRUE(hub.empty());
  // An empty list is held as a null snapshot, so code that reads snapshot() directly must expect
  // null.
  EXPECT_EQ(hub.snapshot(), nullptr);
}

TEST(SnapshotList, ASendReadsOneSnapshotWhileListenersAddAndRemove) {
  World world;
  SnapshotList<Callback<int>> hub;
  int calls = 0;
  int key = 0;
  // The send walks the snapshot it started with, so the listener added inside it raises the size
  // to 2 but leaves calls at 1. Walking the live list would give 2 calls.
  hub.Add(Callback<int>(&key, [&](int) {
    ++calls;
    hub.Add(Callback<int>(&calls, [&](int) { ++calls; }));  // called from the next send only
  }));
  hub.Send(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hub.size(), 2u);
}

TEST(SnapshotList, ConcurrentAddsAndRemovesWhileTheMainThreadSends) {
  SnapshotList<Callback<int>> hub;
  std::atomic<long> received{0};
  std::atomic<bool> done{false};
  constexpr int THREADS = 4, ROUNDS = 2000;
  // Only the addresses matter, so the values stay unset. One key per thread keeps each Remove from
  // taking another thread's listener.
  int keys[THREADS];
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      const Callback<int> listener(&keys[t], [&](int value) { received += value; });
      for (int i = 0; i < ROUNDS; ++i) {
        hub.Add(listener);
        // If two threads changed the list at once and one change were lost, the listener just
        // added could be absent here, and Remove would return false.
        EXPECT_TRUE(hub.Remove(listener));
      }
    });
  }
  // A separate thread does the joining, so the main thread is free to go on sending while the
  // workers change the list.
  std::thread closer([&] {
    for (auto& thread : threads) thread.join();
    done = true;
  });
  long sends = 0;
  while (!done) {
    hub.Send(1);
    ++sends;
  }
  closer.join();
  EXPECT_TRUE(hub.empty());
  EXPECT_GT(sends, 0);
  // Each thread has at most one listener in the list at a time, so one send reaches at most
  // THREADS of them. The exact number depends on timing and only this bound can be checked.
  EXPECT_LE(received.load(), sends * THREADS);
}

}  // namespace
}  // namespace EngineTest
