// Component bases: the self-creating singleton, the routine runner, web-image cancel keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/utils/BaseBehaviour.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/MonoSingleton.h"
#include "core/utils/WebImage.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/HttpFake.h"
#include "engine/Texture.h"
#include "engine/Routine.h"
#include "engine/Scenes.h"
#include "engine/Transform.h"

namespace CoreTest {

// Checks the component base classes: one singleton per type, routines run for plain objects, and
// image requests cancelled with their owner. Each test builds its own World, whose end resets the
// singletons' static state, while the plain globals of this code have to be reset by hand. The
// singleton tests count Init calls to show that an instance is set up once, however it came to
// exist. The request tests record deliveries through free functions, so a missing delivery can be
// traced to a cancelled key.
int g_inits = 0;  // Init calls across every singleton type below; reset by each test

// The type's full name, with its namespace, becomes the name of the object created for it, so
// moving or renaming this class breaks the check on "CoreTest.Counter".
class Counter : public ZQCore::Utils::MonoSingleton<Counter> {
 public:
  int value = 0;

 protected:
  void Init() override { ++g_inits; }
};

class Vehicle : public ZQCore::Utils::MonoSingleton<Vehicle> {
 protected:
  void Init() override { ++g_inits; }
};
// Inherits the singleton of Vehicle and has none of its own, so a Truck takes the single Vehicle
// place.
class Truck : public Vehicle {};

// Asks for the singleton from its own wake, before later objects of the scene have woken.
class EarlyCaller : public Engine::Component {
 public:
  Counter* seen = nullptr;
  // Stays at -1 if the component never woke, which keeps that apart from a wake that saw no Init.
  int initsSeen = -1;

 protected:
  void Awake() override {
    seen = Counter::Instance();
    // Read straight after Instance returns, to show that Init had already run by then and did not
    // wait for the singleton's own wake.
    initsSeen = g_inits;
  }
};

namespace {

using Engine::GameObject;
using Engine::Object;
using Engine::Ref;
using Engine::Testing::World;
using ZQCore::Utils::CoroutineHelper;
using ZQCore::Utils::WebImage;

class MonoSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { g_inits = 0; }
};

TEST_F(MonoSingletonTest, InstanceCreatesATemporaryInstanceNamedAfterTheFullTypeAndInitsOnce) {
  World world;
  // Asking whether the instance exists must not create it, so this comes before the first call to
  // Instance.
  EXPECT_FALSE(CoroutineHelper::Exist());
  CoroutineHelper* helper = CoroutineHelper::Instance();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->name(), "ZQCore.Utils.CoroutineHelper");
  EXPECT_TRUE(CoroutineHelper::isTemporaryInstance());
  EXPECT_TRUE(CoroutineHelper::Exist());
  EXPECT_TRUE(helper->gameObject()->survivesSceneLoad());
  EXPECT_EQ(CoroutineHelper::Instance(), helper);

  Counter* counter = Counter::Instance();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->name(), "CoreTest.Counter");
  // Neither a further use nor the frames that follow may run Init again; the count at the end must
  // still be 1.
  counter->Touch();
  world.Frames(2);
  EXPECT_EQ(Counter::Instance(), counter);
  EXPECT_EQ(g_inits, 1);
}

// Run twice: whichever runs second checks that the first one's statics were reset.
class MonoSingletonStatics : public MonoSingletonTest, public ::testing::WithParamInterface<int> {};

// The run leaves a value of 7 and a world that has quit. If either lasted into the second run, the
// value would not be 0 or Instance would answer null.
TEST_P(MonoSingletonStatics, StartFromTheirDefaultsInEveryTest) {
  World world;
  EXPECT_FALSE(Counter::Exist());
  EXPECT_FALSE(Counter::isTemporaryInstance());
  ASSERT_NE(Counter::Instance(), nullptr);
  EXPECT_EQ(Counter::Instance()->value, 0);
  EXPECT_EQ(g_inits, 1) << "Init runs again in a new test";
  Counter::Instance()->value = 7;
  world.Quit();
  EXPECT_EQ(Counter::Instance(), nullptr);
}

// The parameter values are not used. Two of them are given just to make the same test run twice in
// one process.
INSTANTIATE_TEST_SUITE_P(Twice, MonoSingletonStatics, ::testing::Values(1, 2));

