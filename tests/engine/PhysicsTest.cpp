// Bodies, colliders, contacts, triggers and rays, in the test world with a fixed step of 0.02.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace EngineTest {
namespace {

using Engine::BoxCollider;
using Engine::CapsuleCollider;
using Engine::Collider;
using Engine::Collision;
using Engine::GameObject;
using Engine::Physics::Raycast;
using Engine::Quaternion;
using Engine::Rigidbody;
using Engine::RigidbodyConstraints;
using Engine::Vector3;
using Engine::Testing::World;
using Level = Engine::Log::Level;

// The tests build small scenes from static boxes and capsule bodies, advance them with Steps and
// compare positions, velocities and reported events with values worked out by hand. Contacts turns
// collision and trigger hooks into lines of text, kept in a vector that outlives the objects, so
// the other side of a destroyed pair can still be examined. PhysicsTest holds the world and the
// builders, and TriggerTest adds a trigger and a car that both report to one list. Frame time
// equals the fixed step in Steps, so its count can be read as physics steps. Script runs without
// the fixture because it needs a new world for each run.
constexpr double STEP = 0.02;
constexpr float RADIUS = 0.2f, HEIGHT = 1.2f;

// Records contact and trigger hooks as "object: kind other".
class Contacts : public Engine::Component {
 public:
  explicit Contacts(std::vector<std::string>* lines) : lines_(lines) {}
  // This is overwritten at each collision enter, so it holds the latest one only.
  Vector3 lastRelative;

 protected:
  void OnCollisionEnter(const Collision& c) override {
    lastRelative = c.relativeVelocity;
    Add("collision enter", c.gameObject);
  }
  void OnCollisionExit(const Collision& c) override { Add("collision exit", c.gameObject); }
  // The other collider is null when it has been destroyed, and the line then ends in "(gone)".
  void OnTriggerEnter(Collider* other) override { Add("trigger enter", other ? other->gameObject() : nullptr); }
  void OnTriggerExit(Collider* other) override { Add("trigger exit", other ? other->gameObject() : nullptr); }

 private:
  void Add(const char* kind, GameObject* other) {
    lines_->push_back(name() + ": " + kind + " " + (other ? other->name() : "(gone)"));
  }
  std::vector<std::string>* lines_;
};

class Counter : public Engine::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

class PhysicsTest : public testing::Test {
 protected:
  World world;

  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.Step(STEP);
  }

  static BoxCollider* Box(const std::string& name, Vector3 centre, Vector3 size, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name);
    // The parent is set before the local position, so centre is measured in the parent's space and
    // is subject to its rotation and scale. The box gets no Rigidbody and is therefore static.
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetLocalPosition(centre);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }

  // A capsule body whose bottom point is the object's position.
  static Rigidbody* Capsule(const std::string& name, Vector3 bottom) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(bottom);
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetRadius(RADIUS);
    capsule->SetHeight(HEIGHT);
    // The centre is raised by half the height, 0.6, so the capsule reaches from 0 to 1.2 above the
    // object. Position y is thus the height of whatever it stands on, which the resting checks
    // rely on.
    capsule->SetCenter({0, HEIGHT / 2, 0});
    auto* body = object->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    return body;
  }

  // A wide floor whose top face is at height `top`.
  static BoxCollider* Floor(float top = 0, const std::string& name = "floor") {
    // The box is 1 high, so its centre lies 0.5 below the wanted top; top = -10 puts it at -10.5.
    return Box(name, {0, top - 0.5f, 0}, {100, 1, 100});
  }
};

// ---- contacts ----

TEST_F(PhysicsTest, ACapsuleDroppedOnABoxComesToRestOnItsTopFace) {
  Floor();
  Rigidbody* car = Capsule("car", {0, 0.5f, 0});
  Steps(150);
  EXPECT_NEAR(car->position().y, 0, 0.001);
  EXPECT_LT(std::fabs(car->velocity().y), 0.001);
  EXPECT_EQ(car->transform()->rotation(), Quaternion::identity());
}

