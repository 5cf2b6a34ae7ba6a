// Main-thread dispatch: ordering across threads, the next-frame rule, failing actions, the pool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/TestWorld.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace CoreTest {
namespace {

using Engine::Testing::World;
using ZQCore::Utils::ActionsDispatcher;
using Level = Engine::Log::Level;

// Exercises main-thread dispatch in a fresh world whose frames are advanced by hand. A post from a
// test, a pool task or another action only queues a closure, and the next world.Step or
// world.Frames runs it on the test's own thread. The closures record into test locals captured by
// reference, so the tests step the world while those locals are alive and then compare the record.
// The world comes first in each test because it brings the dispatcher that posts rely on.
TEST(ActionsDispatcher, ExistsFromTheWorldsStartAndSurvivesSceneLoads) {
  World world;
  ActionsDispatcher* dispatcher = ActionsDispatcher::Instance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_EQ(dispatcher->name(), "ActionsDispatcher");
  EXPECT_TRUE(dispatcher->gameObject()->survivesSceneLoad());
  ActionsDispatcher::Initialize();
  EXPECT_EQ(Engine::Object::FindObjectsOfType<ActionsDispatcher>().size(), 1u);
}

TEST(ActionsDispatcher, ActionsFromFourThreadsRunOnTheMainThreadInPostingOrder) {
  World world;
  const auto mainThread = std::this_thread::get_id();
  constexpr int THREADS = 4, PER_THREAD = 500;
  std::mutex order;  // makes the ticket order the posting order
  int nextTicket = 0;
  std::vector<int> ran;
  std::atomic<int> offMain{0};
  {
    // The jthreads join when this block ends, so all 2000 posts are queued before the first check
    // and the step below.
    std::vector<std::jthread> threads;
    for (int t = 0; t < THREADS; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < PER_THREAD; ++i) {
          // Drawing the ticket and posting share one lock. Otherwise a thread could draw 7, be
          // held up while another draws and posts 8, and the record would read 8, 7 although the
          // dispatcher kept its order.
          std::lock_guard guard(order);
          const int ticket = nextTicket++;
          ActionsDispatcher::RunOnMainThread([&ran, &offMain, mainThread, ticket] {
            if (std::this_thread::get_id() != mainThread) ++offMain;
            ran.push_back(ticket);
          });
        }
      });
    }
  }
  EXPECT_TRUE(ran.empty()) << "nothing runs before the next pass";
  world.Step();
  ASSERT_EQ(ran.size(), static_cast<size_t>(THREADS * PER_THREAD));
  for (int i = 0; i < THREADS * PER_THREAD; ++i) ASSERT_EQ(ran[i], i);
  EXPECT_EQ(offMain, 0);
  world.Step();
  EXPECT_EQ(ran.size(), static_cast<size_t>(THREADS * PER_THREAD)) << "none runs twice";
}

TEST(ActionsDispatcher, AnActionPostedByAnActionRunsOnTheFollowingFrame) {
  World world;
  std::vector<std::string> ran;
  // The inner post happens while the pass of frame 1 is running, so it waits for frame 2. The
  // third frame would reveal a repeat.
  ActionsDispatcher::RunOnMainThread([&ran] {
    ran.push_back("outer@" + std::to_string(Engine::Time::frameCount()));
    ActionsDispatcher::RunOnMainThread(
        [&ran] { ran.push_back("inner@" + std::to_string(Engine::Time::frameCount())); });
  });
  world.Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer@1", "inner@2"}));
}

TEST(ActionsDispatcher, AThrowingActionIsLoggedAndTheRestOfItsBatchRunsOnce) {
  World world;
  std::vector<std::string> ran;
  ActionsDispatcher::RunOnMainThread([&ran] { ran.push_back("before"); });
  ActionsDispatcher::RunOnMainThread([&ran] {
    ran.push_back("throwing");
    throw std::runtime_error("bad action");
  });
  ActionsDispatcher::RunOnMainThread([&ran] { ran.push_back("after"); });
  // One frame would run the batch. The extra two show that the exception does not leave the batch
  // queued to run again.
  world.Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "throwing", "after"}));
  world.ExpectLog(Level::Error, "bad action");
}

TEST(ActionsDispatcher, RunAsyncWorksOnThePoolAndHandsBackThroughTheMainThread) {
  World world;
  const auto mainThread = std::this_thread::get_id();
  std::promise<bool> withState, plain;
  int handedBack = 0;
  ASSERT_TRUE(ActionsDispatcher::RunAsync<int>(
      [&](int state) {
        // The hand-back is posted before the promise is set, so once the future is ready the
        // action is already queued and a single step must deliver it.
        ActionsDispatcher::RunOnMainThread([&handedBack, state] { handedBack = state; });
        withState.set_value(std::this_thread::get_id() != mainThread);
      },
      42));
  ASSERT_TRUE(ActionsDispatcher::RunAsync([&] { plain.set_value(std::this_thread::get_id() != mainThread); }));
  auto withStateDone = withState.get_future();
  auto plainDone = plain.get_future();
  // The bounded wait turns a task that does not run into a failure instead of a hang.
  ASSERT_EQ(withStateDone.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  ASSERT_EQ(plainDone.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(withStateDone.get()) << "on a pool thread";
  EXPECT_TRUE(plainDone.get()) << "on a pool thread";
  EXPECT_EQ(handedBack, 0);
  world.Step();
  EXPECT_EQ(handedBack, 42);
}

TEST(ActionsDispatcher, WithoutADispatcherAPostIsDroppedAndLogged) {
  World world;
  // The dispatcher has to be gone before the next statement posts, hence the immediate destroy.
  Engine::Object::DestroyImmediate(ActionsDispatcher::Instance()->gameObject());
  bool ran = false;
  EXPECT_FALSE(ActionsDispatcher::RunOnMainThread([&ran] { ran = true; }));
  world.Frames(2);
  EXPECT_FALSE(ran);
  world.ExpectLog(Level::Warning, "dropped");
}

}  // namespace
}  // namespace CoreTest