TEST_F(MonoSingletonTest, InstanceTakesASceneSingletonThatHasNotWokenAndItsWakeDoesNotInitAgain) {
  World world;
  Engine::Scenes::Register("Main", [] {
    // Created before the singleton's object so that it wakes first and asks while the other
    // component is still asleep.
    GameObject::Create("caller")->AddComponent<EarlyCaller>();
    GameObject::Create("placed")->AddComponent<Counter>();
  });
  Engine::Scenes::LoadScene("Main");

  auto* caller = Object::FindObjectOfType<EarlyCaller>();
  ASSERT_NE(caller, nullptr);
  // Guards against a null answer, so a failure shows up in the assertion below instead of as a
  // crash.
  GameObject* placed = caller->seen ? caller->seen->gameObject() : nullptr;
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->name(), "placed");
  EXPECT_EQ(caller->initsSeen, 1) << "Init ran when Instance took it";
  EXPECT_EQ(g_inits, 1) << "its own wake did not run Init again";
  // An instance found in the scene is not a temporary one. It is still kept across scene loads,
  // like one that was created on demand.
  EXPECT_FALSE(Counter::isTemporaryInstance());
  EXPECT_TRUE(placed->survivesSceneLoad());
  EXPECT_EQ(Counter::Instance(), caller->seen);
}

TEST_F(MonoSingletonTest, ADuplicateComponentIsDestroyedOnWakingWhileItsObjectStays) {
  World world;
  Counter* first = Counter::Instance();
  first->value = 3;

  GameObject* later = GameObject::Create("later");
  // The wake runs inside AddComponent, so the duplicate is already destroyed when the pointer
  // comes back. The pointer is not null, and only the Ref made from it can tell that the component
  // is dead.
  Counter* duplicate = later->AddComponent<Counter>();
  ASSERT_NE(duplicate, nullptr);
  Ref<Counter> duplicateRef = duplicate;
  EXPECT_FALSE(duplicateRef.alive()) << "destroyed at once, inside its wake";
  EXPECT_EQ(later->GetComponent<Counter>(), nullptr);
  // Gives any delayed destruction a frame to happen, so the next check shows that the object
  // itself was really spared.
  world.Step();
  EXPECT_TRUE(Ref<GameObject>(later).alive());
  EXPECT_EQ(Counter::Instance(), first);
  EXPECT_EQ(first->value, 3);
  EXPECT_EQ(g_inits, 1);
}

TEST_F(MonoSingletonTest, ExistIsFalseOnceTheObjectIsDestroyed) {
  World world;
  Counter* counter = Counter::Instance();
  Object::Destroy(counter->gameObject());
  // Destroy takes effect with the frame, so the world has to step before the singleton is asked
  // about.
  world.Step();
  EXPECT_FALSE(Counter::Exist());
}

// Quit reaches it after the singleton's own quit callback; it drops the singleton and asks again.
class LateQuitter : public Engine::Component {
 public:
  // The results go out through pointers to the test's own variables, because the component itself
  // is gone once the world has quit.
  LateQuitter(bool* asked, Counter** answer) : asked_(asked), answer_(answer) {}

 protected:
  void OnApplicationQuit() override {
    // Removes the instance at once, so the next call to Instance has nothing to return and would
    // have to create a new one if quitting did not prevent it.
    Object::DestroyImmediate(Counter::Instance()->gameObject());
    *asked_ = true;
    *answer_ = Counter::Instance();
  }

 private:
  bool* asked_;
  Counter** answer_;
};

TEST_F(MonoSingletonTest, InstanceDuringAndAfterQuitAnswersNoneAndCreatesNothing) {
  World world;
  // The singleton is created before the quitter, which puts its quit callback first. LateQuitter
  // relies on that order.
  ASSERT_NE(Counter::Instance(), nullptr);
  bool asked = false;
  Counter* answer = nullptr;
  GameObject::Create("quitter")->AddComponent<LateQuitter>(&asked, &answer);
  world.Quit();
  // Without this check, a callback that never ran would also leave the answer null and the test
  // would pass.
  EXPECT_TRUE(asked);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(Counter::Instance(), nullptr);
  EXPECT_EQ(world.engine().liveObjectCount(), 0u);
  EXPECT_EQ(g_inits, 1);
}

// Each block has its own world, so the Truck of the first is gone before the second asks for a
// plain Vehicle. The Init count is not reset between them and adds up to 2.
TEST_F(MonoSingletonTest, GetTypedInstanceCreatesTheDerivedTypeOrAnswersNoneForTheBase) {
  {
    World world;
    Truck* truck = Vehicle::GetTypedInstance<Truck>();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name(), "CoreTest.Truck");
    EXPECT_EQ(Vehicle::Instance(), truck);
  }
  {
    World world;
    ASSERT_NE(Vehicle::Instance(), nullptr);
    EXPECT_EQ(Vehicle::GetTypedInstance<Truck>(), nullptr) << "the instance is a plain Vehicle";
  }
  EXPECT_EQ(g_inits, 2) << "once per world";
}