TEST_F(PhysicsTest, ACapsuleSlidesDownARowOfSteppedBoxesAndFallsOffTheEnd) {
  constexpr int BOXES = 20;
  // Each box is 2 wide and set 2 apart, so they touch without a gap, and each top is 0.03 lower
  // than the one before: box 0 has its top at 0, box 1 at -0.03.
  for (int i = 0; i < BOXES; ++i) Box("step", {i * 2.0f, -0.5f - 0.03f * i, 0}, {2, 1, 4});
  Rigidbody* car = Capsule("car", {0, 0, 0});
  Steps(5);
  car->SetVelocity({10, 0, 0});
  // The last box is centred at x = 38 and reaches 1 further, so the edge is at 39.
  const float end = BOXES * 2.0f - 1;
  int steps = 0;
  // At speed 10 a step covers 0.2, so the way to 38.8 takes about 194 steps. The bound of 1000
  // only keeps a stuck car from looping forever.
  while (car->position().x < end - RADIUS && steps < 1000) {
    Steps(1);
    ++steps;
    // The ray starts slightly above the bottom point, because a ray that begins inside a box does
    // not hit that box.
    auto down = Raycast(car->position() + Vector3(0, 0.001f, 0), {0, -1, 0});
    ASSERT_TRUE(down) << "step " << steps << " at " << car->position().x << "," << car->position().y;
    EXPECT_LT(down->distance, 0.4f) << "step " << steps;
    const Vector3 v = car->velocity();
    // The tops are flat, so crossing the joints and small drops must not cost horizontal speed.
    EXPECT_NEAR(std::hypot(v.x, v.z), 10, 0.1) << "step " << steps;
  }
  Steps(50);
  EXPECT_LT(car->position().y, -2) << "it left the last edge and fell";
  EXPECT_GT(car->position().x, end);
}

TEST_F(PhysicsTest, AFastCapsuleDoesNotPassThroughAThinBox) {
  Box("plate", {0, -0.05f, 0}, {10, 0.1f, 10});
  Rigidbody* car = Capsule("car", {0, 2, 0});
  // At this speed the body moves at least 0.6 per step, six times the plate's thickness, so it
  // could be above the plate in one step and below it in the next.
  car->SetVelocity({0, -30, 0});
  Steps(50);
  EXPECT_NEAR(car->position().y, 0, 0.001);
}

TEST_F(PhysicsTest, ACapsuleTeleportedIntoABoxIsPushedOutUpward) {
  Floor();
  Rigidbody* car = Capsule("car", {0, 0, 0});
  Steps(20);
  car->SetPosition({0, -0.05f, 0});
  int steps = 0;
  while (std::fabs(car->position().y) > 0.001f && steps < 25) {
    Steps(1);
    ++steps;
    // The body must rise from where it was put and never sink deeper on the way out.
    EXPECT_GE(car->position().y, -0.05f);
  }
  EXPECT_LT(steps, 25);
  EXPECT_NEAR(car->position().x, 0, 1e-3);
}

// ---- forces ----

TEST_F(PhysicsTest, ContinuousForceAndDragFollowTheEnginesModel) {
  Floor();
  struct Case {
    float drag;
    std::vector<float> speeds;  // after each of the first steps
    float settled;
  };
  // Force 10 on mass 2 adds 5 * 0.02 = 0.1 per step. Drag then scales the speed by 1 - 1 * 0.02 =
  // 0.98: first 0.1 * 0.98 = 0.098, then (0.098 + 0.1) * 0.98 = 0.19404. The speed settles where v
  // = (v + 0.1) * 0.98, which gives 4.9. A settled value of 0 means there is no limit to check.
  const Case cases[] = {{0, {0.1f, 0.2f, 0.3f}, 0}, {1, {0.098f, 0.19404f}, 4.9f}};
  for (const Case& c : cases) {
    Rigidbody* body = Capsule("body", {0, 0, 0});
    Steps(10);
    body->SetMass(2);
    body->SetDrag(c.drag);
    body->SetVelocity({});
    for (float expected : c.speeds) {
      body->AddForce({10, 0, 0});
      // Force is collected until the next step uses it up, so a lasting push must be added again
      // before each step.
      EXPECT_EQ(body->pendingForce(), Vector3(10, 0, 0));
      Steps(1);
      EXPECT_EQ(body->pendingForce(), Vector3());
      EXPECT_NEAR(body->velocity().x, expected, 1e-5) << "drag " << c.drag;
    }
    if (c.settled > 0) {
      for (int i = 0; i < 1000; ++i) {
        // The rotation is identity, so the relative force points the same way as the world force
        // used above.
        body->AddRelativeForce({10, 0, 0});
        Steps(1);
      }
      EXPECT_NEAR(body->velocity().x, c.settled, 0.001);
    }
    // The next case places its body at the same spot, so this one must be gone at once.
    Engine::Object::DestroyImmediate(body->gameObject());
  }
}

