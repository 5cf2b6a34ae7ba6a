// Frame loop cost: a world of scene objects, each with a ticking component (and, in the second
// case, a routine resumed every frame). Reported per object-frame.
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

void StepWorld(benchmark::State& state, bool withRoutines) {
  const auto objects = static_cast<int>(state.range(0));
  Engine::WorldOptions options;
  options.clock = Engine::ClockSource::Manual;
  Engine::World world(options);
  for (int i = 0; i < objects; ++i) {
    auto* ticker = Engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    if (withRoutines) ticker->StartRoutine(ticker->Tick());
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

BENCHMARK(BM_StepTickingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTickingObjectsWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