// Never ends by itself, so it has to be stopped, and the counter it points to must stay valid
// until then.
Engine::Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await Engine::NextFrame();
  }
}

TEST(CoroutineHelper, RunsAndStopsTheRoutinesOfPlainObjects) {
  World world;
  int frames = 0;
  Engine::RoutineHandle handle = CoroutineHelper::Instance()->Run(CountFrames(&frames));
  EXPECT_EQ(frames, 1) << "runs to its first wait at once";
  // One count from the start plus three frames gives 4. After the stop, three more frames must
  // leave it there.
  world.Frames(3);
  EXPECT_EQ(frames, 4);
  CoroutineHelper::Instance()->Stop(handle);
  world.Frames(3);
  EXPECT_EQ(frames, 4);
  EXPECT_FALSE(handle.running());
}

class Widget : public ZQCore::Utils::BaseBehaviour {};

// Deliveries to free functions: only a cancel, not a dead owner, can keep them from being called.
std::vector<std::string> g_delivered;
// Records whether a texture came with the call, so a delivery without an image is not mistaken for
// a good one.
void Loaded(std::shared_ptr<Engine::Texture2D> texture, bool) { g_delivered.push_back(texture ? "texture" : "none"); }
void LoadFailed(const std::string& error) { g_delivered.push_back("failed: " + error); }

std::string Png() {
  return Engine::Files::ReadAll(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png").value_or("");
}

TEST(BaseBehaviour, CancelsTheKeysOfItsRequestsOnceWhenDestroyed) {
  World world;
  g_delivered.clear();
  // The reply takes three frames, so the requests are still open when the widget is destroyed and
  // there is something left to cancel.
  world.http().Script("https://cdn.test/*", Engine::Http::FakeReply::Status(200, Png()).AfterFrames(3));
  Widget* widget = GameObject::Create("widget")->AddComponent<Widget>();
  widget->ImageRequest("https://cdn.test/a.png", Loaded, LoadFailed, {}, "keyA", 10);
  widget->ImageRequest("https://cdn.test/b.png", Loaded, LoadFailed, {}, "");
  widget->ImageRequest("https://cdn.test/c.png", Loaded, LoadFailed, {}, "keyC");
  // Another requester of the same image, under its own key, is still served.
  WebImage::Request("https://cdn.test/c.png", Loaded, LoadFailed, {}, "other", WebImage::NO_TIMEOUT);

  const auto& sent = world.http().sent();
  // Four requests lead to two downloads: b.png has an empty key and is not sent, and the two
  // requests for c.png share one.
  ASSERT_EQ(sent.size(), 2u) << "an empty cancel key is passed on and ignored";
  EXPECT_EQ(sent[0].request.url, "https://cdn.test/a.png");
  EXPECT_EQ(sent[1].request.url, "https://cdn.test/c.png");

  Object::Destroy(widget);
  world.Frames(5);
  // The one delivery belongs to the key "other". The keys of the widget were cancelled without
  // even a failure call, and cancelling "keyC" did not end the download it shared.
  EXPECT_EQ(g_delivered, (std::vector<std::string>{"texture"}));
}

// All three requests name the same image, but only "keyA" is a usable key. Destroying a widget
// whose key was empty, and one that asked for nothing, must leave that request alone, so one
// download gives one delivery.
TEST(BaseBehaviour, AComponentWithoutCancelKeysCancelsNothing) {
  World world;
  g_delivered.clear();
  world.http().Script("https://cdn.test/*", Engine::Http::FakeReply::Status(200, Png()).AfterFrames(2));
  WebImage::Request("https://cdn.test/a.png", Loaded, LoadFailed, {}, "", WebImage::NO_TIMEOUT);
  WebImage::Request("https://cdn.test/a.png", Loaded, LoadFailed, {}, "keyA", WebImage::NO_TIMEOUT);
  Widget* keyless = GameObject::Create("keyless")->AddComponent<Widget>();
  keyless->ImageRequest("https://cdn.test/a.png", Loaded, LoadFailed, {}, "");
  Widget* idle = GameObject::Create("idle")->AddComponent<Widget>();
  Object::Destroy(keyless);
  Object::Destroy(idle);
  world.Frames(4);
  EXPECT_EQ(g_delivered, (std::vector<std::string>{"texture"}));
  EXPECT_EQ(world.http().sent().size(), 1u);
}

}  // namespace
}  // namespace CoreTest