TEST_F(PhysicsTest, ABodyWithEveryRotationFrozenNeverTurns) {
  Box("ledge", {0, -0.5f, 0}, {1, 1, 1});
  GameObject* object = GameObject::Create("crate");
  // The crate lands with its centre near a corner of the ledge and overhangs it on two sides, so
  // contacts act off centre and would turn it if rotation were free.
  object->transform()->SetPosition({0.4f, 0.6f, 0.3f});
  object->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
  auto* body = object->AddComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  body->SetVelocity({1, -3, 0.5f});
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    ASSERT_EQ(object->transform()->rotation(), Quaternion::identity()) << i;
    ASSERT_EQ(body->angularVelocity(), Vector3()) << i;
  }
}

TEST_F(PhysicsTest, StepsFollowTheFixedStepSetAtRunTimeAndTheTimeScale) {
  auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
  Rigidbody* body = Capsule("body", {0, 10, 0});
  body->SetUseGravity(false);
  body->SetVelocity({1, 0, 0});
  world.Step(STEP);
  struct Case {
    double fixedStep, timeScale;
    int steps;
    float distance;
  };
  // One second is run as 64 frames. A fixed step of 0.005 gives 200 steps and 0.02 gives 50, while
  // time scale 0 gives none. At speed 1 the distance equals the simulated time.
  for (const Case c : {Case{0.005, 1, 200, 1}, Case{0.02, 1, 50, 1}, Case{0.02, 0, 0, 0}}) {
    Engine::Time::SetFixedDeltaTime(c.fixedStep);
    Engine::Time::SetTimeScale(c.timeScale);
    counter->steps = 0;
    const float x = body->position().x;
    for (int i = 0; i < 64; ++i) world.Step(1.0 / 64);
    // A frame of 1/64 s is not a whole number of fixed steps, so the remainder carried between
    // frames can shift the count by one. The 0.03 allowed below covers one step of 0.02 at speed
    // 1.
    EXPECT_NEAR(counter->steps, c.steps, 1) << c.fixedStep << " x " << c.timeScale;
    EXPECT_NEAR(body->position().x - x, c.distance, 0.03) << c.fixedStep << " x " << c.timeScale;
  }
}

// ---- triggers and collisions ----

// Pair events come to both sides; which side hears first is not part of the contract.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

struct Scene {
  // The Contacts components keep a pointer to this vector, so the Scene must stay where it is
  // while they exist.
  std::vector<std::string> lines;
  BoxCollider* trigger = nullptr;
  Rigidbody* car = nullptr;
};

class TriggerTest : public PhysicsTest {
 protected:
  Scene scene;

  void SetUp() override {
    // Without gravity the car keeps its height and speed, and no floor is needed.
    Engine::Physics::SetGravity({});
    scene.trigger = Box("coin", {0, 0.5f, 0}, {1, 1, 1});
    scene.trigger->SetTrigger(true);
    scene.trigger->gameObject()->AddComponent<Contacts>(&scene.lines);
    scene.car = Capsule("car", {-3, 0, 0});
    scene.car->gameObject()->AddComponent<Contacts>(&scene.lines);
  }
};

TEST_F(TriggerTest, EnterAndExitComeOncePerPairOnBothSides) {
  // In 60 steps, or 1.2 s, the car travels 6 units, from x = -3 to 3, right through the coin that
  // spans -0.5 to 0.5.
  scene.car->SetVelocity({5, 0, 0});
  Steps(60);
  ASSERT_EQ(scene.lines.size(), 4u);
  EXPECT_EQ(Sorted({scene.lines[0], scene.lines[1]}), Sorted({"coin: trigger enter car", "car: trigger enter coin"}));
  EXPECT_EQ(Sorted({scene.lines[2], scene.lines[3]}), Sorted({"coin: trigger exit car", "car: trigger exit coin"}));
}

