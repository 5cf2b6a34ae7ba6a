// The screen stack: only the top screen is active, left screens are destroyed in the same call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Canvas.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"

namespace {

using UI::Screen;
using UI::ScreenManager;

// Runs the screen manager on small templates registered by name, so a push needs no real screen.
// Stack turns the whole stack into strings, which lets a test compare order and active state in
// one go. WithCoreCanvas is optional and has to come before the pushes that should land under its
// canvas; the last test leaves it out to see what happens without one.
class CanvasDelegate final : public ZQCore::CoreUI::IDelegate {
 public:
  std::string GetInfoPopUp() override { return ""; }
  std::string GetForceConnectionPopUp() override { return ""; }
  Engine::Ref<Engine::GameObject> GetCanvas() override { return canvas; }
  void SetCanvas(Engine::Ref<Engine::GameObject> value) override { canvas = value; }
  void SetCanvasToDontDestroy() override {}
  std::string GetIDFAPopUp() override { return ""; }
  std::string GetQuorvoIDFAPopUp() override { return ""; }
  Engine::Ref<Engine::GameObject> canvas;
};

class ScreenStackTest : public testing::Test {
 protected:
  void SetUp() override {
    // Five screens that differ only in name. The lambda copies the pointer, not the text, which is
    // fine because it points to a string literal that outlives the registration.
    for (const char* name : {"A", "B", "C", "D", "X"}) {
      Engine::Templates::Register<Screen>(name, [name] {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<Screen>();
        return object;
      });
    }
    // A template that can be made but carries no Screen, for the push that finds an object and
    // still has no screen to return.
    Engine::Templates::Register<Engine::Canvas>("NoScreen", [] {
      Engine::GameObject* object = Engine::GameObject::Create("NoScreen");
      object->AddComponent<Engine::Canvas>();
      return object;
    });
  }
  void WithCoreCanvas() {
    // The delegate needs its canvas before the core UI is initialised with it.
    m_delegate.canvas = Engine::GameObject::Create("CoreCanvas");
    m_coreUI.Initialise(&m_delegate);
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, &m_coreUI, nullptr, nullptr,
                                             nullptr, nullptr);
  }
  ScreenManager& manager() { return *ScreenManager::Instance(); }
  // Names on the stack, bottom first, with "*" on the active ones.
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (const auto& screen : manager().GetScreenStack()) {
      names.push_back(screen->gameObject()->name() + (screen->gameObject()->activeSelf() ? "*" : ""));
    }
    return names;
  }
  // ASSERT works here because Push returns void, but it ends only Push: the calling test goes on
  // after a failed push.
  void Push(const char* name, bool behind = false) { ASSERT_NE(manager().PushScreen(name, behind), nullptr); }

  Engine::Testing::World m_world;
  CanvasDelegate m_delegate;
  ZQCore::CoreUI m_coreUI;
};

TEST_F(ScreenStackTest, PushPopReplaceAndReplaceAll) {
  WithCoreCanvas();
  Push("A");
  Push("B");
  // A Ref, so the test can still ask whether the screen is alive after it has been destroyed.
  const Engine::Ref<Screen> b = manager().GetCurrentScreen();
  manager().PopScreen();
  EXPECT_EQ(Stack(), std::vector<std::string>{"A*"});
  m_world.Step();  // the destroy requested in the call happens at the end of the frame
  EXPECT_FALSE(b.alive());

  const Engine::Ref<Screen> a = manager().GetCurrentScreen();
  manager().ReplaceScreen("B", false);
  EXPECT_EQ(Stack(), std::vector<std::string>{"B*"});
  m_world.Step();
  EXPECT_FALSE(a.alive());

  Push("C");
  Push("X");
  manager().ReplaceAllScreens("D");
  EXPECT_EQ(Stack(), std::vector<std::string>{"D*"});

  Push("A");
  Push("B");
  // Levels count from the bottom, starting at 0: in D, A, B level 1 is A. The screens above that
  // level go too, so B disappears and X ends up on top.
  manager().ReplaceScreenAtStackLevel("X", 1);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"D", "X*"}));
}

TEST_F(ScreenStackTest, PushBehindTakesThePreviousSiblingIndexAndPushesGoUnderTheCoreCanvas) {
  WithCoreCanvas();
  Push("A");
  Push("B", true);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B*"}));
  // A was alone under the canvas at index 0. B takes that index although it is the top of the
  // stack and the active screen.
  EXPECT_EQ(manager().GetCurrentScreen()->transform()->GetSiblingIndex(), 0);

  Engine::GameObject* other = Engine::GameObject::Create("Other");
  // A second canvas beside the core one shows that the two calls choose differently: a push goes
  // under the core canvas, a replace under the root canvas set here.
  manager().SetRootCanvas(other->AddComponent<Engine::Canvas>());
  Push("C");
  EXPECT_EQ(manager().GetCurrentScreen()->transform()->parent(), m_delegate.canvas->transform());
  manager().ReplaceScreen("D", false);
  EXPECT_EQ(manager().GetCurrentScreen()->transform()->parent(), other->transform());
}

TEST_F(ScreenStackTest, AMissingScreenModelAnEmptyStackAndNoCanvasAreHandled) {
  EXPECT_EQ(manager().GetCurrentScreen(), nullptr);
  // Popping an empty stack must do nothing.
  manager().PopScreen();
  EXPECT_EQ(manager().PushScreen("NoScreen", false), nullptr);
  // Here there is not even a template, whereas NoScreen has one without a Screen. Both give null
  // and leave the stack empty.
  EXPECT_EQ(manager().PushScreen("Missing", false), nullptr);
  EXPECT_TRUE(m_world.HasLog(Engine::Log::Level::Info, "ScreenModel is null"));
  EXPECT_EQ(manager().GetScreenStackCount(), 0);

  Push("A");  // no core canvas: a root object
  EXPECT_EQ(manager().GetCurrentScreen()->transform()->parent(), nullptr);
  m_world.ExpectLog(Engine::Log::Level::Warning, "no canvas");
}

}  // namespace
