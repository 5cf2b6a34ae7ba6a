// Scenes (load, survivors, asynchronous activation) and templates.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scenes.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "Probe.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Object;
using Engine::Ref;
using Engine::Testing::World;
using Level = Engine::Log::Level;

// Adds the probe before setting the parent, so an object wakes as a root and moves under its
// parent afterwards.
GameObject* Make(Lines* lines, const char* name, GameObject* parent = nullptr) {
  GameObject* object = GameObject::Create(name);
  object->AddComponent<Probe>(lines, name);
  if (parent) object->transform()->SetParent(parent->transform());
  return object;
}

// The builders run again on each load and keep the pointer, so lines must outlive the registered
// scenes.
void RegisterScenes(Lines* lines) {
  Engine::Scenes::Register("Menu", [lines] {
    GameObject* keeper = Make(lines, "keeper");
    Make(lines, "keeperChild", keeper);
    Make(lines, "menu");
  });
  Engine::Scenes::Register("Game", [lines] { Make(lines, "game"); });
}

// Tests compare this list in order and also index the same search directly, such as [1] for
// keeperChild, so the search order matters to them.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (auto* probe : Object::FindObjectsOfType<Probe>()) names.push_back(probe->name());
  return names;
}

TEST(Scenes, LoadingReplacesTheSceneButSurvivorsAndTheirChildrenStay) {
  Lines lines;
  World world;
  RegisterScenes(&lines);
  Engine::Scenes::LoadScene("Menu");
  EXPECT_EQ(Engine::Scenes::activeSceneName(), "Menu");
  world.Step();
  // Marking a child marks its root.
  GameObject* keeperChild = Object::FindObjectsOfType<Probe>()[1]->gameObject();
  // Accepts a component as well as an object; the mark goes to the root, so keeper survives along
  // with its child.
  Object::DontDestroyOnLoad(keeperChild->GetComponent<Probe>());
  EXPECT_TRUE(keeperChild->root()->survivesSceneLoad());
  lines.clear();

  Engine::Scenes::LoadScene("game");  // case-insensitive after exact
  EXPECT_EQ(Engine::Scenes::activeSceneName(), "Game");
  // The old scene is torn down before the new one is built, and the survivors record nothing at
  // all.
  EXPECT_EQ(lines, (Lines{"menu.OnDisable", "menu.OnDestroy", "game.Awake", "game.OnEnable"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"keeper", "keeperChild", "game"}));

  // A detached child keeps its root's fate; an object moved under a survivor takes it.
  GameObject* game = Object::FindObjectsOfType<Probe>()[2]->gameObject();
  // game moves under the surviving keeperChild, which then leaves keeper and becomes a root
  // itself. Both have to survive the next load.
  game->transform()->SetParent(keeperChild->transform());
  keeperChild->transform()->SetParent(nullptr);
  EXPECT_TRUE(keeperChild->survivesSceneLoad());
  Engine::Scenes::LoadScene("Menu");
  // Survivors don't stop the builder from making its objects again, so keeper and keeperChild
  // appear twice, the old ones first.
  EXPECT_EQ(Names(), (std::vector<std::string>{"keeper", "keeperChild", "game", "keeper", "keeperChild", "menu"}));
}

class Loader : public Probe {
 public:
  using Probe::Probe;
  // Waits on a copy of the operation, which refers to the same load: permission given through the
  // test's own copy wakes this routine too.
  Engine::Routine AwaitLoad(Engine::AsyncOperation operation) {
    co_await operation;
    Record("loaded@" + std::to_string(Engine::Time::frameCount()));
  }
};

TEST(Scenes, AsynchronousLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  Lines lines;
  World world;
  RegisterScenes(&lines);
  Engine::Scenes::LoadScene("Menu");
  GameObject* host = GameObject::Create("loader");
  // Without this the swap would destroy the loader along with the menu scene, and its routine
  // would end before recording the load.
  Object::DontDestroyOnLoad(host);
  Loader* loader = host->AddComponent<Loader>(&lines, "loader");

  Engine::AsyncOperation load = Engine::Scenes::LoadSceneAsync("Game");
  load.SetAllowSceneActivation(false);
  loader->StartRoutine(loader->AwaitLoad(load));
  // Progress moves only with frames: it is 0 until the first step and then stays at 0.9 while
  // activation is forbidden.
  EXPECT_EQ(load.progress(), 0.0f);
  for (int i = 0; i < 5; ++i) {
    world.Step();
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_FALSE(load.isDone());
  }
  EXPECT_EQ(Engine::Scenes::activeSceneName(), "Menu");
  load.SetAllowSceneActivation(true);
  world.Step();  // frame 6 swaps at its end
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(load.progress(), 1.0f);
  EXPECT_EQ(Engine::Scenes::activeSceneName(), "Game");
  EXPECT_EQ(Names(), (std::vector<std::string>{"loader", "game"}));
  world.Step();
  // The swap comes at the end of frame 6, after that frame's routine pass, so the waiter resumes
  // in frame 7.
  EXPECT_EQ(Only(lines, "loader.loaded"), (Lines{"loader.loaded@7"}));
}

