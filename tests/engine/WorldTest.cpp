// The frame loop as a whole, focus and quit, the clock, input, threads, statics and stale handles.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "common/TestWorld.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scenes.h"
#include "engine/Threads.h"
#include "engine/Time.h"
#include "Probe.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Object;
using Engine::Ref;
using Engine::Routine;
using Engine::Testing::World;
using Level = Engine::Log::Level;

// Records every phase of a frame, including its routines' resumptions.
class Orderer : public Probe {
 public:
  using Probe::Probe;
  GameObject* victim = nullptr;

  void Start() override { Record(Engine::Input::GetPointerDown(0) ? "Start (pointer down)" : "Start"); }
  void Update() override {
    Probe::Update();
    Object::Destroy(victim);
    Engine::Scenes::LoadScene("Next");
    Engine::Application::Quit();
  }
  Routine OnPhysicsStep() {
    co_await Engine::NextPhysicsStep();
    const bool fixed = Engine::Time::inFixedTimeStep() && Engine::Time::deltaTime() == Engine::Time::fixedDeltaTime();
    Record(fixed ? "routine: physics step, fixed delta" : "routine: physics step, frame delta");
  }
  Routine OnNextFrame() {
    co_await Engine::NextFrame();
    Record("routine: next frame");
  }
  Routine OnEndOfFrame() {
    co_await Engine::EndOfFrame();
    Record("routine: end of frame");
  }
};

TEST(Frame, OneStepRunsEveryPhaseInItsFixedOrder) {
  Lines lines;
  World world;
  Engine::Time::SetFixedDeltaTime(World::FRAME);
  Engine::FrameHooks::AddMainThread([&] { lines.push_back("main-thread hook"); });
  Engine::FrameHooks::AddPhysicsSimulate([&](double step) {
    lines.push_back(step == World::FRAME && Engine::Time::deltaTime() == World::FRAME ? "simulate" : "simulate?");
  });
  Engine::FrameHooks::AddPhysicsContacts([&] { lines.push_back("contacts"); });
  Engine::FrameHooks::AddAnimators([&] { lines.push_back("animators"); });
  Engine::Scenes::Register("Next", [&] { lines.push_back("scene built"); });

  GameObject* host = GameObject::Create("host");
  Object::DontDestroyOnLoad(host);
  Orderer* orderer = host->AddComponent<Orderer>(&lines, "o");
  orderer->victim = GameObject::Create("victim");
  orderer->victim->AddComponent<Probe>(&lines, "victim");
  orderer->StartRoutine(orderer->OnPhysicsStep());
  orderer->StartRoutine(orderer->OnNextFrame());
  orderer->StartRoutine(orderer->OnEndOfFrame());
  Engine::Input::PressPointer(0, 10, 20);
  lines.clear();

  world.Step();
  EXPECT_EQ(lines, (Lines{"o.Focus(true)", "victim.Focus(true)",
                          "o.Start (pointer down)", "victim.Start",
                          "o.FixedUpdate", "victim.FixedUpdate", "simulate", "contacts",
                          "o.routine: physics step, fixed delta",
                          "main-thread hook",
                          "o.Update", "victim.Update",
                          "o.routine: next frame",
                          "animators",
                          "o.LateUpdate", "victim.LateUpdate",
                          "o.routine: end of frame",
                          "victim.OnDisable", "victim.OnDestroy",
                          "scene built",
                          "o.Quit",
                          "o.OnDisable", "o.OnDestroy"}));
  EXPECT_TRUE(world.engine().hasQuit());
  world.Step();
  EXPECT_EQ(Engine::Time::frameCount(), 1) << "nothing runs after quit";
  EXPECT_EQ(GameObject::Create("late"), nullptr);
  world.ExpectLog(Level::Warning, "GameObject 'late' refused");
}

class FocusFlipper : public Probe {
 public:
  FocusFlipper(Lines* lines, Engine::World* world) : Probe(lines, "flipper"), world_(world) {}
  void Update() override {
    Probe::Update();
    if (std::exchange(flip_, false)) world_->SetFocus(false);  // inside a callback: waits for the boundary
  }

