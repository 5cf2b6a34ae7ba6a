// Component hooks, build-then-wake, activation, destroy and finds.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "engine/detail/Hooks.h"
#include "Probe.h"

namespace ZQCore::Utils {
// Kept outside the anonymous namespace so that its full name consists of plain namespace parts,
// which TypeNamesAreDotted compares exactly.
class CoroutineHelper : public Engine::Component {};
}  // namespace ZQCore::Utils

namespace EngineTest {
namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Object;
using Engine::Ref;
using Engine::Testing::World;
using Level = Engine::Log::Level;

TEST(Lifecycle, HooksRunInFrameOrderFromCreationToDeferredDestroy) {
  // Declared before the world, here and in the tests below, because locals are destroyed in
  // reverse order: probes hold a pointer to this log and may still write to it while the world is
  // torn down.
  Lines lines;
  World world;
  Engine::Time::SetFixedDeltaTime(World::FRAME);  // one physics step per frame
  GameObject* object = GameObject::Create("object");
  object->AddComponent<Probe>(&lines, "p");
  EXPECT_EQ(lines, (Lines{"p.Awake", "p.OnEnable"})) << "wake and enable run inside AddComponent";

  lines.clear();
  world.Step();
  EXPECT_EQ(lines, (Lines{"p.Focus(true)", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}))
      << "the first focus gain comes before frame 1";

  lines.clear();
  // The handle is checked instead of the raw pointer, which must not be used once the frame that
  // carries out the destroy has ended.
  Ref<GameObject> handle = object;
  Object::Destroy(object);
  EXPECT_TRUE(handle) << "destroy waits for the end of the frame";
  world.Step();
  // The doomed object still gets its full frame of hooks; OnDisable and OnDestroy come after
  // LateUpdate. Start is absent because it already ran in the first frame.
  EXPECT_EQ(lines, (Lines{"p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
}

// A component added during the frame meets its first-frame hook before its first physics step.
class Spawner : public Component {
 public:
  explicit Spawner(Lines* lines) : lines_(lines) {}
  void Update() override {
    // Spawns once only. A second "late" probe in the next frame would write under the same label
    // and spoil the exact list the test compares.
    if (spawned_) return;
    spawned_ = true;
    GameObject::Create("late")->AddComponent<Probe>(lines_, "late");
  }

 private:
  Lines* lines_;
  bool spawned_ = false;
};

TEST(Lifecycle, FirstFrameHookRunsBeforeTheFirstPhysicsStep) {
  Lines lines;
  World world;
  // Created before frame 1 with a frame long enough for three physics steps.
  GameObject::Create("early")->AddComponent<Probe>(&lines, "early");
  GameObject::Create("spawner")->AddComponent<Spawner>(&lines);
  // The fixed step is left at its default here: 0.06 s yields three FixedUpdate calls, and the
  // 0.02 s frame further down yields one.
  world.Step(0.06);
  EXPECT_EQ(Only(lines, "early."), (Lines{"early.Awake", "early.OnEnable", "early.Focus(true)", "early.Start", "early.FixedUpdate",
                                          "early.FixedUpdate", "early.FixedUpdate", "early.Update", "early.LateUpdate"}));
  // The probe was created inside Update, so it wakes and enables at once but gets not even
  // LateUpdate in that frame. Its Start waits for the next frame, where it precedes FixedUpdate.
  EXPECT_EQ(Only(lines, "late."), (Lines{"late.Awake", "late.OnEnable"})) << "no first-frame hook in the creating frame";
  world.Step(0.02);
  EXPECT_EQ(Only(lines, "late."), (Lines{"late.Awake", "late.OnEnable", "late.Start", "late.FixedUpdate", "late.Update",
                                         "late.LateUpdate"}));
}

// Wakes record whether a component of another type was findable, and whether it had woken.
class Seeker : public Probe {
 public:
  Seeker(Lines* lines, std::string label) : Probe(lines, std::move(label)) {}
  void Awake() override;
  bool woke = false;
};

class Target : public Probe {
 public:
  using Probe::Probe;
  void Awake() override {
    // Set before the base call, so a search made by any later wake sees this target as woken.
    woke = true;
    Probe::Awake();
  }
  bool woke = false;
};

// Defined after Target because the search and the read of woke need the complete type. The
// recorded text tells three states apart: no target exists, one exists but has not woken, or one
// has woken.
void Seeker::Awake() {
  Probe::Awake();
  Target* target = Object::FindObjectOfType<Target>();
  Record(target ? (target->woke ? "found woken target" : "found unwoken target") : "found nothing");
}

TEST(Lifecycle, InstantiateBuildsTheTreeThenWakesInTreeOrderThenEnables) {
  Lines lines;
  World world;
  // The builder runs again for each Instantiate call and captures the log by reference, so the log
  // must outlive every use of the template.
  Engine::Templates::Register<Seeker>("Trees/Car", [&lines] {
    GameObject* root = GameObject::Create("car");
    root->AddComponent<Seeker>(&lines, "root");
    GameObject* wheel = GameObject::Create("wheel");
    GameObject* body = GameObject::Create("body");
    // Added out of tree order: the wake order must not follow the add order.
    body->AddComponent<Probe>(&lines, "body");
    wheel->AddComponent<Target>(&lines, "wheel");
    // Attaching wheel before body makes it the earlier sibling, and that is the order the wakes
    // follow, although body received its component first.
    wheel->transform()->SetParent(root->transform());
    body->transform()->SetParent(root->transform());
    GameObject* spare = GameObject::Create("spare");
    spare->AddComponent<Probe>(&lines, "spare");
    spare->transform()->SetParent(body->transform());
    // Inactive before the build ends, so spare takes no part in the wake and is missing from the
    // first list.
    spare->SetActive(false);
    return root;
  });
  GameObject* car = Engine::Templates::Instantiate("trees/car");  // case-insensitive after exact
  ASSERT_NE(car, nullptr);
  // The root wakes first yet already finds the wheel's target, unwoken: the whole tree exists
  // before any Awake runs. Likewise every Awake comes before the first OnEnable.
  EXPECT_EQ(lines, (Lines{"root.Awake", "root.found unwoken target", "wheel.Awake", "body.Awake", "root.OnEnable",
                          "wheel.OnEnable", "body.OnEnable"}));

  lines.clear();
  car->transform()->Find("body/spare")->gameObject()->SetActive(true);
  EXPECT_EQ(lines, (Lines{"spare.Awake", "spare.OnEnable"})) << "an inactive object wakes on first activation";

  lines.clear();
  // The second car's root searches while the first car is still alive. The first car's wheel is
  // the older target and woke long ago, so the search returns that one and not the new car's
  // unwoken wheel.
  ASSERT_NE(Engine::Templates::Instantiate("Trees/Car", car->transform()), nullptr);
  EXPECT_EQ(Only(lines, "root.found"), (Lines{"root.found woken target"}));
}

TEST(Lifecycle, ComponentsThatNeverWokeGetNoHooksAtAll) {
  Lines lines;
  World world;
  Engine::Time::SetFixedDeltaTime(World::FRAME);
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  // The child itself is active, but its parent is not, so adding the component does not wake it.
  child->AddComponent<Probe>(&lines, "child");
  world.Frames(3);
  Object::Destroy(parent);
  world.Step();
  // Destroying the parent takes the child along, yet even OnDisable and OnDestroy stay silent: a
  // component that never had Awake gets no closing hooks either.
  EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
}

TEST(Lifecycle, DeactivationDisablesTheSubtreeAndActivationReenablesWithoutASecondWakeOrStart) {
  Lines lines;
  World world;
  Engine::Time::SetFixedDeltaTime(1.0);  // no physics step in these frames
  GameObject* root = GameObject::Create("root");
  root->AddComponent<Probe>(&lines, "root");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  child->AddComponent<Probe>(&lines, "child");
  world.Step();
  lines.clear();

  root->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Deactivating the root leaves the child's own flag alone; only its state in the hierarchy
  // changes. That is why reactivating the root brings the child back without touching it.
  EXPECT_TRUE(child->activeSelf());
  world.Step();
  root->SetActive(true);
  world.Step();
  // Covers two steps: the one taken while inactive adds nothing, and the one after reactivation
  // adds Update and LateUpdate but no Awake or Start. Each phase runs root before child, and all
  // Updates finish before the first LateUpdate.
  EXPECT_EQ(lines, (Lines{"root.OnDisable", "child.OnDisable", "root.OnEnable", "child.OnEnable", "root.Update",
                          "child.Update", "root.LateUpdate", "child.LateUpdate"}));

  lines.clear();
  auto* probe = child->GetComponent<Probe>();
  probe->SetEnabled(false);
  world.Step();
  probe->SetEnabled(true);
  // Switching off the component alone stops its Update during the step. OnEnable appears without
  // another step, so it runs inside SetEnabled.
  EXPECT_EQ(Only(lines, "child."), (Lines{"child.OnDisable", "child.OnEnable"}));
}

// The duplicate of a singleton removes itself while waking.
class Single : public Probe {
 public:
  // The instance handle is shared by all Singles in a test, while self is separate for each, so
  // the test can watch one object's own handle go empty.
  Single(Lines* lines, std::string label, Ref<Single>* instance, Ref<Single>* self)
      : Probe(lines, std::move(label)), instance_(instance), self_(self) {}
  void Awake() override {
    Probe::Awake();
    *self_ = this;
    if (*instance_ && instance_->Get() != this) {
      // The self handle was filled above, before this call, so the test can see it become empty.
      // The return keeps the duplicate from overwriting the shared instance.
      DestroyImmediate(this);
      return;
    }
    *instance_ = this;
  }

 private:
  Ref<Single>* instance_;
  Ref<Single>* self_;
};

TEST(Lifecycle, DuplicateDestroyedNowInItsOwnWakeLeavesASafePointerAndAnEmptyHandle) {
  Lines lines;
  // These handles are declared before the world as well, since each Single keeps raw pointers to
  // them.
  Ref<Single> instance, firstSelf, duplicateSelf;
  World world;
  GameObject::Create("a")->AddComponent<Single>(&lines, "first", &instance, &firstSelf);
  GameObject* b = GameObject::Create("b");
  // AddComponent wakes the duplicate, which destroys itself before the call returns, so the
  // returned pointer already refers to a detached component.
  Single* duplicate = b->AddComponent<Single>(&lines, "dup", &instance, &duplicateSelf);

  ASSERT_NE(duplicate, nullptr);
  EXPECT_EQ(duplicate->gameObject(), b) << "the pointer stays readable until the frame ends";
  EXPECT_FALSE(duplicateSelf);
  EXPECT_EQ(duplicateSelf.Get(), nullptr);
  EXPECT_EQ(b->GetComponent<Single>(), nullptr) << "detached at once";
  EXPECT_TRUE(b->alive()) << "only the component goes";
  EXPECT_EQ(instance, firstSelf);
  // OnDestroy comes without OnDisable, because the component was never enabled.
  EXPECT_EQ(Only(lines, "dup."), (Lines{"dup.Awake", "dup.OnDestroy"})) << "no enable, no further hooks";
  world.Frames(2);
  EXPECT_EQ(Only(lines, "dup."), (Lines{"dup.Awake", "dup.OnDestroy"}));
}

TEST(Lifecycle, DestroyRunsChildrenFirstAndFindsSkipWhatIsGone) {
  Lines lines;
  World world;
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Probe>(&lines, "parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Ref<Probe> childProbe = child->AddComponent<Probe>(&lines, "child");
  GameObject* other = GameObject::Create("other");
  Probe* otherProbe = other->AddComponent<Probe>(&lines, "other");
  lines.clear();

  // Only the parent is named; the child goes with it, and its hooks run before the parent's.
  Object::Destroy(parent);
  EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 3u) << "still there until the frame ends";
  world.Step();
  // The text ".OnD" picks out both OnDisable and OnDestroy and leaves the frame hooks aside.
  EXPECT_EQ(Containing(lines, ".OnD"), (Lines{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(Object::FindObjectsOfType<Probe>(), (std::vector<Probe*>{otherProbe}));

  // No step follows: an immediate destroy must hide the component from searches and from
  // GetComponent at once, while its object stays.
  Object::DestroyImmediate(otherProbe);
  EXPECT_EQ(Object::FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(other->GetComponent<Probe>(), nullptr);
}

TEST(Lifecycle, FindsReturnActiveComponentsInCreationOrder) {
  Lines lines;
  World world;
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  Probe* b = second->AddComponent<Probe>(&lines, "b");
  Probe* a = first->AddComponent<Probe>(&lines, "a");  // created later, on the older object
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  Probe* c = hidden->AddComponent<Probe>(&lines, "c");

  EXPECT_EQ(Object::FindObjectsOfType<Probe>(), (std::vector<Probe*>{b, a}));
  // Passing true also returns components on inactive objects. The hidden one, c, was created last
  // and so comes last.
  EXPECT_EQ(Object::FindObjectsOfType<Probe>(true), (std::vector<Probe*>{b, a, c}));
  EXPECT_EQ(Object::FindObjectOfType<Probe>(), b);
}

// Not derived from Component, so a search for it has to cast across to another base of the found
// object.
class Shiny {
 public:
  virtual ~Shiny() = default;
};
// With two bases, the Shiny part lies at a different address from the Target part. A search that
// reused the component's address without a cast would return a wrong pointer.
class ShinyTarget : public Target, public Shiny {
 public:
  using Target::Target;
};

// Whether a class is the one asked for is remembered per class: asked again, and after objects come
// and go, the answers stay those of a cast.
TEST(Lifecycle, FindsTakeDerivedClassesAndInterfacesAndAnswerAlikeWhenAskedAgain) {
  Lines lines;
  World world;
  GameObject* holder = GameObject::Create("holder");
  Probe* probe = holder->AddComponent<Probe>(&lines, "probe");
  Target* target = holder->AddComponent<Target>(&lines, "target");
  ShinyTarget* shiny = GameObject::Create("shiny")->AddComponent<ShinyTarget>(&lines, "shiny");
  // The second round repeats each question, hits and misses alike, so a remembered answer is
  // compared with the same expectations as a fresh one.
  for (int asking = 0; asking < 2; ++asking) {
    EXPECT_EQ(Object::FindObjectsOfType<Probe>(), (std::vector<Probe*>{probe, target, shiny}));
    EXPECT_EQ(Object::FindObjectsOfType<Target>(), (std::vector<Target*>{target, shiny}));
    EXPECT_EQ(Object::FindObjectsOfType<Shiny>(), (std::vector<Shiny*>{shiny}));
    EXPECT_EQ(Object::FindObjectOfType<ShinyTarget>(), shiny);
    EXPECT_EQ(holder->GetComponent<Target>(), target);
    EXPECT_EQ(holder->GetComponent<Shiny>(), nullptr);
  }
  Object::Destroy(target);
  world.Step();
  // Added to the older object but created last, so it follows shiny in the lists below.
  ShinyTarget* later = holder->AddComponent<ShinyTarget>(&lines, "later");
  EXPECT_EQ(Object::FindObjectsOfType<Target>(), (std::vector<Target*>{shiny, later}));
  EXPECT_EQ(Object::FindObjectsOfType<Shiny>(), (std::vector<Shiny*>{shiny, later}));
  // The same holder answered null for this type before. A miss belongs to the classes it carried
  // then, not to the object, so the new component must be found.
  EXPECT_EQ(holder->GetComponent<Shiny>(), later);
}

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("wheel fell off"); }
};

TEST(Lifecycle, AHookThatThrowsIsLoggedWithItsTypeAndTheFrameGoesOn) {
  Lines lines;
  World world;
  GameObject::Create("bad")->AddComponent<Thrower>();
  GameObject::Create("good")->AddComponent<Probe>(&lines, "good");
  world.Frames(2);
  // The throwing component was created first, yet the good one still gets its Update in both
  // frames.
  EXPECT_EQ(Only(lines, "good.Update").size(), 2u);
  world.ExpectLog(Level::Error, "EngineTest.(anonymous namespace).Thrower.Update ('bad') threw: wheel fell off");
}

TEST(Lifecycle, TypeNamesAreDotted) {
  World world;
  auto* helper = GameObject::Create("h")->AddComponent<ZQCore::Utils::CoroutineHelper>();
  // The name taken from the live object and the one taken from the type alone must agree, with
  // each "::" turned into a dot.
  EXPECT_EQ(helper->typeName(), "ZQCore.Utils.CoroutineHelper");
  EXPECT_EQ(Engine::FullTypeName<ZQCore::Utils::CoroutineHelper>(), "ZQCore.Utils.CoroutineHelper");
}

TEST(Lifecycle, TransformsComposeAndReparentingKeepsTheWorldPose) {
  World world;
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalRotation(Engine::Quaternion::AngleAxis(90, Engine::Vector3::up()));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child");
  // Passing false keeps the local values as they are instead of preserving the world pose.
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition({0, 0, 1});
  const Engine::Vector3 world_ = child->transform()->position();
  // Scale, then rotation, then translation: local (0, 0, 1) doubles to (0, 0, 2), the 90 degree
  // turn about up carries it to (2, 0, 0), and adding the parent's (10, 0, 0) gives x = 12, z = 0.
  EXPECT_NEAR(world_.x, 12, 1e-4);
  EXPECT_NEAR(world_.z, 0, 1e-4);

  child->transform()->SetParent(nullptr);  // keeps the world pose
  EXPECT_NEAR(child->transform()->localPosition().x, 12, 1e-4);
  // The child's own scale was 1 under a parent scaled by 2, so keeping its world size without a
  // parent needs a local scale of 2.
  EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);

  parent->transform()->SetParent(child->transform());
  // The parent now hangs below the child, so this call would close a loop. It is refused with an
  // error, and the child stays a root.
  child->transform()->SetParent(parent->transform());
  world.ExpectLog(Level::Error, "cannot become a child of its own descendant");
  EXPECT_EQ(child->parent(), nullptr);
}

class Hit : public Probe {
 public:
  using Probe::Probe;
  void OnCollisionEnter(const Engine::Collision&) override { Record("Collision"); }
  void OnTriggerEnter(Engine::Collider*) override { Record("Trigger"); }
};

TEST(Lifecycle, CollisionHooksReachWokenComponentsOnActiveObjects) {
  Lines lines;
  World world;
  GameObject* object = GameObject::Create("car");
  Hit* hit = object->AddComponent<Hit>(&lines, "car");
  lines.clear();
  Engine::Collision collision;
  // The hooks are called directly, so no colliders or physics step are needed. The null collider
  // is fine here because the override ignores its argument.
  Engine::detail::Hooks::CollisionEnter(hit, collision);
  Engine::detail::Hooks::TriggerEnter(hit, nullptr);
  object->SetActive(false);
  Engine::detail::Hooks::CollisionEnter(hit, collision);
  // The third dispatch, made after deactivation, leaves no line: the log ends with OnDisable.
  EXPECT_EQ(lines, (Lines{"car.Collision", "car.Trigger", "car.OnDisable"}));
}

// Teardown: what OnDestroy tries to create is refused.
class Resurrector : public Component {
 public:
  explicit Resurrector(GameObject** created) : created_(created) {}
  void OnDestroy() override { *created_ = GameObject::Create("revenant"); }

 private:
  // Points at a variable of the test that outlives the world, because the result is written during
  // teardown.
  GameObject** created_;
};

TEST(Lifecycle, ObjectsCreatedDuringTeardownAreRefused) {
  // A non-null marker that is never dereferenced. Starting from null, the final check would pass
  // even if OnDestroy had never run; now it passes only if the hook ran and Create returned null.
  GameObject* created = reinterpret_cast<GameObject*>(1);
  {
    World world;
    // Nothing destroys the host explicitly, so its OnDestroy runs when the world goes out of scope
    // at the end of this block.
    GameObject::Create("host")->AddComponent<Resurrector>(&created);
    world.Step();
  }
  EXPECT_EQ(created, nullptr);
}

}  // namespace
}  // namespace EngineTest