class SceneSwitcher : public Probe {
 public:
  using Probe::Probe;
  void Update() override {
    Probe::Update();
    // Asks for a scene during the frame, so the swap has to wait until its end. The unknown name
    // in the next call is refused with an error and must not replace this pending request.
    Engine::Scenes::LoadScene("Game");
    Engine::Scenes::LoadScene("Nowhere");
  }
};

TEST(Scenes, ALoadRequestedInsideAFrameSwapsAfterThePendingDestroys) {
  Lines lines;
  World world;
  RegisterScenes(&lines);
  GameObject* doomed = Make(&lines, "doomed");
  GameObject::Create("switcher")->AddComponent<SceneSwitcher>(&lines, "switcher");
  Object::Destroy(doomed);
  world.Step();
  // Also makes sure that "game.Awake" is in the list; if it were missing, find would return end()
  // and the last comparison below would still pass.
  EXPECT_EQ(Containing(lines, "Awake").back(), "game.Awake");
  auto destroyedDoomed = std::find(lines.begin(), lines.end(), "doomed.OnDestroy");
  auto destroyedSwitcher = std::find(lines.begin(), lines.end(), "switcher.OnDestroy");
  auto built = std::find(lines.begin(), lines.end(), "game.Awake");
  // The object destroyed before the step goes first, then the old scene with the switcher, and
  // only then is the new scene built.
  EXPECT_LT(destroyedDoomed, destroyedSwitcher);
  EXPECT_LT(destroyedSwitcher, built);
  world.ExpectLog(Level::Error, "Scene 'Nowhere' couldn't be loaded: it is not registered");
}

// An empty base and derived pair, which lets the lookup by type be tried in both directions.
class Screen : public Engine::Component {};
class PopUp : public Screen {};

TEST(Templates, LookupRootTypeAndFailures) {
  Lines lines;
  World world;
  Engine::Templates::Register<PopUp>("UI/InfoPopUp", [] {
    GameObject* root = GameObject::Create("InfoPopUp");
    root->AddComponent<PopUp>();
    return root;
  });
  // Declares PopUp but builds a root without it, which only comes to light when the template is
  // instantiated.
  Engine::Templates::Register<PopUp>("UI/Broken", [] { return GameObject::Create("no popup here"); });
  // The return type is written out because a body that only throws would be deduced as void.
  Engine::Templates::Register<Screen>("UI/Throws", []() -> GameObject* { throw std::runtime_error("missing sprite"); });

  EXPECT_TRUE(Engine::Templates::Has("ui/infopopup"));
  EXPECT_FALSE(Engine::Templates::Has("UI/Info"));
  EXPECT_TRUE(Engine::Templates::RootCarries<Screen>("UI/InfoPopUp")) << "a base of the declared type";
  EXPECT_TRUE(Engine::Templates::RootCarries<PopUp>("UI/InfoPopUp"));
  // The template declares the base Screen, which doesn't promise the derived PopUp. The answer
  // comes from the declared type, so the throwing builder isn't run.
  EXPECT_FALSE(Engine::Templates::RootCarries<PopUp>("UI/Throws"));
  EXPECT_FALSE(Engine::Templates::RootCarries<Screen>("UI/Missing"));
  EXPECT_EQ(Object::FindObjectOfType<PopUp>(), nullptr) << "answered without building";

  EXPECT_EQ(Engine::Templates::Instantiate("UI/Missing"), nullptr);
  world.ExpectLog(Level::Error, "Template 'UI/Missing' not found");
  EXPECT_EQ(Engine::Templates::Instantiate("UI/Throws"), nullptr);
  world.ExpectLog(Level::Error, "Template 'UI/Throws' builder threw: missing sprite");
  // A missing component is reported, but the object is still handed to the caller, unlike the
  // unknown and throwing templates, which give null.
  EXPECT_NE(Engine::Templates::Instantiate("UI/Broken"), nullptr);
  world.ExpectLog(Level::Error, "root lacks its declared EngineTest.(anonymous namespace).PopUp");
}

TEST(Templates, AnInstanceUnderAnInactiveParentWakesWhenTheParentActivates) {
  Lines lines;
  World world;
  Engine::Templates::Register<Probe>("Car", [&lines] {
    GameObject* root = GameObject::Create("car");
    root->AddComponent<Probe>(&lines, "car");
    return root;
  });
  GameObject* garage = GameObject::Create("garage");
  // Switched off before the car is made, so the car is never active in the hierarchy while it is
  // being placed.
  garage->SetActive(false);
  GameObject* car = Engine::Templates::Instantiate("Car", garage->transform());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->parent(), garage);
  // No Awake has run yet: the whole wake-up is put off until the parent is active, and then Awake
  // comes before OnEnable.
  EXPECT_TRUE(lines.empty());
  garage->SetActive(true);
  EXPECT_EQ(lines, (Lines{"car.Awake", "car.OnEnable"}));
}

}  // namespace
}  // namespace EngineTest