TEST_F(TriggerTest, LeavingTheOverlapEndsThePairAtTheNextStepAndReentryEntersAgain) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> leave, back;
    std::vector<std::string> exit;
  };
  const std::vector<std::string> both{"coin: trigger exit car", "car: trigger exit coin"};
  // When the trigger is disabled or its object deactivated, only the car hears the exit. When the
  // car is moved away, both sides are still active and both hear it.
  const Case cases[] = {
      {"disable", [](Scene& s) { s.trigger->SetEnabled(false); }, [](Scene& s) { s.trigger->SetEnabled(true); },
       {"car: trigger exit coin"}},
      {"deactivate", [](Scene& s) { s.trigger->gameObject()->SetActive(false); },
       [](Scene& s) { s.trigger->gameObject()->SetActive(true); }, {"car: trigger exit coin"}},
      {"teleport", [](Scene& s) { s.car->SetPosition({0, 5, 0}); }, [](Scene& s) { s.car->SetPosition({0, 0, 0}); },
       both},
  };
  for (const Case& c : cases) {
    scene.car->SetPosition({0, 0, 0});
    Steps(2);
    scene.lines.clear();
    c.leave(scene);
    // Changing a collider only alters its state; the exit is found and reported by the next
    // physics step.
    EXPECT_TRUE(scene.lines.empty()) << c.name << ": nothing inside the call";
    Steps(1);
    EXPECT_EQ(Sorted(scene.lines), Sorted(c.exit)) << c.name;
    scene.lines.clear();
    c.back(scene);
    Steps(2);
    EXPECT_EQ(Sorted(scene.lines), Sorted({"coin: trigger enter car", "car: trigger enter coin"})) << c.name;
    // The car leaves the coin and those exit lines are dropped, so the next case begins with a
    // fresh entry.
    scene.car->SetPosition({-3, 0, 0});
    Steps(2);
    scene.lines.clear();
  }
  // Destroyed: the side still there hears of it, with the other side gone.
  scene.car->SetPosition({0, 0, 0});
  Steps(2);
  scene.lines.clear();
  Engine::Object::Destroy(scene.trigger->gameObject());
  Steps(2);
  EXPECT_EQ(scene.lines, (std::vector<std::string>{"car: trigger exit (gone)"}));
}

TEST_F(TriggerTest, TriggerPairsAndStaticPairsStaySilent) {
  // The wall fills the same space as the coin, yet neither has a body, so this pair reports
  // nothing.
  Box("wall", {0, 0.5f, 0}, {1, 1, 1})->gameObject()->AddComponent<Contacts>(&scene.lines);  // static in a trigger
  auto* other = Box("other coin", {0.2f, 0.5f, 0}, {1, 1, 1});
  other->SetTrigger(true);
  other->gameObject()->AddComponent<Contacts>(&scene.lines);
  // A body whose only collider is a trigger, inside both triggers.
  GameObject* probe = GameObject::Create("probe");
  probe->transform()->SetPosition({0, 0.5f, 0});
  // The probe's collider is a trigger, so it stays silent with the two coins, which are triggers
  // as well, and reports only with the solid wall.
  probe->AddComponent<BoxCollider>()->SetTrigger(true);
  probe->AddComponent<Rigidbody>()->SetUseGravity(false);
  probe->AddComponent<Contacts>(&scene.lines);
  Steps(5);
  EXPECT_EQ(Sorted(scene.lines), Sorted({"wall: trigger enter probe", "probe: trigger enter wall"}))
      << "only the static solid and the body's trigger meet";
}

TEST_F(TriggerTest, ALandingReportsTheRelativeVelocityAndLeavingEndsTheCollision) {
  Floor(0, "ground")->gameObject()->AddComponent<Contacts>(&scene.lines);
  // At x = 5 the car is clear of the coin, so only the ground can add lines.
  scene.car->SetPosition({5, 1, 0});
  scene.car->SetVelocity({0, -6, 0});
  auto* recorder = scene.car->GetComponent<Contacts>();
  Steps(20);
  ASSERT_EQ(Sorted(scene.lines), Sorted({"ground: collision enter car", "car: collision enter ground"}));
  // The value seen by the car is the other's velocity minus its own: 0 - (-6) = 6 upward. With
  // gravity off the speed at landing is still the 6 it was given.
  EXPECT_EQ(recorder->lastRelative, Vector3(0, 6, 0));
  scene.lines.clear();
  scene.car->SetVelocity({0, 3, 0});
  Steps(5);
  EXPECT_EQ(Sorted(scene.lines), Sorted({"ground: collision exit car", "car: collision exit ground"}));
}

