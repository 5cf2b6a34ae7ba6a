// The race's start-up on the main scene: the root canvas and its camera, a missing theme manager,
// and the execution-order list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interface/CoreUIInterface.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/ExecutionOrderManager.h"
#include "gameplay/FTUEManager.h"
#include "gameplay/GameFixture.h"
#include "gameplay/SwervixBootstrap.h"
#include "gameplay/TrackController.h"
#include "settings/GameSettingsUtils.h"

namespace {

using Engine::GameObject;
using Engine::Log::Level;

// Takes the main scene through its first steps under different set-ups and reads the outcome from
// the world's log, the singletons and the canvases. The fixture can place a core canvas, which has
// to happen before the scene loads because the bootstrap looks for it while starting. A missing
// piece costs a warning, not the remaining steps. The last test loads no scene: it builds its own
// inactive objects and lets an ExecutionOrderManager wake them while a recorder notes their names.
class GameStartUpTest : public GameTest::GameFixture {
 protected:
  // The core canvas the core UI answers, under a parent with or without a canvas of its own.
  GameObject* GiveCoreCanvas(bool parentHasCanvas) {
    GameObject* root = GameObject::Create("RootCanvas");
    if (parentHasCanvas) root->AddComponent<Engine::Canvas>();
    GameObject* canvas = GameObject::Create("CoreCanvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->transform()->SetParent(root->transform(), false);
    auto* ui = GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    // The canvas is stored on the component before Initialise hands that component to the core UI.
    ui->m_canvas = canvas;
    coreUI().Initialise(ui);
    return root;
  }
  Engine::Camera* SceneCamera() { return SwervixBootstrap::Instance()->m_camera.Get(); }
};

TEST_F(GameStartUpTest, TheRootCanvasOverTheCoreCanvasGetsTheSceneCamera) {
  GameObject* root = GiveCoreCanvas(true);
  LoadMainScene();
  ASSERT_NE(SceneCamera(), nullptr);
  EXPECT_EQ(root->GetComponent<Engine::Canvas>()->worldCamera(), SceneCamera());
  EXPECT_FALSE(world().HasLog(Level::Warning, "SwervixBootstrap"));
}

TEST_F(GameStartUpTest, WithoutARootCanvasTheFirstStepIsSkippedWithAWarningAndTheRestRuns) {
  const struct {
    const char* name;
    bool coreCanvas;
    const char* warning;
  } table[] = {
      {"no core canvas", false, "SwervixBootstrap: no core canvas; no camera is set"},
      {"a parent without a canvas", true, "SwervixBootstrap: the core canvas's parent has no canvas; no camera is set"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // Each row gets a new world, as a core canvas or singleton left by the row before would hide
    // what this row checks.
    StopWorld();
    StartWorld();
    if (row.coreCanvas) GiveCoreCanvas(false);
    LoadMainScene();
    world().ExpectLog(Level::Warning, row.warning);
    // These four results come from other steps than the camera's, so they show that the warning
    // did not end the start-up.
    EXPECT_NE(TrackController::m_instance.Get(), nullptr);  // the arena
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(FTUEManager::Exist());
    EXPECT_TRUE(SwervixServerObject::GameSettingsUtils::Exist());
  }
}

TEST_F(GameStartUpTest, AMissingThemeManagerTemplateIsSkipped) {
  Swervix::App::BuildMainScene();
  // The scene is built but not yet stepped, so the template name can still be replaced before Step
  // runs the start-up.
  SwervixBootstrap::Instance()->m_prefabThemeManager = "Prefabs/NoSuchThemeManager";
  world().Step(FRAME);
  EXPECT_TRUE(SwervixThemeUtils::Exist());
  // Without the template the accessor list is empty and the equipped theme is null, so code that
  // reads either must allow for that.
  EXPECT_TRUE(InventoryItemThemeManager::Instance()->GetAllAccessors().empty());
  EXPECT_EQ(SwervixThemeUtils::Instance()->GetCurrentlyEquippedTheme(), nullptr);
  EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
  world().Frames(3, FRAME);  // no car to bring to the tutorial's start line
  EXPECT_EQ(car(), nullptr);
  world().ExpectLog(Level::Warning, "the equipped car has no template");
}

// Notes the order in which objects wake.
class WakeRecorder : public Engine::Component {
 public:
  // Must be set before the object first becomes active, because Awake dereferences it without a
  // check.
  std::vector<std::string>* woken = nullptr;

 protected:
  void Awake() override { woken->push_back(gameObject()->name()); }
};

TEST_F(GameStartUpTest, TheExecutionOrderListActivatesItsObjectsInListOrderSkippingEmptyEntries) {
  std::vector<std::string> woken;
  const auto inactive = [&](const char* name) {
    GameObject* object = GameObject::Create(name);
    // Deactivated before the component is added, so Awake waits until the list activates the
    // object, and woken is set by then.
    object->SetActive(false);
    object->AddComponent<WakeRecorder>()->woken = &woken;
    return object;
  };
  GameObject* first = inactive("first");
  GameObject* second = inactive("second");
  GameObject* gone = inactive("gone");
  GameObject* third = inactive("third");
  Engine::Object::DestroyImmediate(gone);

  GameObject* holder = GameObject::Create("ExecutionOrderManager");
  holder->SetActive(false);
  // Five entries give three wakes: the null and the destroyed object are passed over, and "third"
  // wakes first although it was created last. The holder stays inactive until the list is filled,
  // because its own activation sets the list off.
  holder->AddComponent<ExecutionOrderManager>()->m_executionOrderList = {third, nullptr, first, gone, second};
  holder->SetActive(true);
  EXPECT_EQ(woken, (std::vector<std::string>{"third", "first", "second"}));
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  EXPECT_TRUE(third->activeSelf());
}

}  // namespace