 private:
  Engine::World* world_;
  bool flip_ = true;
};

TEST(Frame, FocusAndPauseComeAtFrameBoundariesNeverInsideACallback) {
  Lines lines;
  World world;
  Engine::Time::SetFixedDeltaTime(1.0);
  GameObject::Create("flipper")->AddComponent<FocusFlipper>(&lines, &world.engine());
  lines.clear();
  world.Step();
  EXPECT_EQ(lines, (Lines{"flipper.Focus(true)", "flipper.Start", "flipper.Update", "flipper.LateUpdate"}));
  lines.clear();
  world.Step();
  EXPECT_EQ(lines, (Lines{"flipper.Focus(false)", "flipper.Update", "flipper.LateUpdate"}));
  EXPECT_FALSE(world.engine().focused());

  lines.clear();
  world.SetPaused(true);  // between frames: at once
  world.SetPaused(false);
  world.SetFocus(true);
  world.SetFocus(true);  // no change, no hook
  EXPECT_EQ(lines, (Lines{"flipper.Pause(true)", "flipper.Pause(false)", "flipper.Focus(true)"}));
}

// Hooks declared at every access level and depth of the class tree: each pass must still reach them.
class Logs : public Engine::Component {
 public:
  explicit Logs(Lines* lines) : lines_(lines) {}

 protected:
  void Record(const char* hook) { lines_->push_back(name() + "." + hook); }

 private:
  Lines* lines_;
};

class ProtectedUpdate : public Logs {
 public:
  using Logs::Logs;

 protected:
  void Update() override { Record("Update"); }
};

class InheritsUpdate : public ProtectedUpdate {
 public:
  using ProtectedUpdate::ProtectedUpdate;
};

class PublicLateUpdate : public Logs {
 public:
  using Logs::Logs;
  void LateUpdate() override { Record("LateUpdate"); }
};

class PrivateFixedUpdate : public Logs {
 public:
  using Logs::Logs;

 private:
  void FixedUpdate() override { Record("FixedUpdate"); }
};

class NoFrameHook : public Logs {
 public:
  using Logs::Logs;
  std::vector<Engine::Component*> wakes;  // enabled from this one's first-frame hook

 protected:
  void Start() override {
    Record("Start");
    for (Engine::Component* c : wakes) c->SetEnabled(true);
  }
};

TEST(Frame, EveryPassReachesTheClassesThatOverrideItsHookInCreationOrder) {
  Lines lines;
  World world;
  Engine::Time::SetFixedDeltaTime(World::FRAME);
  auto add = [&]<class T>(const char* name) { return GameObject::Create(name)->AddComponent<T>(&lines); };
  add.operator()<InheritsUpdate>("a");
  auto* g = add.operator()<NoFrameHook>("g");
  auto* starter = add.operator()<NoFrameHook>("b");
  add.operator()<PublicLateUpdate>("c");
  add.operator()<PrivateFixedUpdate>("d");
  auto* e = add.operator()<ProtectedUpdate>("e");
  auto* f = add.operator()<NoFrameHook>("f");
  // Disabled before their first frame, then enabled by b's: f comes after b, so it starts in the
  // same pass; the pass is past g, so g starts in the next frame.
  g->SetEnabled(false);
  f->SetEnabled(false);
  starter->wakes = {g, f};
  world.Step();
  EXPECT_EQ(lines, (Lines{"b.Start", "f.Start", "d.FixedUpdate", "a.Update", "e.Update", "c.LateUpdate"}));

  lines.clear();
  Object::DestroyImmediate(e->gameObject());
  world.Step();
  EXPECT_EQ(lines, (Lines{"g.Start", "d.FixedUpdate", "a.Update", "c.LateUpdate"}));
  lines.clear();
  world.Step();
  EXPECT_EQ(lines, (Lines{"d.FixedUpdate", "a.Update", "c.LateUpdate"}));
}

TEST(Frame, TeardownIsNotAQuit) {
  Lines lines;
  {
    World world;
    GameObject::Create("p")->AddComponent<Probe>(&lines, "p");
    world.Step();
  }
  EXPECT_TRUE(Containing(lines, "Quit").empty());
  EXPECT_EQ(Containing(lines, "OnDestroy"), (Lines{"p.OnDestroy"}));
}

