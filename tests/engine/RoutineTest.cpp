// Routines: waits, stop semantics, nesting, exceptions, hosts that go away, worker flags.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Threads.h"
#include "engine/Time.h"
#include "Probe.h"

namespace EngineTest {
namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Object;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::Testing::World;
using Level = Engine::Log::Level;

// Lives as a local in a routine, so the counter rises when the routine's frame is destroyed,
// whichever way that happens. A copy would count a second time.
struct Counted {
  int* destroyed;
  ~Counted() { ++*destroyed; }
};

enum class SelfEnd { Deactivate, DestroyObjectNow, DestroyComponentNow, StopAll };

// Supplies the routines that the tests start. The tests declare their lines and counters before
// the World: locals are destroyed in reverse order, so routines still alive when the World goes
// can write to them.
class Host : public Component {
 public:
  explicit Host(Lines* lines) : lines_(lines) {}

  // Appends the frame number, so "a@2" also states when the line was written.
  void Log(const std::string& what) { lines_->push_back(what + "@" + std::to_string(Engine::Time::frameCount())); }

  Routine Scaled(double seconds) {
    co_await Engine::WaitSeconds(seconds);
    Log("scaled");
  }
  Routine Real(double seconds) {
    co_await Engine::WaitSecondsRealtime(seconds);
    Log("real");
  }
  // Logs before its first wait, so a line appears already inside StartRoutine. The name is taken
  // by value because parameters live in the coroutine's frame; a reference to a temporary string
  // would dangle after the first suspension.
  Routine Ticker(std::string name, int* destroyed) {
    Counted guard{destroyed};
    for (;;) {
      Log(name);
      co_await Engine::NextFrame();
    }
  }
  // Ends in the frame that lies the given number of frames after its start: 3 frames from frame 0
  // log "done@3".
  Routine Finite(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
    Log(name + " done");
  }
  // Moves from next-frame waits to a wait on another routine and back, which tests its place in
  // the resume order.
  Routine Pauses(std::string name, RoutineHandle pause) {
    co_await Engine::NextFrame();
    Log(name);
    co_await pause;
    for (;;) {
      co_await Engine::NextFrame();
      Log(name);
    }
  }
  Routine Await(RoutineHandle handle, std::string name) {
    co_await handle;
    Log(name + " resumed");
  }
  Routine Predicates(std::shared_ptr<bool> flag) {
    // Holds its own share of the flag, so the predicate stays valid however long the wait lasts.
    auto raised = [flag] { return *flag; };
    co_await Engine::WaitUntil(raised);
    Log("until");
    co_await Engine::WaitWhile(raised);
    Log("while");
  }
  Routine AwaitTask(std::shared_ptr<std::atomic<bool>> busy) {
    co_await Engine::WaitWhileSet(busy);
    Log("task done");
  }
  // Throws only after a wait, so the exception comes up in a later frame's pass and not inside
  // StartRoutine. The message is kept as a pointer and has to outlive that wait.
  Routine Failing(const char* message) {
    co_await Engine::NextFrame();
    throw std::runtime_error(message);
  }
  Routine Catching() {
    try {
      // The nested routine's exception comes out of co_await here, one frame after the start, and
      // is caught like one from a plain call.
      co_await Failing("nested boom");
    } catch (const std::exception& e) {
      Log(std::string("caught ") + e.what());
    }
  }
  // Ends its own host or routines while it is itself running. The frame can't be freed under the
  // running code, so it lasts until the next wait, where the guard is destroyed and "never" stays
  // unreached.
  Routine EndsItself(SelfEnd how, int* destroyed) {
    Counted guard{destroyed};
    co_await Engine::NextFrame();
    switch (how) {
      case SelfEnd::Deactivate: gameObject()->SetActive(false); break;
      case SelfEnd::DestroyObjectNow: DestroyImmediate(gameObject()); break;
      case SelfEnd::DestroyComponentNow: DestroyImmediate(this); break;
      case SelfEnd::StopAll: StopAllRoutines(); break;
    }
    Log("after");  // the frame goes on until its next wait, with the host still readable
    co_await Engine::NextFrame();
    Log("never");
  }
  // Its frame holds N bytes of its own across every wait.
  template <std::size_t N>
  Routine Holds(unsigned char seed, int* broken) {
    // Each routine fills its frame with its own value, so memory shared by two live frames shows
    // up as a foreign byte.
    std::array<unsigned char, N> bytes;
    bytes.fill(seed);
    for (;;) {
      co_await Engine::NextFrame();
      for (unsigned char b : bytes) {
        if (b != seed) {
          ++*broken;
          // Counts at most one per check; the refill below then keeps one overwrite from being
          // counted again in later frames.
          break;
        }
      }
      bytes.fill(seed);
    }
  }