TEST_F(TriggerTest, AKinematicBodyFollowsItsTransformPushesNothingAndStillMeetsTriggers) {
  // The fixture turned gravity off; it is turned on again so that the constant height of the mover
  // means something.
  Engine::Physics::SetGravity({0, -9.81f, 0});
  Floor(-2);
  GameObject* mover = GameObject::Create("mover");
  mover->transform()->SetPosition({-3, 0.5f, 0});
  mover->AddComponent<BoxCollider>();
  auto* body = mover->AddComponent<Rigidbody>();
  body->SetKinematic(true);
  mover->AddComponent<Contacts>(&scene.lines);
  scene.car->SetPosition({-1.5f, 0, 0});  // in the mover's way
  scene.car->SetUseGravity(false);
  // The mover goes from -3 to -0.1, through the car and into the coin. It ends inside the coin, so
  // an enter is expected but no exit, and passing through the car leaves no collision line.
  for (int i = 0; i < 30; ++i) {
    mover->transform()->SetPosition({-3 + 0.1f * i, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(mover->transform()->position().y, 0.5f) << "no gravity";
  }
  EXPECT_EQ(scene.car->position(), Vector3(-1.5f, 0, 0)) << "not pushed";
  EXPECT_EQ(Sorted(scene.lines), Sorted({"coin: trigger enter mover", "mover: trigger enter coin"}));
}

// ---- rays ----

TEST_F(PhysicsTest, RaysHitBoxesExactlyThroughRotationsAndScales) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 1, 1});
  // Local x becomes world -z (scaled by 2): the child box spans world z in [-3, -1], y in [0, 1].
  BoxCollider* child = Box("child", {1, 0.5f, 0}, {1, 1, 1}, parent);
  BoxCollider* plain = Box("plain", {0, 0.5f, 0}, {1, 1, 1});
  struct Case {
    Vector3 origin, direction;
    BoxCollider* collider;
    Vector3 point, normal;
    float distance;
  };
  // The fourth case has a direction of length 2 and still expects 4, the distance from y = 5 to
  // the top at 1: distances are in world units whatever the length of the direction.
  const Case cases[] = {
      {{0, 5, 0}, {0, -1, 0}, plain, {0, 1, 0}, {0, 1, 0}, 4},
      {{0.2f, 1.001f, -0.3f}, {0, -1, 0}, plain, {0.2f, 1, -0.3f}, {0, 1, 0}, 0.001f},
      {{-3, 0.5f, 0}, {1, 0, 0}, plain, {-0.5f, 0.5f, 0}, {-1, 0, 0}, 2.5f},
      {{10, 5, -2}, {0, -2, 0}, child, {10, 1, -2}, {0, 1, 0}, 4},
      {{10, 0.5f, 5}, {0, 0, -1}, child, {10, 0.5f, -1}, {0, 0, 1}, 6},
      {{12, 0.5f, -2.5f}, {-1, 0, 0}, child, {10.5f, 0.5f, -2.5f}, {1, 0, 0}, 1.5f},
  };
  for (const Case& c : cases) {
    auto hit = Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    EXPECT_EQ(hit->collider, c.collider);
    EXPECT_EQ(hit->transform, c.collider->transform());
    EXPECT_EQ(hit->gameObject, c.collider->gameObject());
    EXPECT_NEAR(hit->distance, c.distance, 1e-5);
    // Point and normal are compared with a tolerance because the child goes through a rotation and
    // a scale.
    for (auto [got, want] : {std::pair{hit->point, c.point}, std::pair{hit->normal, c.normal}}) {
      EXPECT_NEAR(got.x, want.x, 1e-5);
      EXPECT_NEAR(got.y, want.y, 1e-5);
      EXPECT_NEAR(got.z, want.z, 1e-5);
    }
  }
  // Exact on an axis-aligned top face.
  auto top = Raycast({0.25f, 3, 0.25f}, {0, -1, 0});
  ASSERT_TRUE(top);
  EXPECT_EQ(top->normal, Vector3(0, 1, 0));
  EXPECT_EQ(top->point, Vector3(0.25f, 1, 0.25f));
}