TEST(Clock, PhysicsStepsCatchUpToACapAndDropTheRest) {
  Lines lines;
  World world;
  Engine::Time::SetMaximumPhysicsStepsPerFrame(8);
  GameObject::Create("p")->AddComponent<Probe>(&lines, "p");
  world.Step(1.0);  // fifty steps due at 0.02
  EXPECT_EQ(Only(lines, "p.FixedUpdate").size(), 8u);
  lines.clear();
  world.Step(0.02);
  EXPECT_EQ(Only(lines, "p.FixedUpdate").size(), 1u);
}

TEST(Clock, ScaledUnscaledAndRealTime) {
  World world;
  Engine::Time::SetTimeScale(0.5);
  world.Frames(64);
  EXPECT_DOUBLE_EQ(Engine::Time::timeAsDouble(), 0.5);
  EXPECT_DOUBLE_EQ(Engine::Time::unscaledTimeAsDouble(), 1.0);
  EXPECT_DOUBLE_EQ(Engine::Time::realtimeSinceStartupAsDouble(), 1.0);
  EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), 0.5f / 64);
  EXPECT_FLOAT_EQ(Engine::Time::unscaledDeltaTime(), 1.0f / 64);
  EXPECT_EQ(Engine::Time::frameCount(), 64);

  Engine::Time::SetTimeScale(-1);
  Engine::Time::SetFixedDeltaTime(0);
  world.ExpectLog(Level::Error, "SetTimeScale(-1.000000) refused");
  world.ExpectLog(Level::Error, "SetFixedDeltaTime(0.000000) refused");
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
}

TEST(Clock, DeviceTimeIsTheSetEpochPlusRealTimePlusBackgroundTime) {
  World world;
  const int64_t start = Engine::DeviceClock::UtcNowMilliseconds();
  EXPECT_EQ(start, 1709294400000);
  world.RunFor(2.0);
  EXPECT_EQ(Engine::DeviceClock::UtcNowMilliseconds(), start + 2000);
  world.AdvanceDeviceTime(3600);
  EXPECT_EQ(Engine::DeviceClock::UtcNowMilliseconds(), start + 2000 + 3600000);
  EXPECT_DOUBLE_EQ(Engine::Time::realtimeSinceStartupAsDouble(), 2.0) << "the background is device time only";
  world.SetLocalUtcOffset(2 * 3600);
  EXPECT_EQ(Engine::DeviceClock::LocalUtcOffsetSeconds(), 7200);
  world.SetDeviceTime(1000);
  EXPECT_EQ(Engine::DeviceClock::UtcNowMilliseconds(), 1000);
}

TEST(Input, PointerDownHeldAndUpPerFrame) {
  World world;
  Engine::Input::PressPointer(1, 5, 6);
  EXPECT_FALSE(Engine::Input::GetPointer(1)) << "takes effect at the next frame";
  world.Step();
  EXPECT_TRUE(Engine::Input::GetPointerDown(1));
  EXPECT_TRUE(Engine::Input::GetPointer(1));
  EXPECT_EQ(Engine::Input::pointerPosition(1).y, 6);
  EXPECT_EQ(Engine::Input::pointerCount(), 1);
  world.Step();
  EXPECT_FALSE(Engine::Input::GetPointerDown(1));
  EXPECT_TRUE(Engine::Input::GetPointer(1));
  Engine::Input::ReleasePointer(1);
  world.Step();
  EXPECT_TRUE(Engine::Input::GetPointerUp(1));
  EXPECT_FALSE(Engine::Input::GetPointer(1));
  Engine::Input::PressPointer(0, 0, 0);
  Engine::Input::ReleasePointer(0);  // a tap within one frame
  world.Step();
  EXPECT_TRUE(Engine::Input::GetPointerDown(0));
  EXPECT_TRUE(Engine::Input::GetPointerUp(0));
  EXPECT_FALSE(Engine::Input::GetPointer(0));
}

