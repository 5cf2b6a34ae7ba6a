// One capsule driven over a zigzag track of 200 static boxes (20 sections of 10, each section 0.03
// lower than the last), one physics step of 0.02 s per iteration: the step alone (forces, drag,
// Bullet, contact and trigger diff) and with the car's two down rays.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/detail/PhysicsStep.h"

namespace {

using Engine::Vector3;

constexpr int SECTIONS = 20, BOXES = 10;
// BOX is a box's length along the section's heading and WIDTH its size across it. SPEED is the
// forward speed at which the push stops.
constexpr float BOX = 2, WIDTH = 4, SPEED = 10, STEP = 0.02f;

// Both lists grow together in BuildTrack, so one section index reads either.
struct Track {
  std::vector<Vector3> corners, directions;  // where each section's centre line starts, and its heading
};

Track BuildTrack() {
  Track track;
  Vector3 start{0, 0, 0};
  for (int i = 0; i < SECTIONS; ++i) {
    // Even sections head along z and odd ones along x, which makes the zigzag.
    const Vector3 d = i % 2 ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
    // Height of the section's upper face. Boxes are 1 high, so their centres lie 0.5 lower:
    // section 2 has its top at -0.06 and its centres at -0.56.
    const float top = -0.03f * i;
    auto* section = Engine::GameObject::Create("section");
    for (int k = 0; k < BOXES; ++k) {
      auto* box = Engine::GameObject::Create("box");
      box->transform()->SetParent(section->transform(), false);
      // Centres lie half a box in from the start, at 1, 3, up to 19 along the heading, so the ten
      // boxes cover 0 to 20 without gaps.
      box->transform()->SetLocalPosition(start + d * (BOX * (k + 0.5f)) + Vector3(0, top - 0.5f, 0));
      box->AddComponent<Engine::BoxCollider>()->SetSize(i % 2 ? Vector3(BOX, 1, WIDTH) : Vector3(WIDTH, 1, BOX));
    }
    track.corners.push_back(start);
    track.directions.push_back(d);
    // The next section turns at the middle of this one's last box.
    start = start + d * (BOX * BOXES - BOX / 2);
  }
  return track;
}

void Drive(benchmark::State& state, bool rays) {
  Engine::WorldOptions options;
  options.clock = Engine::ClockSource::Manual;
  Engine::World world(options);
  const Track track = BuildTrack();
  auto* car = Engine::GameObject::Create("car");
  auto* capsule = car->AddComponent<Engine::CapsuleCollider>();
  capsule->SetRadius(0.2f);
  capsule->SetHeight(1.2f);
  capsule->SetCenter({0, 0.6f, 0});
  auto* body = car->AddComponent<Engine::Rigidbody>();
  // Keeps the capsule upright, since contacts and pushes could otherwise tip it over.
  body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
  // Gets the first frame of the new objects done before timing. The loop then calls the physics
  // functions directly, so the rest of a world frame is not measured.
  world.Step(STEP);
  size_t section = 0;
  int64_t hits = 0;
  // The rays start at the body's position, which is the lowest point of its own capsule, so that
  // body has to be left out of the hits.
  Engine::RaycastFilter ignoreCar;
  ignoreCar.ignoreBody = body;
  for (auto _ : state) {
    const Vector3 p = body->position();
    const Vector3 d = track.directions[section];
    // Moves on once the car has passed the next corner along the current heading: in section 0
    // that corner is at z 19.
    if (section + 1 < track.corners.size() && Vector3::Dot(p - track.corners[section + 1], d) >= 0) ++section;
    // On the last section the car restarts after 18 of its 20 units, before it can run off the
    // end.
    if (section + 1 == track.corners.size() && Vector3::Dot(p - track.corners[section], d) > BOX * (BOXES - 1)) {
      body->SetPosition({0, 0, 0});  // round again
      body->SetVelocity({});
      section = 0;
    }
    // Read again because the section may just have changed.
    const Vector3 heading = track.directions[section];
    Vector3 v = body->velocity();
    // Dropping the vertical part leaves falling and landing to gravity and contacts.
    v.y = 0;
    const Vector3 sideways = v - heading * Vector3::Dot(v, heading);
    const float forward = Vector3::Dot(v, heading);
    // Dividing by the step cancels the sideways speed within one step: 0.5 sideways gives an
    // acceleration of 25, and 25 times 0.02 is 0.5. The forward push adds 0.4 per step until SPEED
    // is reached.
    body->AddForce((heading * (forward < SPEED ? 20.0f : 0.0f) - sideways / STEP) * body->mass());
    Engine::detail::SimulatePhysics(STEP);
    Engine::detail::DeliverPhysicsContacts();
    if (rays) {
      // A hit counts as 1 and a miss as 0, so the reported figure lies between 0 and 2 per step.
      hits += Engine::Physics::Raycast(body->position(), {0, -1, 0}, 0.4f, ignoreCar).has_value();
      hits += Engine::Physics::Raycast(body->position(), {0, -1, 0}, INFINITY, ignoreCar).has_value();
    }
  }
  // An inverted rate comes out as seconds per step.
  state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (rays) state.counters["ray_hits_per_step"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_PhysicsStep(benchmark::State& state) { Drive(state, false); }
void BM_PhysicsStepWithRays(benchmark::State& state) { Drive(state, true); }

// A fixed count gives both cases the same number of steps, 200 simulated seconds, so their
// difference is the cost of the rays.
BENCHMARK(BM_PhysicsStep)->Iterations(10000);
BENCHMARK(BM_PhysicsStepWithRays)->Iterations(10000);

}  // namespace
