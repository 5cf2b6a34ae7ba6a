// A routine waiting for a task on its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "common/TestWorld.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/WaitForThreadedTask.h"
#include "engine/Routine.h"
#include "engine/Threads.h"
#include "engine/Time.h"

namespace CoreTest {
namespace {

using Engine::Testing::World;
using ZQCore::Utils::CoroutineHelper;
using ZQCore::Utils::WaitForThreadedTask;

// Parameters are taken by value because a coroutine keeps copies of them in its frame, while
// references could dangle once the caller's expression ends. The shared int lets the test read the
// frame number after the routine is gone.
Engine::Routine AwaitTask(WaitForThreadedTask wait, std::shared_ptr<int> resumedAt) {
  co_await wait;
  *resumedAt = Engine::Time::frameCount();
}

// A task that returns (or throws) when the test opens the gate.
struct Gated {
  std::shared_ptr<std::promise<void>> gate = std::make_shared<std::promise<void>>();
  // Must be declared after `gate`, since members are initialised in order of declaration. A shared
  // future can be copied, which std::function requires of the task that captures it.
  std::shared_future<void> opened = gate->get_future().share();

  std::function<void()> Task(bool throws) const {
    return [opened = opened, throws] {
      opened.wait();
      if (throws) throw std::runtime_error("task failed");
    };
  }
  // Can be called once per gate; a second set_value on the same promise throws.
  void Open() const { gate->set_value(); }
};

// Polls in real time without stepping the world, so the frame count stays put while the thread
// finishes. After ten seconds it gives up and returns false, which fails the test instead of
// hanging it.
bool AwaitEnd(const WaitForThreadedTask& wait) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (wait.isRunning()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class WaitForThreadedTaskEnd : public ::testing::TestWithParam<bool> {};

TEST_P(WaitForThreadedTaskEnd, ResumesTheRoutineOnTheFrameAfterTheTaskEnds) {
  const bool throws = GetParam();
  World world;
  Gated gated;
  WaitForThreadedTask wait(gated.Task(throws));
  auto resumedAt = std::make_shared<int>(-1);
  CoroutineHelper::Instance()->Run(AwaitTask(wait, resumedAt));
  // The gate is still closed, so three frames pass and the -1 marker must remain.
  world.Frames(3);
  EXPECT_EQ(*resumedAt, -1);
  EXPECT_TRUE(wait.keepWaiting());

  gated.Open();
  ASSERT_TRUE(AwaitEnd(wait)) << "the task's end clears the flag";
  // Taken after the task has ended and before the next step: if this is frame 3, the routine has
  // to resume in frame 4, whether the task returned or threw.
  const int ended = Engine::Time::frameCount();
  world.Step();
  EXPECT_EQ(*resumedAt, ended + 1);
  if (throws) world.ExpectLog(Engine::Log::Level::Error, "task failed");
}

INSTANTIATE_TEST_SUITE_P(ReturnsOrThrows, WaitForThreadedTaskEnd, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Throws" : "Returns"; });

TEST(WaitForThreadedTask, AWaitingRoutineStoppedWhileItsTaskRunsLeavesTheThreadToFinish) {
  World world;
  Gated gated;
  WaitForThreadedTask wait(gated.Task(false));
  auto resumedAt = std::make_shared<int>(-1);
  Engine::RoutineHandle handle = CoroutineHelper::Instance()->Run(AwaitTask(wait, resumedAt));
  world.Step();
  CoroutineHelper::Instance()->Stop(handle);
  world.Step();
  // Stopping the routine does not stop its thread, which is still blocked at the closed gate and
  // so still counted.
  EXPECT_EQ(Engine::Threads::dedicatedCount(), 1);

  gated.Open();
  ASSERT_TRUE(AwaitEnd(wait)) << "the task's end clears the flag";
  // Gives the world frames in which to join the finished thread, and would also expose a stopped
  // routine that resumed by mistake, since the marker would no longer be -1.
  world.Frames(2);
  EXPECT_EQ(*resumedAt, -1);
  EXPECT_EQ(Engine::Threads::dedicatedCount(), 0) << "joined once finished";
}

}  // namespace
}  // namespace CoreTest