int g_loadHookRuns = 0;
void CountLoadHook() { ++g_loadHookRuns; }

TEST(Threads, LoadHooksRunOncePerWorldAndDedicatedThreadsJoinAtTeardown) {
  Engine::LoadHooks::Add(&CountLoadHook);
  Engine::LoadHooks::Add(&CountLoadHook);
  const int before = g_loadHookRuns;
  std::atomic<bool> stopped{false};
  {
    World world;
    EXPECT_EQ(g_loadHookRuns, before + 1);
    const uint64_t worker = Engine::Threads::StartDedicated("network time", [&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = true;
    });
    EXPECT_TRUE(Engine::Threads::Running(worker));
    EXPECT_EQ(Engine::Threads::dedicatedCount(), 1);
    world.Step();
  }
  EXPECT_TRUE(stopped);
  World again;
  EXPECT_EQ(g_loadHookRuns, before + 2);
  EXPECT_EQ(Engine::Threads::dedicatedCount(), 0);
}

TEST(Threads, TeardownReportsAThreadThatWillNotEnd) {
  Engine::WorldOptions options;
  options.clock = Engine::ClockSource::Manual;
  options.threadJoinTimeoutSeconds = 0.05;
  Engine::World world(options);
  Engine::Threads::StartDedicated("stubborn", [](std::stop_token) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // ignores the stop request
  });
  const std::vector<std::string> problems = world.Close();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("thread 'stubborn' did not end"), std::string::npos);
  EXPECT_FALSE(Engine::Threads::Post([] {})) << "no world, no pool";
}

// Each run changes statics and expects them at their defaults; under --gtest_shuffle one of the two
// runs second, so a static without a reset fails it.
class StaticsReset : public ::testing::TestWithParam<int> {};

TEST_P(StaticsReset, AStaticChangedInOneTestIsDefaultInTheNext) {
  World world;
  EXPECT_EQ(Engine::Application::version(), Engine::Application::DEFAULT_VERSION);
  EXPECT_FALSE(Engine::Scenes::Has("Leaky"));
  EXPECT_FALSE(Engine::Input::GetPointer(0));
  EXPECT_FALSE(Engine::Application::quitRequested());
  EXPECT_EQ(Engine::Application::persistentDataPath(), world.dataPath());

  Engine::Application::SetVersion("0.0.1");
  Engine::Scenes::Register("Leaky", [] {});
  Engine::Input::PressPointer(0, 1, 1);
  world.Step();
  EXPECT_TRUE(Engine::Input::GetPointer(0));
}

INSTANTIATE_TEST_SUITE_P(TwoRuns, StaticsReset, ::testing::Values(0, 1));

TEST(Handles, AHandleFromAnEarlierWorldReadsEmpty) {
  Lines lines;
  Ref<GameObject> staleObject;
  Ref<Probe> staleComponent;
  Engine::RoutineHandle staleRoutine;
  Engine::AsyncOperation staleLoad;
  {
    World first;
    GameObject* object = GameObject::Create("old");
    staleObject = object;
    staleComponent = object->AddComponent<Probe>(&lines, "old");
    Engine::Scenes::Register("Somewhere", [] {});
    staleLoad = Engine::Scenes::LoadSceneAsync("Somewhere");
    staleLoad.SetAllowSceneActivation(false);
    first.Step();
  }
  World second;
  for (int i = 0; i < 100; ++i) GameObject::Create("new")->AddComponent<Probe>(&lines, "new");  // reuses the slots
  EXPECT_FALSE(staleObject);
  EXPECT_EQ(staleObject.Get(), nullptr);
  EXPECT_EQ(staleComponent.Get(), nullptr);
  EXPECT_FALSE(staleRoutine.running());
  EXPECT_TRUE(staleLoad.isDone());
}

TEST(Log, ATestAssertsALine) {
  World world;
  Engine::Log::Warning("fuel low");
  EXPECT_TRUE(world.HasLog(Level::Warning, "fuel"));
  EXPECT_FALSE(world.HasLog(Level::Error, "fuel"));
  world.ExpectLog(Level::Warning, "fuel low");
}

}  // namespace
}  // namespace EngineTest
