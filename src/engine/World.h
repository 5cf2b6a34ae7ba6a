#pragma once
// The world: scene objects, the frame loop, routines, the clock, scenes, threads. One exists at a
// time and the static-style engine calls reach it. The app makes one with the system clock; tests use
// Engine::Testing::World (tests/common), which makes a manual one.
//
// One Step(dt): focus and pause changes -> clock -> input sample -> first-frame hooks due since the
// last frame -> physics steps (each: physics-step hooks, simulate, contacts, routines waiting for the
// step; deltaTime reads the fixed step) -> main-thread hooks -> update hooks -> routine resumptions
// (next frame, seconds, predicates, flags, operations; in start order) -> animators -> late update ->
// end-of-frame resumptions -> pending destroys until none are left -> scene swap -> free memory ->
// a requested quit. Every pass skips what was created during it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace detail {
struct Core;
}

enum class ClockSource {
  System,  // Step() measures the frame time; realtimeSinceStartup is measured
  Manual,  // Step(dt) only; real time is the sum of the steps' deltas
};

struct WorldOptions {
  ClockSource clock = ClockSource::System;
  double threadJoinTimeoutSeconds = 5.0;
};

class World {
 public:
  // Becomes the current world, then runs the load-time hooks. A second live world is a
  // std::logic_error.
  explicit World(WorldOptions options = {});
  ~World();  // Close() unless done; problems are logged as errors
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static bool Exists();

  void Step();  // system clock: the time since the previous Step (or since start)
  void Step(double deltaSeconds);

  // Delivered at once between frames, otherwise at the start of the next frame. The world starts
  // without focus and gains it once, before frame 1.
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  bool focused() const;

  // OnApplicationQuit to every woken component, then destroy all. Between frames at once; inside a
  // frame at its end (as Application::Quit()). Afterwards Step does nothing.
  void Quit();
  bool hasQuit() const;

  // Teardown without quit: destroy all (hooks run), free, request stop and join every thread (a
  // thread that will not end in time is reported and left detached), drop queued pool work, reset
  // every static. Returns what was found wrong (leftovers, threads that did not join).
  std::vector<std::string> Close();

  size_t liveObjectCount() const;   // scene objects and components
  size_t liveRoutineCount() const;

 private:
  std::unique_ptr<detail::Core> core_;
  bool closed_ = false;
};

}  // namespace Engine
