// List and transform helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/ScriptedRandom.h"
#include "common/TestWorld.h"
#include "core/utils/ListExtensions.h"
#include "core/utils/TransformExtensions.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Transform.h"

namespace CoreTest {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Testing::World;

TEST(ListExtensions, ShuffleReachesEveryOrderEvenlyAndRepeatsForASeed) {
  World world;
  std::map<std::vector<int>, int> seen;
  const int rounds = 6000;
  for (int i = 0; i < rounds; ++i) {
    std::vector<int> list{1, 2, 3};
    ListExtensions::Shuffle(list);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u) << "every order, the unchanged one included";
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, rounds / 6, 150) << order[0] << order[1] << order[2];

  std::vector<int> first(20), second(20);
  for (int i = 0; i < 20; ++i) first[i] = second[i] = i;
  Engine::Random::InitState(42);
  ListExtensions::Shuffle(first);
  Engine::Random::InitState(42);
  ListExtensions::Shuffle(second);
  EXPECT_EQ(first, second);
}

TEST(ListExtensions, ShortListsAreLeftAloneWithoutDrawing) {
  World world;
  Engine::Random::InitState(7);
  const uint32_t expected = Engine::Random::NextUInt();
  Engine::Random::InitState(7);
  std::vector<std::string> empty;
  std::vector<std::string> one{"a"};
  ListExtensions::Shuffle(empty);
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<std::string>{"a"});
  EXPECT_EQ(Engine::Random::NextUInt(), expected);
}

// The track generator depends on this exact order of draws.
TEST(ListExtensions, ShuffleDrawsEachBoundOnceFromTheTopDown) {
  World world;
  Engine::Random::InitState(3);
  const uint32_t resumed = Engine::Random::NextUInt();
  Engine::Random::InitState(3);
  std::vector<std::string> list{"e0", "e1", "e2", "e3", "e4"};
  {
    Engine::Testing::ScriptedRandom script([](const Engine::Testing::RandomDraw&) { return 0.0; });
    ListExtensions::Shuffle(list);
    EXPECT_EQ(script.integerBounds(), (std::vector<int>{5, 4, 3, 2}));
    for (const auto& draw : script.draws()) EXPECT_EQ(draw.min, 0);
  }
  EXPECT_EQ(list, (std::vector<std::string>{"e1", "e2", "e3", "e4", "e0"}));
  EXPECT_EQ(Engine::Random::NextUInt(), resumed);
}

TEST(ListExtensions, DestroyAllAndClearSkipsObjectsAlreadyGone) {
  World world;
  GameObject* kept = GameObject::Create("a");
  GameObject* gone = GameObject::Create("b");
  std::vector<Ref<GameObject>> list{kept, gone};
  Engine::Object::DestroyImmediate(gone);
  ListExtensions::DestroyAllAndClear(list);
  EXPECT_TRUE(list.empty());
  Ref<GameObject> keptRef = kept;
  world.Step();
  EXPECT_FALSE(keptRef.alive());

  EXPECT_TRUE(ListExtensions::Contains({"Car", "Bus"}, "Bus"));
  EXPECT_FALSE(ListExtensions::Contains({"Car", "Bus"}, "bus"));
}

// root -> a -> a1, root -> b (inactive) -> b1
struct Tree {
  GameObject* root = GameObject::Create("root");
  GameObject* a = Child(root, "a");
  GameObject* a1 = Child(a, "a1");
  GameObject* b = Child(root, "b");
  GameObject* b1 = Child(b, "b1");

  Tree() { b->SetActive(false); }
  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
  }
  std::vector<int> Layers() const { return {root->layer(), a->layer(), a1->layer(), b->layer(), b1->layer()}; }
};

TEST(TransformExtensions, SetLayerReachesTheChildrenAsAsked) {
  struct Case {
    bool includeInactive, withChildren;
    std::vector<int> layers;
  };
  const Case cases[] = {
      {false, false, {5, 0, 0, 0, 0}},
      {false, true, {5, 5, 5, 0, 0}},
      {true, true, {5, 5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    World world;
    Tree tree;
    TransformExtensions::SetLayer(tree.root, "UI", c.includeInactive, c.withChildren);
    EXPECT_EQ(tree.Layers(), c.layers) << "includeInactive " << c.includeInactive << ", withChildren " << c.withChildren;
  }
}

TEST(TransformExtensions, SetLayerByAGameLayerNameAndRefusingUnknownOnes) {
  World world;
  Tree tree;
  ASSERT_TRUE(Engine::LayerMask::SetLayerName(9, "Cars"));
  TransformExtensions::SetLayer(tree.a, "Cars", false, true);
  EXPECT_EQ(tree.Layers(), (std::vector<int>{0, 9, 9, 0, 0}));

  TransformExtensions::SetLayer(tree.root, "Nope", true, true);
  TransformExtensions::SetLayer(tree.root, 32, true, true);
  EXPECT_EQ(tree.Layers(), (std::vector<int>{0, 9, 9, 0, 0}));
  world.ExpectLog(Engine::Log::Level::Error, "\"Nope\"");
  world.ExpectLog(Engine::Log::Level::Error, "layer 32");
}

TEST(TransformExtensions, ChildrenHelpersTouchOnlyTheFirstLevel) {
  World world;
  Tree tree;
  using List = std::vector<Engine::Transform*>;
  EXPECT_EQ(TransformExtensions::GetFirstLevelChildren(tree.root->transform(), false), (List{tree.a->transform()}));
  EXPECT_EQ(TransformExtensions::GetFirstLevelChildren(tree.root->transform(), true),
            (List{tree.a->transform(), tree.b->transform()}));

  TransformExtensions::DisableAllChildren(tree.root->transform());
  EXPECT_FALSE(tree.a->activeSelf());
  EXPECT_FALSE(tree.b->activeSelf());
  EXPECT_TRUE(tree.a1->activeSelf());
  EXPECT_TRUE(tree.root->activeSelf());

  Ref<GameObject> a = tree.a, a1 = tree.a1, b = tree.b, root = tree.root;
  TransformExtensions::DestroyAllChildren(tree.root->transform());
  world.Step();
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(a1.alive());
  EXPECT_FALSE(b.alive());
  EXPECT_TRUE(root.alive());
  EXPECT_EQ(tree.root->transform()->childCount(), 0);
}

}  // namespace
}  // namespace CoreTest
