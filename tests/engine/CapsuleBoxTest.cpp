// The closed-form capsule–box contacts, and a capsule body resting on its side through them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/detail/CapsuleBox.h"

namespace EngineTest {
namespace {

using Engine::Vector3;
using Engine::detail::CapsuleBoxContact;

// The normal points from the box towards the capsule. The distance is measured between the
// surfaces, so it is the core's distance to the box less the radius, and negative when they
// overlap.
struct Expected {
  Vector3 onBox, normal;
  float distance;
};

void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

TEST(CapsuleBoxContacts, MatchTheExactGeometry) {
  // MAX is the distance beyond which no contact is reported. A lower core end at y 0.72 is 0.72 -
  // 0.5 - 0.2 = 0.02 above the face and gives a contact; at 0.8 the gap is 0.1 and there is none.
  constexpr float R = 0.2f, MAX = 0.05f;
  // Each component of a unit normal that leans 45 degrees between two axes.
  const float d = std::sqrt(0.5f);
  // Where the core itself enters the box, the depth is the way out plus the radius. In the thin
  // plate the core reaches down to -0.2, so leaving by the top at 0.05 takes 0.25 and the radius
  // makes it 0.45; leaving by the bottom would take 0.65 + 0.2 = 0.85, so the top is chosen.
  const struct Case {
    const char* name;
    // The ends of the core segment, without the round caps, and the box's half sizes; the box is
    // centred on the origin. Equal ends make a sphere.
    Vector3 a, b, half;
    std::vector<Expected> contacts;  // the deepest first
  } cases[] = {
      {"upright, resting on the top face", {0.3f, 0.7f, -0.2f}, {0.3f, 1.5f, -0.2f}, {1, 0.5f, 1},
       {{{0.3f, 0.5f, -0.2f}, {0, 1, 0}, 0}}},
      {"upright, a little above", {0.3f, 0.72f, -0.2f}, {0.3f, 1.5f, -0.2f}, {1, 0.5f, 1},
       {{{0.3f, 0.5f, -0.2f}, {0, 1, 0}, 0.02f}}},
      {"beyond the break distance", {0.3f, 0.8f, -0.2f}, {0.3f, 1.5f, -0.2f}, {1, 0.5f, 1}, {}},
      {"upside down, its far end on the top face", {0, 1.5f, 0}, {0, 0.68f, 0}, {1, 0.5f, 1},
       {{{0, 0.5f, 0}, {0, 1, 0}, -0.02f}}},
      {"over the edge: the normal leaves the edge", {1.1f, 0.6f, 0}, {1.1f, 1.4f, 0}, {1, 0.5f, 1},
       {{{1, 0.5f, 0}, {d, d, 0}, std::sqrt(0.02f) - R}}},
      {"over a corner", {1.1f, 0.6f, 1.1f}, {1.1f, 1.4f, 1.1f}, {1, 0.5f, 1},
       {{{1, 0.5f, 1}, Vector3(1, 1, 1) / std::sqrt(3.0f), std::sqrt(0.03f) - R}}},
      {"against a side wall, level with it", {1.15f, -0.3f, 0.5f}, {1.15f, 0.3f, 0.5f}, {1, 0.5f, 1},
       {{{1, -0.3f, 0.5f}, {1, 0, 0}, -0.05f}, {{1, 0.3f, 0.5f}, {1, 0, 0}, -0.05f}}},
      {"lying on a face, longer than the box: held at the face's edges", {-2, 0.65f, 0}, {2, 0.65f, 0},
       {1, 0.5f, 1}, {{{-1, 0.5f, 0}, {0, 1, 0}, -0.05f}, {{1, 0.5f, 0}, {0, 1, 0}, -0.05f}}},
      {"lying on a face, shorter than it: held at both ends", {-0.5f, 0.69f, 0.1f}, {0.5f, 0.69f, 0.1f},
       {1, 0.5f, 1}, {{{-0.5f, 0.5f, 0.1f}, {0, 1, 0}, -0.01f}, {{0.5f, 0.5f, 0.1f}, {0, 1, 0}, -0.01f}}},
      {"slightly tilted on a face: the low end first", {-0.5f, 0.69f, 0}, {0.5f, 0.7f, 0}, {1, 0.5f, 1},
       {{{-0.5f, 0.5f, 0}, {0, 1, 0}, -0.01f}, {{0.5f, 0.5f, 0}, {0, 1, 0}, 0}}},
      {"a sphere", {0, 0, 0.55f}, {0, 0, 0.55f}, {1, 1, 0.5f}, {{{0, 0, 0.5f}, {0, 0, 1}, -0.15f}}},
      {"the core through a thin plate: out the near side", {0, -0.2f, 0}, {0, 0.6f, 0}, {5, 0.05f, 5},
       {{{0, 0.05f, 0}, {0, 1, 0}, -0.45f}}},
      {"the core through a box's edge: out across it", {0, 1.3f, 0.5f}, {0, 0.5f, 1.3f}, {1, 1, 1},
       {{{0, 1, 1}, {0, d, d}, -(0.1f * std::sqrt(2.0f)) - R}}},
      {"the core on a face: pushed out by the radius", {-0.2f, 0.5f, 0}, {-0.2f, 1.5f, 0}, {1, 0.5f, 1},
       {{{-0.2f, 0.5f, 0}, {0, 1, 0}, -R}}},
  };
  for (const Case& c : cases) {
    CapsuleBoxContact out[Engine::detail::MAX_CAPSULE_BOX_CONTACTS];
    const int count = Engine::detail::CapsuleBoxContacts(c.a, c.b, R, c.half, MAX, out);
    // An assertion that stops the test, because the loop below indexes the expected contacts with
    // the returned count.
    ASSERT_EQ(count, static_cast<int>(c.contacts.size())) << c.name;
    for (int i = 0; i < count; ++i) {
      const std::string what = std::string(c.name) + " #" + std::to_string(i);
      ExpectNear(out[i].onBox, c.contacts[i].onBox, what);
      ExpectNear(out[i].normal, c.contacts[i].normal, what);
      EXPECT_NEAR(out[i].distance, c.contacts[i].distance, 1e-5) << what;
    }
  }
}

TEST(CapsuleBoxContacts, AgreeWithTheCoreDistanceWhereverTheCapsuleStands) {
  // Around a box, in many poses: the closest contact lies on the box, and the distance it reports
  // is the core's true distance to the box less the radius (sampled finely along the core).
  constexpr float R = 0.25f;
  const Vector3 half{0.7f, 0.4f, 1.1f};
  // The distance from a point to the box: on each axis the part that sticks out past the half
  // size, or 0 within it. A point inside the box gives 0 too.
  auto outside = [&](Vector3 p) {
    const float x = std::max(0.0f, std::fabs(p.x) - half.x), y = std::max(0.0f, std::fabs(p.y) - half.y),
                z = std::max(0.0f, std::fabs(p.z) - half.z);
    return std::sqrt(x * x + y * y + z * z);
  };
  int checked = 0;
  // The poses come from sines and cosines of the index, so they are spread around the box yet the
  // same in every run.
  for (int i = 0; i < 400; ++i) {
    const float s = static_cast<float>(i);
    const Vector3 centre{1.6f * std::sin(s * 0.37f), 1.2f * std::cos(s * 0.23f), 1.9f * std::sin(s * 0.11f + 1)};
    // The axis is not normalised, so the core's length changes from pose to pose as well as its
    // direction.
    const Vector3 axis = Vector3(std::sin(s * 0.7f), std::cos(s * 1.3f), std::sin(s * 0.5f) + 0.1f);
    const Vector3 a = centre - axis * 0.3f, b = centre + axis * 0.3f;
    float core = INFINITY;
    for (int k = 0; k <= 4000; ++k) core = std::min(core, outside(Vector3::Lerp(a, b, k / 4000.0f)));
    if (core < 1e-3f) continue;  // the core meets the box: no nearest distance to compare
    CapsuleBoxContact out[Engine::detail::MAX_CAPSULE_BOX_CONTACTS];
    // A limit of 10 lies far beyond these poses, so a capsule well away from the box still reports
    // its closest contact.
    const int count = Engine::detail::CapsuleBoxContacts(a, b, R, half, 10, out);
    ASSERT_GE(count, 1) << i;
    // The tolerance is wider than in the table above because the reference distance comes from
    // 4001 samples and not from an exact formula.
    EXPECT_NEAR(out[0].distance, core - R, 2e-4) << i;
    EXPECT_NEAR(outside(out[0].onBox), 0, 1e-6) << i;
    EXPECT_NEAR(out[0].normal.magnitude(), 1, 1e-5) << i;
    ++checked;
  }
  // Poses whose core meets the box are skipped; this keeps the test from passing with hardly any
  // pose compared.
  EXPECT_GT(checked, 100);
}

TEST(CapsuleBoxContacts, ACapsuleLyingOnItsSideComesToRestLevel) {
  Engine::Testing::World world;
  auto* floor = Engine::GameObject::Create("floor");
  // With a height of 1 and its centre at -0.5, the floor's top face lies at y 0.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<Engine::BoxCollider>()->SetSize({10, 1, 10});
  auto* log = Engine::GameObject::Create("log");
  log->transform()->SetPosition({0, 0.5f, 0});
  // A quarter turn about z lays the capsule's long axis along x.
  log->transform()->SetRotation(Engine::Quaternion::Euler(0, 0, 90));
  auto* capsule = log->AddComponent<Engine::CapsuleCollider>();
  capsule->SetRadius(0.2f);
  capsule->SetHeight(1.2f);
  auto* body = log->AddComponent<Engine::Rigidbody>();
  // 150 steps of 0.02 s give the body 3 s to fall and settle.
  for (int i = 0; i < 150; ++i) world.Step(0.02);
  // Lying on its side, its centre must end one radius above the floor, at 0.2.
  EXPECT_NEAR(body->position().y, 0.2f, 1e-3) << "it rests on its side, on the floor";
  EXPECT_NEAR(body->position().x, 0, 1e-3);
  const Vector3 up = log->transform()->rotation() * Vector3::up();
  // The absolute value accepts the axis pointing either way along x, as both are level.
  EXPECT_NEAR(std::fabs(up.x), 1, 1e-4) << "still level";
  EXPECT_LT(body->angularVelocity().magnitude(), 1e-3);
}

}  // namespace
}  // namespace EngineTest
