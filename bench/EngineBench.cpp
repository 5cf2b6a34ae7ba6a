// Frame loop cost: a world of scene objects, each with a ticking component (and, in the second
// case, a routine resumed every frame); then the usual mix, where one object in ten has a component
// that overrides Update and the rest carry components with no frame hook. Reported per object-frame.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

class Ticker : public Engine::Component {
 public:
  double elapsed = 0;

  Engine::Routine Tick() {
    for (;;) {
      elapsed += Engine::Time::deltaTime();
      co_await Engine::NextFrame();
    }
  }

 protected:
  void Update() override { elapsed += Engine::Time::deltaTime(); }
};

// Overrides no frame hook: data, or what it does runs from routines and callbacks.
class Idle : public Engine::Component {
 public:
  double elapsed = 0;

  Engine::Routine Tick() {
    for (;;) {
      elapsed += Engine::Time::deltaTime();
      co_await Engine::NextFrame();
    }
  }
};

template <class C>
void AddTo(Engine::GameObject* object, bool withRoutine) {
  auto* component = object->AddComponent<C>();
  if (withRoutine) component->StartRoutine(component->Tick());
}

// tickingEvery: one object in that many carries a Ticker, the others an Idle component.
void StepWorld(benchmark::State& state, bool withRoutines, int tickingEvery = 1) {
  const auto objects = static_cast<int>(state.range(0));
  Engine::WorldOptions options;
  options.clock = Engine::ClockSource::Manual;
  Engine::World world(options);
  for (int i = 0; i < objects; ++i) {
    auto* object = Engine::GameObject::Create("object");
    if (i % tickingEvery == 0) {
      AddTo<Ticker>(object, withRoutines);
    } else {
      AddTo<Idle>(object, withRoutines);
    }
  }
  world.Step(1.0 / 60);  // first-frame hooks out of the way
  for (auto _ : state) world.Step(1.0 / 60);
  const double objectFrames = static_cast<double>(state.iterations()) * objects;
  state.SetItemsProcessed(static_cast<int64_t>(objectFrames));
  state.counters["per_object_frame"] =
      benchmark::Counter(objectFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  world.Close();
}

void BM_StepTickingObjects(benchmark::State& state) { StepWorld(state, false); }
void BM_StepTickingObjectsWithRoutines(benchmark::State& state) { StepWorld(state, true); }
void BM_StepOneInTenTicking(benchmark::State& state) { StepWorld(state, false, 10); }
void BM_StepOneInTenTickingWithRoutines(benchmark::State& state) { StepWorld(state, true, 10); }

BENCHMARK(BM_StepTickingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTickingObjectsWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepOneInTenTicking)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepOneInTenTickingWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
