// Scene interface components: the core UI delegate's canvas.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "core/events/CoreEvents.h"
#include "core/interface/CoreUIInterface.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace CoreTest {
namespace {

using Engine::GameObject;
using Engine::Testing::World;
using ZQCore::Events::CoreEvents;
using ZQCore::Interface::CoreUIInterface;

// The listener reads the canvas back through the component instead of just counting, so the test
// also fixes the order: store first, then raise. Were the event raised first, the listener would
// see no canvas.
TEST(CoreUIInterface, SetCanvasStoresItAndRaisesTheCanvasChangedEvent) {
  World world;
  auto* ui = GameObject::Create("ui")->AddComponent<CoreUIInterface>();
  int changes = 0;
  Engine::Ref<GameObject> seen;
  CoreEvents::OnCanvasChanged.Add(&changes, [&] {
    ++changes;
    seen = ui->GetCanvas();
  });
  GameObject* canvas = GameObject::Create("canvas");
  ui->SetCanvas(canvas);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen.Get(), canvas) << "stored before the event";
}

TEST(CoreUIInterface, SetCanvasToDontDestroyKeepsTheCanvasParent) {
  World world;
  auto* ui = GameObject::Create("ui")->AddComponent<CoreUIInterface>();
  GameObject* root = GameObject::Create("root");
  GameObject* canvas = GameObject::Create("canvas");
  canvas->transform()->SetParent(root->transform());
  // Written straight to the field, so the call below is tested without SetCanvas and its event.
  ui->m_canvas = canvas;
  ui->SetCanvasToDontDestroy();
  // The parent is what gets kept across scene loads, so the canvas needs one.
  EXPECT_TRUE(root->survivesSceneLoad());
}

// Two separate refusals, each with its own error: first with no canvas at all, then with a canvas
// that sits at the top level. In the second case the canvas must not be kept in place of the
// missing parent.
TEST(CoreUIInterface, SetCanvasToDontDestroyWithoutAParentLogsAndKeepsNothing) {
  World world;
  auto* ui = GameObject::Create("ui")->AddComponent<CoreUIInterface>();
  ui->SetCanvasToDontDestroy();
  world.ExpectLog(Engine::Log::Level::Error, "no canvas");

  GameObject* canvas = GameObject::Create("canvas");
  ui->m_canvas = canvas;
  ui->SetCanvasToDontDestroy();
  world.ExpectLog(Engine::Log::Level::Error, "no parent");
  EXPECT_FALSE(canvas->survivesSceneLoad()) << "the canvas itself is not the one kept";
}

}  // namespace
}  // namespace CoreTest