TEST_F(PhysicsTest, RaysStartingOnAFaceHitAtZeroAndInsideMiss) {
  Box("box", {0, 0.5f, 0}, {1, 1, 1});
  // This second box shows that the ray from inside the first one goes on and does not simply end.
  Box("below", {0, -5, 0}, {1, 1, 1});
  auto onFace = Raycast({0, 1, 0}, {0, -1, 0});
  ASSERT_TRUE(onFace);
  EXPECT_EQ(onFace->distance, 0);
  EXPECT_EQ(onFace->collider->name(), "box");
  auto inside = Raycast({0, 0.5f, 0}, {0, -1, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->collider->name(), "below") << "the box it starts in is not hit";
  EXPECT_FALSE(Raycast({0, 3, 0}, {0, -1, 0}, 1.5f)) << "maxDistance is respected";
  // The top face is exactly 2 below the origin, so a limit equal to the distance still hits, while
  // 1.5 falls short.
  auto reach = Raycast({0, 3, 0}, {0, -1, 0}, 2.0f);
  ASSERT_TRUE(reach);
  EXPECT_EQ(reach->distance, 2);
}

TEST_F(PhysicsTest, RaysSkipWhatTheFilterAndTheStateOfColliderSay) {
  Floor(-10, "floor");
  BoxCollider* trigger = Box("trigger", {0, 4.5f, 0}, {1, 1, 1});
  trigger->SetTrigger(true);
  Rigidbody* body = Capsule("body", {0, 2, 0});
  body->SetUseGravity(false);
  // A miss reads as "none", so a wrong result shows a name in the failure text.
  auto name = [](const std::optional<Engine::RaycastHit>& hit) { return hit ? hit->collider->name() : "none"; };
  const Vector3 from{0, 10, 0}, down{0, -1, 0};
  EXPECT_EQ(name(Raycast(from, down)), "body");
  // The trigger lies above the body, at 4 to 5, and is passed over unless asked for.
  EXPECT_EQ(name(Raycast(from, down, INFINITY, {.hitTriggers = true})), "trigger");
  // Leaving out the body lets the ray reach the floor, whose top is at -10.
  EXPECT_EQ(name(Raycast(from, down, INFINITY, {.ignoreBody = body})), "floor");

  // Created, activated and moved in this frame: hit at once; deactivated or disabled: not.
  BoxCollider* late = Box("late", {0, 6.5f, 0}, {1, 1, 1});
  // No step is made in this test, so each query has to reflect the objects as they stand at the
  // time of the call.
  EXPECT_EQ(name(Raycast(from, down)), "late");
  late->gameObject()->SetActive(false);
  EXPECT_EQ(name(Raycast(from, down)), "body");
  late->gameObject()->SetActive(true);
  EXPECT_EQ(name(Raycast(from, down)), "late");
  late->transform()->SetPosition({5, 6.5f, 0});
  EXPECT_EQ(name(Raycast(from, down)), "body");
  EXPECT_EQ(name(Raycast({5, 10, 0}, down)), "late");
  late->SetEnabled(false);
  EXPECT_EQ(name(Raycast({5, 10, 0}, down)), "floor");
  body->SetPosition({3, 0, 0});
  EXPECT_EQ(name(Raycast(from, down)), "floor") << "a teleported body is where it was put";
  EXPECT_EQ(name(Raycast({3, 10, 0}, down)), "body");
}

// ---- determinism ----

std::vector<Vector3> Script() {
  // Each run has its own world, which ends on return, so nothing can carry over from the first run
  // to the second.
  World world;
  Engine::Physics::SetGravity({0, -9.81f, 0});
  for (int i = 0; i < 10; ++i) {
    GameObject* step = GameObject::Create("step");
    // The boxes are 3 wide and 3 apart, each 0.03 lower than the last, which makes a closed row of
    // small steps.
    step->transform()->SetPosition({i * 3.0f, -0.5f - 0.03f * i, 0});
    step->AddComponent<BoxCollider>()->SetSize({3, 1, 6});
  }
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 3; ++i) {
    GameObject* object = GameObject::Create("body");
    object->transform()->SetPosition({0.5f * i, 1.0f + i, 0.3f * i});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.2f);
    capsule->SetHeight(1.2f);
    // Rotation is left free here, so the turning of the bodies also takes part in the comparison.
    auto* body = object->AddComponent<Rigidbody>();
    body->SetDrag(0.1f);
    bodies.push_back(body);
  }
  for (int s = 0; s < 10000; ++s) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      // The phase climbs from 0 to 0.995 over 200 steps and starts again, so the push keeps
      // changing. Sideways, bodies with odd and even index are pushed in opposite directions, and
      // both change direction as the phase passes 0.5.
      const float phase = static_cast<float>(s % 200) / 200;
      bodies[i]->AddForce({3.0f * phase, 0, (i % 2 ? 1.0f : -1.0f) * (0.5f - phase)});
      // At steps 0, 2500, 5000 and 7500 the bodies are put back at their starting points, so
      // teleports are covered too. Their velocity is not reset.
      if (s % 2500 == 0) bodies[i]->SetPosition({0.5f * i, 1.0f + i, 0.3f * i});
    }
    world.Step(STEP);
  }
  std::vector<Vector3> out;
  // Positions are copied out as values, since the bodies do not outlive this world.
  for (Rigidbody* body : bodies) out.push_back(body->position());
  return out;
}

