#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"

namespace {

std::vector<std::string> g_calls;

class Sleeper : public Engine::Component {
 public:
  void Awake() override { g_calls.push_back("sleeper awake"); }
  void OnEnable() override { g_calls.push_back("sleeper enable"); }
};

// Switches on an object of its own scene while the scene is still waking, as a start-up component
// does with the objects it lists.
class Switcher : public Engine::Component {
 public:
  Engine::GameObject* target = nullptr;
  void Awake() override {
    g_calls.push_back("switcher awake");
    target->SetActive(true);
    g_calls.push_back("switched");
  }
};

TEST(BuildWake, AnObjectActivatedByAWakeHookOfTheSameSceneWakesAtOnce) {
  g_calls.clear();
  Engine::Testing::World world;
  Engine::Scenes::Register("BuildWakeScene", [] {
    // The inactive object comes first in tree order, so the scene's own wake pass has passed it.
    Engine::GameObject* sleeping = Engine::GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<Sleeper>();
    Engine::GameObject::Create("Switching")->AddComponent<Switcher>()->target = sleeping;
  });
  Engine::Scenes::LoadScene("BuildWakeScene");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"switcher awake", "sleeper awake", "sleeper enable", "switched"}));
}

}  // namespace