 private:
  Lines* lines_;
};

// Recurses down to depth 0 and counts on the way back, so a start depth of n adds n + 1 to
// finished.
Routine Nest(int depth, int* finished) {
  if (depth > 0) co_await Nest(depth - 1, finished);
  ++*finished;
}

Host* MakeHost(Lines* lines, const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(lines); }

TEST(Routines, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  struct Case {
    double scale;
    Lines expected;
  };
  // One second takes 64 frames here, and 128 at half speed. At scale 0 the scaled wait never ends
  // within the 200 frames run, while the real one still ends at 64. When both end in the same
  // frame, start order decides.
  const Case cases[] = {
      {1.0, {"scaled@64", "real@64"}},
      {0.5, {"real@64", "scaled@128"}},
      {0.0, {"real@64"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Lines lines;
    World world;
    Engine::Time::SetTimeScale(c.scale);
    Host* host = MakeHost(&lines);
    host->StartRoutine(host->Scaled(1.0));
    host->StartRoutine(host->Real(1.0));
    world.Frames(200);
    EXPECT_EQ(lines, c.expected);
  }
}

// A wait that is already over still gives up the current frame: nothing resumes inside
// StartRoutine, and both lines carry frame 1.
TEST(Routines, ZeroAndNegativeWaitsResumeNextFrame) {
  Lines lines;
  World world;
  Host* host = MakeHost(&lines);
  host->StartRoutine(host->Scaled(0));
  host->StartRoutine(host->Real(-1));
  world.Step();
  EXPECT_EQ(lines, (Lines{"scaled@1", "real@1"}));
}

TEST(Routines, StopByHandleFreesTheFrameAtOnceAndOthersGoOnInStartOrder) {
  Lines lines;
  int destroyedA = 0, destroyedB = 0;
  World world;
  Host* host = MakeHost(&lines);
  RoutineHandle a = host->StartRoutine(host->Ticker("a", &destroyedA));
  RoutineHandle b = host->StartRoutine(host->Ticker("b", &destroyedB));
  EXPECT_EQ(lines, (Lines{"a@0", "b@0"})) << "runs to its first wait inside StartRoutine";
  world.Frames(2);
  host->StopRoutine(a);
  // Checked before any further step, which shows that the frame is freed inside StopRoutine and
  // not at the next pass.
  EXPECT_EQ(destroyedA, 1);
  EXPECT_FALSE(a.running());
  EXPECT_TRUE(b.running());
  host->StopRoutine(a);  // stopping an ended routine is harmless
  world.Step();
  EXPECT_EQ(lines, (Lines{"a@0", "b@0", "a@1", "b@1", "a@2", "b@2", "b@3"}));
  EXPECT_EQ(destroyedA, 1);
  // Destroying the component frees the frames of its routines that are still waiting, here only b.
  Object::DestroyImmediate(host);
  EXPECT_EQ(destroyedB, 1);
}

TEST(Routines, ARoutineBackFromAnotherWaitResumesInStartOrderAgain) {
  Lines lines;
  int destroyed = 0;
  World world;
  Host* host = MakeHost(&lines);
  // x is started first and ends in frame 3. a wakes in that same pass but goes straight into
  // another next-frame wait, so its next line is a@4.
  RoutineHandle inner = host->StartRoutine(host->Finite("x", 3));
  host->StartRoutine(host->Pauses("a", inner));
  host->StartRoutine(host->Ticker("b", &destroyed));
  world.Frames(5);
  // a waits for x through frame 2, then for the next frame again: from frame 4 on it comes before b.
  EXPECT_EQ(lines, (Lines{"b@0", "a@1", "b@1", "b@2", "x done@3", "b@3", "a@4", "b@4", "a@5", "b@5"}));
}

TEST(Routines, AnEndedRoutinesHandleStaysEndedWhenANewRoutineTakesItsPlace) {
  Lines lines;
  int destroyed = 0;
  World world;
  Host* host = MakeHost(&lines);
  const RoutineHandle first = host->StartRoutine(host->Finite("x", 1));
  world.Frames(2);  // ended, and its entry freed at the end of the frame
  const RoutineHandle second = host->StartRoutine(host->Ticker("t", &destroyed));
  EXPECT_FALSE(first.running());
  EXPECT_TRUE(second.running());
  // The old handle must not reach the new routine, even where that one has taken over the freed
  // entry.
  host->StopRoutine(first);
  EXPECT_TRUE(second.running());
  world.Step();
  EXPECT_EQ(lines, (Lines{"x done@1", "t@2", "t@3"}));
}

TEST(Routines, FramesOfEverySizeKeepTheirLocalsWhileOthersEndAndTakeTheirPlace) {
  Lines lines;
  int broken = 0;
  World world;
  Host* host = MakeHost(&lines);
  // Keeps handles from earlier rounds too, so later rounds stop some routines a second time, which
  // has to do nothing.
  std::vector<RoutineHandle> started;
  // 6 rounds of 8 times 4 routines make 192 seeds, which fit an unsigned char without wrapping, so
  // no two routines share a value.
  unsigned char seed = 0;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 8; ++i) {
      // Small, mid-sized and large frames side by side, some beyond what a pool would keep.
      started.push_back(host->StartRoutine(host->Holds<8>(++seed, &broken)));
      started.push_back(host->StartRoutine(host->Holds<70>(++seed, &broken)));
      started.push_back(host->StartRoutine(host->Holds<500>(++seed, &broken)));
      started.push_back(host->StartRoutine(host->Holds<3000>(++seed, &broken)));
    }
    world.Step();
    // Every third one ends, freeing frames between live ones for the next round to take.
    for (std::size_t i = round % 3; i < started.size(); i += 3) host->StopRoutine(started[i]);
    world.Step();
  }
  world.Frames(2);
  EXPECT_EQ(broken, 0);
}

TEST(Routines, PredicateWaitsPollOncePerFrame) {
  Lines lines;
  World world;
  Host* host = MakeHost(&lines);
  auto flag = std::make_shared<bool>(false);
  host->StartRoutine(host->Predicates(flag));
  // Frames 1 to 3 see the flag down. It is raised before frame 4, which logs "until", and lowered
  // after frame 6, so "while" follows in frame 7.
  world.Frames(3);
  *flag = true;
  world.Frames(3);
  *flag = false;
  world.Step();
  EXPECT_EQ(lines, (Lines{"until@4", "while@7"}));
}

// Covers four ways for an awaited routine to be over: it finishes, is stopped, loses its host, or
// never existed. The waiters sit on a host of their own, so they outlast the workers.
TEST(Routines, AWaiterOnAHandleResumesWhenThatRoutineEndsForAnyReason) {
  Lines lines;
  int destroyed = 0;
  World world;
  Host* waiters = MakeHost(&lines, "waiters");
  Host* workers = MakeHost(&lines, "workers");
  Host* doomed = MakeHost(&lines, "doomed");

  RoutineHandle finishing = workers->StartRoutine(workers->Finite("finished", 2));
  waiters->StartRoutine(waiters->Await(finishing, "on finished"));
  RoutineHandle stopped = workers->StartRoutine(workers->Ticker("ticker", &destroyed));
  waiters->StartRoutine(waiters->Await(stopped, "on stopped"));
  // 100 frames is far beyond the run, so only the loss of its host can end this one.
  RoutineHandle orphaned = doomed->StartRoutine(doomed->Finite("orphan", 100));
  waiters->StartRoutine(waiters->Await(orphaned, "on host gone"));
  // An empty handle counts as ended, so this waiter resumes inside StartRoutine; its line is gone
  // with the clear() below and must not turn up later.
  waiters->StartRoutine(waiters->Await(RoutineHandle{}, "on nothing"));
  lines.clear();

  world.Frames(2);
  EXPECT_EQ(Containing(lines, "finish"), (Lines{"finished done@2", "on finished resumed@2"})) << "same pass";
  workers->StopRoutine(stopped);
  // Destroy takes effect at the end of frame 3, after that frame's routine pass, so the waiter
  // resumes in frame 4. StopRoutine acts at once, and its waiter already resumes in frame 3.
  Object::Destroy(doomed->gameObject());
  world.Step();
  EXPECT_EQ(Containing(lines, "resumed"), (Lines{"on finished resumed@2", "on stopped resumed@3"}));
  world.Step();
  EXPECT_EQ(Containing(lines, "resumed"),
            (Lines{"on finished resumed@2", "on stopped resumed@3", "on host gone resumed@4"}));
}

TEST(Routines, HundredThousandNestedRoutinesThatFinishAtOnceUseNoStack) {
  Lines lines;
  World world;
  Host* host = MakeHost(&lines);
  int finished = 0;
  // Depths 100000 down to 0 make 100001 routines, all finished inside this call without a frame
  // step. Had each level used a native stack frame, this depth could overflow the stack.
  RoutineHandle handle = host->StartRoutine(Nest(100000, &finished));
  EXPECT_EQ(finished, 100001);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(world.engine().liveRoutineCount(), 0u);
}

TEST(Routines, AnExceptionEndsOnlyItsRoutineAndANestedOneReachesItsParent) {
  Lines lines;
  int destroyedA = 0, destroyedB = 0;
  World world;
  Host* a = MakeHost(&lines, "a");
  Host* b = MakeHost(&lines, "b");
  RoutineHandle failing = a->StartRoutine(a->Failing("boom"));
  a->StartRoutine(a->Ticker("a", &destroyedA));
  b->StartRoutine(b->Ticker("b", &destroyedB));
  b->StartRoutine(b->Catching());
  world.Frames(2);
  EXPECT_FALSE(failing.running());
  // Both tickers are still running in the frame after the failure: neither the failed routine's
  // sibling nor the other host is affected.
  EXPECT_EQ(Containing(lines, "@2"), (Lines{"a@2", "b@2"}));
  EXPECT_EQ(Containing(lines, "caught"), (Lines{"caught nested boom@1"}));
  // Only the uncaught "boom" may be logged as an error; the exception that Catching handles leaves
  // none.
  int errors = 0;
  for (const auto& line : world.logLines()) errors += line.level == Level::Error;
  EXPECT_EQ(errors, 1);
  world.ExpectLog(Level::Error, "routine on EngineTest.(anonymous namespace).Host ('a') failed: boom");
}

TEST(Routines, ARoutineThatEndsItsOwnHostRunsToItsNextWaitAndIsFreedOnce) {
  for (SelfEnd how : {SelfEnd::Deactivate, SelfEnd::DestroyObjectNow, SelfEnd::DestroyComponentNow, SelfEnd::StopAll}) {
    SCOPED_TRACE(static_cast<int>(how));
    Lines lines;
    int destroyed = 0, sibling = 0;
    World world;
    Host* host = MakeHost(&lines);
    RoutineHandle self = host->StartRoutine(host->EndsItself(how, &destroyed));
    host->StartRoutine(host->Ticker("sibling", &sibling));
    world.Step();
    // The frame is freed once, in the step in which the routine ended its host; the same count
    // after two more frames rules out a second release.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(self.running());
    EXPECT_EQ(sibling, 1) << "the host's other routines stop too";
    // Only this case needs and allows it: the destroyed hosts must not be touched, and StopAll
    // leaves the object active. Waking the object again must not revive its routines.
    if (how == SelfEnd::Deactivate) host->gameObject()->SetActive(true);
    world.Frames(2);
    EXPECT_EQ(Containing(lines, "after"), (Lines{"after@1"}));
    EXPECT_TRUE(Containing(lines, "never").empty());
    EXPECT_EQ(destroyed, 1);
  }
}

TEST(Routines, DeactivationStopsRoutinesDisablingDoesNotAndAnInactiveHostIsRefused) {
  Lines lines;
  int destroyed = 0;
  World world;
  Host* host = MakeHost(&lines);
  RoutineHandle ticker = host->StartRoutine(host->Ticker("t", &destroyed));
  // Disabling the component leaves its routines running, so "t@1" still appears; only deactivating
  // the game object ends them.
  host->SetEnabled(false);
  world.Step();
  EXPECT_EQ(lines, (Lines{"t@0", "t@1"}));
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(ticker.running());
  RoutineHandle refused = host->StartRoutine(host->Finite("x", 1));
  // A refused start returns an empty handle, which converts to false.
  EXPECT_FALSE(refused);
  world.ExpectLog(Level::Error, "the game object 'host' is inactive");
  // Neither the stopped ticker nor the refused routine may come back, so the lines stay as they
  // were.
  host->gameObject()->SetActive(true);
  world.Step();
  EXPECT_EQ(lines, (Lines{"t@0", "t@1"}));
}

TEST(Routines, AWorkerFlagIsPolledAndStoppingWhileTheTaskRunsIsSafe) {
  Lines lines;
  World world;
  Host* host = MakeHost(&lines);
  auto stoppedBusy = std::make_shared<std::atomic<bool>>(true);
  auto finishedBusy = std::make_shared<std::atomic<bool>>(true);
  // Holds both tasks back until set_value, so the flags are certain to be still set while the
  // three frames run. Each task captures its own copy of the shared future and of the flag.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  for (const auto& busy : {stoppedBusy, finishedBusy}) {
    ASSERT_TRUE(Engine::Threads::Post([busy, released] {
      released.wait();
      busy->store(false);
    }));
  }
  RoutineHandle stopped = host->StartRoutine(host->AwaitTask(stoppedBusy));
  host->StartRoutine(host->AwaitTask(finishedBusy));
  world.Frames(3);
  host->StopRoutine(stopped);  // the worker still holds the flag
  release.set_value();
  // Waits in real time for the workers but gives up after 10 seconds, so a stuck worker fails the
  // test and doesn't hang it. No frame passes meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((stoppedBusy->load() || finishedBusy->load()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Frame 4 polls the cleared flag and resumes the remaining routine. The stopped one adds no
  // line, though its flag was cleared as well.
  world.Step();
  EXPECT_EQ(lines, (Lines{"task done@4"}));
}

}  // namespace
}  // namespace EngineTest
