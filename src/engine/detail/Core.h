#pragma once
// The current world's state and the frame loop. Engine-internal: game code uses the public headers.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/detail/Scheduler.h"

namespace Engine::detail {

struct Clock {
  bool manual = false;
  double time = 0, delta = 0;
  double unscaledTime = 0, unscaledDelta = 0;
  double fixedTime = 0, fixedDelta = 0.02;
  double timeScale = 1;
  double realtime = 0;  // manual clock
  int frame = 0;
  int maxPhysicsSteps = 8;
  bool inFixedStep = false;
  std::chrono::steady_clock::time_point start, lastStep;

  double Realtime() const;
};

struct FrameHook {
  enum class Kind : uint8_t { MainThread, Simulate, Contacts, Animators, Overlay };
  uint64_t id = 0;
  Kind kind = Kind::MainThread;
  std::function<void()> run;
  std::function<void(double)> simulate;
  bool removed = false;
};

struct Operation {
  std::string scene;
  float progress = 0;
  bool allow = true;
  bool done = false;
};

struct DedicatedThread;

struct Core {
  explicit Core(WorldOptions options);
  ~Core();

  // ---- scene objects ----
  GameObject* CreateObject(std::string name);
  bool AcceptsComponent(const GameObject* object, const std::type_info& type) const;
  void Attach(GameObject* object, std::unique_ptr<Component> component, uint8_t passes = PASS_ALL);
  void SetActive(GameObject* object, bool active);
  void SetEnabled(Component* component, bool enabled);
  void SetParent(GameObject* child, GameObject* parent);
  void RefreshActivity(GameObject* object);
  void CollectChanged(GameObject* object, bool parentActive, std::vector<GameObject*>& changed);
  void DestroyHooks(Component* component);
  void ReleaseComponent(Component* component);
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Object* object);
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void ProcessDestroys();
  void DestroyAll();
  void Free();
  // Runs `builder` with waking held back, then wakes what it built in tree order, then enables it.
  void Build(const std::function<void()>& builder);

  // ---- hooks ----
  template <class F>
  void Call(Component* component, const char* hook, F&& call) {
    ++dispatchDepth;
    try {
      call();
    } catch (const std::exception& e) {
      HookFailed(component, hook, e.what());
    } catch (...) {
      HookFailed(component, hook, "unknown exception");
    }
    --dispatchDepth;
  }
  template <class F>
  void CallSeam(const char* what, F&& call) {
    ++dispatchDepth;
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
      Log::Error(std::string(what) + " failed: unknown exception");
    }
    --dispatchDepth;
  }
  void HookFailed(Component* component, const char* hook, const char* what);
  void Wake(Component* component);
  void Enable(Component* component);
  void Disable(Component* component);
  void WakeAndEnable(const std::vector<GameObject*>& objects, bool pendingOnly);

  // ---- frame ----
  void Step(double dt);
  void DeliverBoundaryEvents();
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  void QuitNow();
  bool AtBoundary() const { return !inStep && dispatchDepth == 0 && buildDepth == 0; }
  void RunHooks(FrameHook::Kind kind, double step = 0);
  void RunStarts();
  template <class F>
  void RunPass(const std::vector<Component*>& list, const char* hook, F&& call);

  // ---- scenes ----
  void LoadSceneNow(const std::string& name, const std::function<void()>& builder);
  void SceneSwap();
  bool OperationDone(uint64_t id) const;

  // ---- threads ----
  std::vector<std::string> StopThreads();

  WorldOptions options;
  Clock clock;
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null once destroyed
  std::vector<Component*> components;                // creation order; null once destroyed
  std::vector<std::uint32_t> componentClasses;       // beside each: its class number, 0 once destroyed
  // The frame passes, each in creation order: components not yet started, and those whose class
  // overrides the pass's hook. Released entries leave them at the next safe point.
  std::vector<Component*> starting, fixedUpdating, updating, lateUpdating;
  std::vector<std::unique_ptr<Object>> graveyard;    // destroyed, freed at the next safe point
  std::vector<Ref<Object>> pendingDestroy;
  size_t objectHoles = 0, componentHoles = 0;
  int buildDepth = 0;
  std::vector<Component*> buildPending;
  bool inStep = false;
  int dispatchDepth = 0;
  bool tearingDown = false;
  bool quit = false;
  bool focused = false;
  std::optional<bool> pendingFocus;
  bool paused = false;
  std::optional<bool> pendingPause;
  bool quitPending = false;
  Scheduler routines{*this};
  std::string activeScene;
  std::deque<uint64_t> loads;
  std::unordered_map<uint64_t, Operation> operations;
  std::vector<FrameHook> hooks;
  std::vector<std::unique_ptr<DedicatedThread>> threads;
};

Core* CurrentCore();

}  // namespace Engine::detail