TEST(PhysicsDeterminism, TheSameScriptGivesBitIdenticalPositionsInEveryWorld) {
  const auto first = Script();
  const auto second = Script();
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than a tolerance: one differing bit after 10000 steps fails, even
  // 0 against -0.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(Vector3)), 0) << i;
}

// ---- bad input ----

TEST_F(PhysicsTest, BadValuesAreRefusedAndLoggedAndTheOldValueKept) {
  Rigidbody* body = Capsule("car", {0, 0, 0});
  auto* capsule = body->GetComponent<CapsuleCollider>();
  auto* box = GameObject::Create("box")->AddComponent<BoxCollider>();
  // Mass is set to 3 first, so the check at the end can tell that this value was kept.
  body->SetMass(3);
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"mass", [&] { body->SetMass(0); }},
      {"mass", [&] { body->SetMass(-1); }},
      {"drag", [&] { body->SetDrag(-0.5f); }},
      {"force", [&] { body->AddForce({NAN, 0, 0}); }},
      {"force", [&] { body->AddRelativeForce({0, INFINITY, 0}); }},
      {"radius", [&] { capsule->SetRadius(-1); }},
      {"height", [&] { capsule->SetHeight(-1); }},
      {"size", [&] { box->SetSize({1, -1, 1}); }},
  };
  // The log is checked right after each call, so every refusal needs its own error entry that
  // mentions the value concerned.
  for (const auto& c : cases) {
    c.call();
    world.ExpectLog(Level::Error, c.what);
  }
  EXPECT_EQ(body->mass(), 3);
  EXPECT_EQ(body->drag(), 0);
  // The refused NaN and infinite forces must not have entered the sum, where they would spoil the
  // next step.
  EXPECT_EQ(body->pendingForce(), Vector3());
  EXPECT_EQ(capsule->radius(), RADIUS);
  EXPECT_EQ(capsule->height(), HEIGHT);
  EXPECT_EQ(box->size(), Vector3::one());
}

TEST_F(PhysicsTest, GravityIsSettableAndResetForEachWorld) {
  // Other tests change gravity, so finding the default here means that a new world sets it again.
  EXPECT_EQ(Engine::Physics::gravity(), Vector3(0, -9.81f, 0));
  Engine::Physics::SetGravity({0, -1, 0});
  Rigidbody* body = Capsule("body", {0, 10, 0});
  Steps(1);
  // One step of 0.02 s at gravity -1 gives -0.02, so the new value takes effect from the very next
  // step.
  EXPECT_NEAR(body->velocity().y, -0.02f, 1e-6);
}

}  // namespace
}  // namespace EngineTest
