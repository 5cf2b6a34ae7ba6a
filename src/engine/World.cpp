/*
 * Runs one frame at a time over a single shared Core: World owns it, g_current points at it, and
 * the frame hook calls reach it through that pointer. Step advances the clocks, then walks the
 * component list once per pass, with registered hooks and routine resumptions between the passes.
 * Anything that would upset those walks is only marked while a frame runs and is carried out at
 * its end: destroys, hook removals, scene swaps and quitting. Focus and pause changes likewise
 * wait in optionals until no frame or hook is running.
 */
#include "engine/World.h"

#include "engine/PlayerPrefs.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/FrameHooks.h"
#include "engine/Overlay.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/detail/Core.h"
#include "engine/detail/ObjectTable.h"
#include "engine/detail/Threads.h"

namespace Engine {
namespace detail {
namespace {

// Not owning: World::core_ holds the object. Set before the load-time hooks run and cleared in
// Close before the Core is destroyed.
Core* g_current = nullptr;
// Incremented before use, so 0 is never a hook's id and can stand for "not added".
uint64_t g_lastHookId = 0;  // never restarts, like every engine id

// Slack for rounding in the summed times, so a physics step due exactly now is not put off to the
// next frame.
constexpr double EPSILON = 1e-9;

// Built on first use, so code running during static initialisation may register; never deleted, so
// it also stays valid during exit.
std::vector<void (*)()>& LoadHookList() {
  static auto* hooks = new std::vector<void (*)()>();  // registrations persist across worlds
  return *hooks;
}

}  // namespace

Core* CurrentCore() { return g_current; }

double Clock::Realtime() const {
  if (manual) return realtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Core::Core(WorldOptions worldOptions) : options(worldOptions) {
  clock.manual = options.clock == ClockSource::Manual;
  clock.start = clock.lastStep = std::chrono::steady_clock::now();
  pendingFocus = true;  // the first focus gain, before frame 1
}

Core::~Core() = default;

// The count is fixed up front, so hooks added during the run wait for the next run of their kind.
// Each function is copied before the call because an addition can reallocate the vector under the
// one that is running.
void Core::RunHooks(FrameHook::Kind kind, double step) {
  const size_t count = hooks.size();
  for (size_t i = 0; i < count; ++i) {
    if (hooks[i].removed || hooks[i].kind != kind) continue;
    if (kind == FrameHook::Kind::Simulate) {
      auto simulate = hooks[i].simulate;  // a hook may add hooks
      CallSeam("physics simulate", [&] { simulate(step); });
    } else {
      auto run = hooks[i].run;
      CallSeam(kind == FrameHook::Kind::MainThread ? "main-thread hook"
               : kind == FrameHook::Kind::Contacts ? "physics contacts"
               : kind == FrameHook::Kind::Overlay  ? "overlay"
                                                   : "animators",
               [&] { run(); });
    }
  }
}

// Only the latest request is kept: losing and regaining focus within one frame leaves the value
// unchanged, and no component hears of it.
void Core::SetFocus(bool value) {
  pendingFocus = value;
  if (AtBoundary()) DeliverBoundaryEvents();
}

void Core::SetPaused(bool value) {
  pendingPause = value;
  if (AtBoundary()) DeliverBoundaryEvents();
}

void Core::DeliverBoundaryEvents() {
  auto broadcast = [this](const char* hook, auto call) {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components[i];
      if (!c || !c->hooks_ || !c->woken_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
      Call(c, hook, [&] { call(c); });
    }
  };
  // Going away: focus, then pause; coming back: pause, then focus.
  auto deliverFocus = [&] {
    if (!pendingFocus) return;
    // The request is taken out before the broadcast, so one made by a handler is not wiped
    // afterwards. The same holds for pause below.
    const bool value = *pendingFocus;
    pendingFocus.reset();
    if (value == focused) return;
    focused = value;
    broadcast("OnApplicationFocus", [value](Component* c) { c->OnApplicationFocus(value); });
  };
  auto deliverPause = [&] {
    if (!pendingPause) return;
    const bool value = *pendingPause;
    pendingPause.reset();
    if (value == paused) return;
    paused = value;
    broadcast("OnApplicationPause", [value](Component* c) { c->OnApplicationPause(value); });
  };
  if (pendingPause && !*pendingPause) {
    deliverPause();
    deliverFocus();
  } else {
    deliverFocus();
    deliverPause();
  }
}

void Core::Step(double dt) {
  if (inStep || dispatchDepth > 0 || buildDepth > 0) {
    Log::Error("World::Step called from inside a frame: ignored");
    return;
  }
  if (quit) return;
  // Written as a negation so that NaN is caught along with negative times; a NaN added to the
  // running totals would never leave them.
  if (!(dt >= 0)) {
    Log::Error("World::Step: frame time " + std::to_string(dt) + " read as 0");
    dt = 0;
  }
  inStep = true;
  DeliverBoundaryEvents();

  ++clock.frame;
  clock.unscaledDelta = dt;
  clock.unscaledTime += dt;
  clock.delta = dt * clock.timeScale;
  clock.time += clock.delta;
  if (clock.manual) clock.realtime += dt;
  DeviceClock::OnRealtime(clock.Realtime());

  Input::Sample();

  // First-frame hooks of everything due since the last frame, before any physics step, so nothing
  // meets a physics step unprepared.
  {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components[i];
      if (!c || c->started_ || !c->enabledState_) continue;
      // Set before the call, so a Start that throws is not run again. Components that are not
      // enabled stay unstarted and are looked at again next frame.
      c->started_ = true;
      Call(c, "Start", [c] { c->Start(); });
    }
  }

  int steps = 0;
  // With a step of 0.02, a first frame of 0.05 runs steps at 0.02 and 0.04 and carries 0.01 over.
  // A first frame of 1.0 runs the default limit of 8 steps, up to 0.16, then jumps to 1.0, leaving
  // 0.84 unsimulated. The limit is tested only when another step is due, so 0.17 runs 8 steps and
  // still keeps its 0.01.
  while (clock.fixedTime + clock.fixedDelta <= clock.time + EPSILON) {
    if (steps == clock.maxPhysicsSteps) {
      clock.fixedTime = clock.time;  // too far behind: drop the backlog
      break;
    }
    ++steps;
    // Advanced before the hooks, so they read the time of the step they belong to.
    clock.fixedTime += clock.fixedDelta;
    clock.inFixedStep = true;
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components[i];
      if (!c || !c->started_ || !c->enabledState_) continue;
      Call(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    RunHooks(FrameHook::Kind::Simulate, clock.fixedDelta);
    RunHooks(FrameHook::Kind::Contacts);
    routines.ResumePhysicsStep();
    clock.inFixedStep = false;
  }

  RunHooks(FrameHook::Kind::MainThread);
  {
    // The count is taken afresh, but started_ still keeps out a component attached after the Start
    // pass above: it waits for the next frame's.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components[i];
      if (!c || !c->started_ || !c->enabledState_) continue;
      Call(c, "Update", [c] { c->Update(); });
    }
  }
  routines.ResumeFrame();
  RunHooks(FrameHook::Kind::Animators);
  {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components[i];
      if (!c || !c->started_ || !c->enabledState_) continue;
      Call(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
  }
  Overlay::detail::BeginPass();
  RunHooks(FrameHook::Kind::Overlay);
  Overlay::detail::EndPass();
  routines.ResumeEndOfFrame();

  ProcessDestroys();
  SceneSwap();
  Free();
  // Erasing shifts positions, so it is done here, where no RunHooks loop is indexing the vector.
  std::erase_if(hooks, [](const FrameHook& hook) { return hook.removed; });
  JoinFinishedThreads(*this);
  inStep = false;

  // Tested after inStep is cleared, so a quit asked for anywhere in the frame lets the whole frame
  // finish first.
  if (quitPending || Application::quitRequested()) QuitNow();
}

// Unlike the focus and pause broadcast, this also reaches woken components on inactive objects.
// Preferences are saved after DestroyAll, so values stored by the quit and destroy hooks are kept
// too.
void Core::QuitNow() {
  if (quit) return;
  quitPending = false;
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (!c || !c->hooks_ || !c->woken_ || c->destroying_) continue;
    Call(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  DestroyAll();
  Free();
  // The engine keeps what the game stored in the preference store when it shuts down.
  PlayerPrefs::Save();
  quit = true;
}

// An id that is not in the table counts as done, so nothing waits forever on an entry that has
// been dropped.
bool Core::OperationDone(uint64_t id) const {
  auto it = operations.find(id);
  return it == operations.end() || it->second.done;
}

}  // namespace detail

// ---- World ----

World::World(WorldOptions options) {
  // Thrown before anything is assigned, so the existing world stays current.
  if (detail::g_current) throw std::logic_error("Engine::World: a world already exists");
  core_ = std::make_unique<detail::Core>(options);
  detail::g_current = core_.get();
  detail::OpenThreads();
  if (options.clock == ClockSource::System && DeviceClock::manual()) DeviceClock::UseSystem();
  // Runs over a copy because a hook may register another; the newcomer first runs with the next
  // world.
  for (void (*hook)() : std::vector<void (*)()>(detail::LoadHookList())) {
    core_->CallSeam("load-time hook", hook);
  }
}

World::~World() {
  if (closed_) return;
  for (const std::string& problem : Close()) Log::Error("world teardown: " + problem);
}

bool World::Exists() { return detail::g_current != nullptr; }

void World::Step() {
  auto& clock = core_->clock;
  const auto now = std::chrono::steady_clock::now();
  const double dt = std::chrono::duration<double>(now - clock.lastStep).count();
  clock.lastStep = now;
  core_->Step(dt);
}

void World::Step(double deltaSeconds) {
  // Refreshed although the delta is given, so a later Step() without one does not count this
  // stretch again.
  core_->clock.lastStep = std::chrono::steady_clock::now();
  core_->Step(deltaSeconds);
}

void World::SetFocus(bool focused) { core_->SetFocus(focused); }
void World::SetPaused(bool paused) { core_->SetPaused(paused); }
bool World::focused() const { return core_->focused; }

void World::Quit() {
  if (core_->AtBoundary()) {
    core_->QuitNow();
  } else {
    core_->quitPending = true;
  }
}

bool World::hasQuit() const { return core_->quit; }

size_t World::liveObjectCount() const { return detail::ObjectTable::liveCount(); }
size_t World::liveRoutineCount() const { return core_->routines.liveCount(); }

// closed_ is set first, so a Close called from a destroy hook returns empty instead of starting
// over. Leftovers are counted after destroying and freeing, and before the routines are stopped,
// so the report shows what outlived its object. Afterwards core_ is null: only Exists,
// liveObjectCount, a repeated Close and the destructor may still be used.
std::vector<std::string> World::Close() {
  if (closed_) return {};
  closed_ = true;
  std::vector<std::string> problems;
  detail::Core& core = *core_;
  if (core.inStep || core.dispatchDepth > 0) problems.push_back("closed from inside a frame");
  if (!core.quit) core.DestroyAll();
  core.Free();
  if (size_t left = core.routines.liveCount()) {
    problems.push_back(std::to_string(left) + " routine(s) still running after every object was destroyed");
    core.routines.StopAll();
  }
  if (size_t left = detail::ObjectTable::liveCount()) {
    problems.push_back(std::to_string(left) + " object(s) left after destroying all");
  }
  core.hooks.clear();
  core.loads.clear();
  core.operations.clear();
  for (std::string& problem : detail::CloseThreads(core)) problems.push_back(std::move(problem));
  // Cleared before the Core goes, so code run by its destruction finds no current world. The
  // statics are reset last, once nothing in the Core can use them.
  detail::g_current = nullptr;
  core_.reset();
  Statics::ResetAll();
  return problems;
}

// ---- frame hooks and load-time hooks ----

namespace {

// Returns 0 when there is no world. A hook added mid-frame can still run in that frame if its kind
// comes later: a contacts hook added by a simulate hook runs in the same physics step.
FrameHooks::Id AddHook(detail::FrameHook hook, const char* what) {
  auto* core = detail::CurrentCore();
  if (!core) {
    Log::Error(std::string("FrameHooks: ") + what + " added without a world");
    return 0;
  }
  hook.id = ++detail::g_lastHookId;
  core->hooks.push_back(std::move(hook));
  return core->hooks.back().id;
}

}  // namespace

FrameHooks::Id FrameHooks::AddMainThread(std::function<void()> hook) {
  detail::FrameHook entry;
  entry.kind = detail::FrameHook::Kind::MainThread;
  entry.run = std::move(hook);
  return AddHook(std::move(entry), "main-thread hook");
}

FrameHooks::Id FrameHooks::AddPhysicsSimulate(std::function<void(double)> simulate) {
  detail::FrameHook entry;
  entry.kind = detail::FrameHook::Kind::Simulate;
  // RunHooks calls this member for the Simulate kind and run for the others, so the kind and the
  // function filled in must match.
  entry.simulate = std::move(simulate);
  return AddHook(std::move(entry), "physics simulate");
}

FrameHooks::Id FrameHooks::AddPhysicsContacts(std::function<void()> contacts) {
  detail::FrameHook entry;
  entry.kind = detail::FrameHook::Kind::Contacts;
  entry.run = std::move(contacts);
  return AddHook(std::move(entry), "physics contacts");
}

FrameHooks::Id FrameHooks::AddOverlay(std::function<void()> overlay) {
  detail::FrameHook entry;
  entry.kind = detail::FrameHook::Kind::Overlay;
  entry.run = std::move(overlay);
  return AddHook(std::move(entry), "overlay");
}

FrameHooks::Id FrameHooks::AddAnimators(std::function<void()> animators) {
  detail::FrameHook entry;
  entry.kind = detail::FrameHook::Kind::Animators;
  entry.run = std::move(animators);
  return AddHook(std::move(entry), "animators");
}

// The mark takes effect at once, even for a hook later in the current run, while a hook removing
// itself finishes on its copy. Ids are not reused, so one kept from an earlier world matches
// nothing.
void FrameHooks::Remove(Id id) {
  auto* core = detail::CurrentCore();
  if (!core || !id) return;
  for (auto& hook : core->hooks)
    if (hook.id == id) hook.removed = true;
}

// Adding the same function twice keeps one entry. A hook added while a world exists does not run
// for that world.
void LoadHooks::Add(void (*hook)()) {
  if (!hook) return;
  auto& hooks = detail::LoadHookList();
  for (auto* existing : hooks)
    if (existing == hook) return;
  hooks.push_back(hook);
}

}  // namespace Engine
