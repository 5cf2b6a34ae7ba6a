// A full level's track from the shipped section set: 50 random sections between the start and end
// pieces, generated again and again, each time deleting the previous track and running the frame
// that frees it. Beside it the choice alone (50 choices against one section), its share of the cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"
#include "gameplay/TrackTemplates.h"
#include "settings/LevelDocuments.h"

namespace {

constexpr int SECTIONS = 50;

struct TrackWorld {
  TrackWorld() : world(Options()) {
    auto level = std::make_shared<SwervixServerObject::Level>();
    level->seed = 1234;
    level->segmentMaxCount = SECTIONS;
    level->averageDifficulty = 1;
    level->segmentMinDifficulty = 0.8f;
    level->segmentMaxDifficulty = 1.2f;
    level->segmentObstacleProbability = 0.3f;
    level->minSegmentLength = 15;
    level->maxSegmentLength = 60;
    level->maxTrackLength = 1000000;
    level->carSpeed = 12;
    level->coinCount = 20;
    LevelManager::Instance()->SetLevels({level});
    Engine::GameObject* object = Engine::GameObject::Create("Track");
    track = object->AddComponent<TrackController>();
    TrackTemplates::Configure(*track, TrackTemplates::Register());
  }
  ~TrackWorld() { world.Close(); }
  static Engine::WorldOptions Options() {
    Engine::WorldOptions options;
    options.clock = Engine::ClockSource::Manual;
    return options;
  }

  Engine::World world;
  TrackController* track = nullptr;
};

void BM_GenerateLevelTrack(benchmark::State& state) {
  TrackWorld scene;
  scene.track->GenerateSKU1Track();  // the template copies are made once
  scene.world.Step(1.0 / 60);
  if (scene.track->GetTrackSectionCount() != SECTIONS + 2) state.SkipWithError("the track is not full length");
  for (auto _ : state) {
    scene.track->GenerateSKU1Track();
    scene.world.Step(1.0 / 60);
  }
  state.counters["sections"] = scene.track->GetTrackSectionCount();
}

void BM_ChooseSection(benchmark::State& state) {
  TrackWorld scene;
  scene.track->GenerateSKU1Track();
  const TrackSection* previous = scene.track->GetTrackSection(1);
  scene.track->SetSegmentLimits(0.3f, 15, 60, 1000000);
  int found = 0;
  for (auto _ : state) {
    for (int i = 0; i < SECTIONS; ++i) found += scene.track->ChooseMostAppropriateTrackSection(previous, 1, i % 2 == 0).prefab;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SECTIONS);
}

BENCHMARK(BM_GenerateLevelTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseSection)->Unit(benchmark::kMicrosecond);

}  // namespace
