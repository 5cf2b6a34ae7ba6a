// The core UI components beside the popups: the information popup, the root canvas's safe area, the
// safe-area scaler, the time-scale pauser, the loading spinner and the parent lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/PopupFixture.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/LoadingSpinnerWidget.h"
#include "core/ui/NonDrawingGraphic.h"
#include "core/ui/PauseTimeScale.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/QuorvoCanvas.h"
#include "core/utils/GameObjectExtensions.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace CoreTest {
namespace {

using Engine::GameObject;
using Engine::Vector2;

using CoreUITest = PopupFixture;

// Drives core UI components inside a test world: the tests build small object trees, set component
// fields, let time pass and read back the resulting state. The popup tests rely on PopupFixture
// for the shared coreUI and for the shown and closed lists, which later checks read. The safe-area
// tests share a second fixture that fixes the screen size and canvas scale before a component is
// added. Fields must be set between AddComponent and the next world step, because the components
// read them when they start.
TEST_F(CoreUITest, TheInfoPopupKeepsItsTextUnlessGivenAnOverrideAndClosesByItsButton) {
  coreUIInterface->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
  struct Case {
    std::optional<std::string> override;
    bool replaced;
  };
  for (const Case& c : {Case{"Custom text", true}, Case{std::nullopt, false}, Case{"", false}}) {
    SCOPED_TRACE(c.override.value_or("<none>"));
    int callbacks = 0;
    coreUI.ShowInfoPopUp([&] { ++callbacks; }, c.override);
    // Stops the test when no popup appeared, since back() on an empty list is undefined.
    ASSERT_EQ(shown.size(), 1u);
    auto* popup = dynamic_cast<ZQCore::PopUpInfo*>(shown.back());
    ASSERT_NE(popup, nullptr);
    const std::string body = popup->m_bodyText->text();
    EXPECT_EQ(body == "Custom text", c.replaced) << body;
    // A popup whose text was blanked would also differ from the custom text and pass the check
    // above; this line catches it.
    EXPECT_FALSE(body.empty());

    auto* close = popup->transform()->Find("Panel/CloseButton")->GetComponent<Engine::Button>();
    EXPECT_TRUE(close->Click());
    world.RunFor(0.5);  // the outro
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(closed.size(), 1u);
    // The next case again expects exactly one shown and one closed popup. The callback counter
    // needs no reset because it is declared inside the loop.
    shown.clear();
    closed.clear();
  }

  // A CoreUI that was given no delegate has to ignore the request, even with a null callback, and
  // must not create a canvas. The loop cleared the shown list, so an entry here could only come
  // from this call.
  ZQCore::CoreUI withoutDelegate;
  withoutDelegate.ShowInfoPopUp(nullptr, "ignored");
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(withoutDelegate.GetCanvas());
}

// Insets are screen pixels divided by the scale factor. With a safe area of y 96 and height 2184,
// the bottom gives 96 / 2 = 48 and the top gives (2400 - 2280) / 2 = 60, which is stored negative
// in offsetMax.
class SafeAreaTest : public ::testing::Test {
 protected:
  // A 1080 x 2400 screen and a root canvas scaled by 2 (1200 high), whose child canvas is the one
  // the root canvas component keeps in the safe area.
  void SetUp() override {
    Engine::Application::SetScreenSize(1080, 2400);
    root = GameObject::Create("Canvas");
    root->AddComponent<Engine::Canvas>()->SetScaleFactor(2);
    GameObject* child = GameObject::Create("SafeArea");
    child->transform()->SetParent(root->transform(), false);
    safeCanvas = child->AddComponent<Engine::Canvas>();
    rect = child->AddComponent<Engine::RectTransform>();
    // With the anchors on the parent's corners, the offsets measure the distance from its edges,
    // so the tests can read an inset straight from them.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
  }

  // The component sits on the root but moves the child canvas. It is returned unstarted, so a test
  // can still change its fields before stepping the world.
  ZQCore::QuorvoCanvas* AddQuorvo() {
    auto* quorvo = root->AddComponent<ZQCore::QuorvoCanvas>();
    quorvo->m_canvas = safeCanvas;
    return quorvo;
  }

  // Constructed with the fixture, so the world already exists when SetUp creates objects in it.
  // The raw pointers below are not deleted by the fixture.
  Engine::Testing::World world;
  GameObject* root = nullptr;
  Engine::Canvas* safeCanvas = nullptr;
  Engine::RectTransform* rect = nullptr;
};

TEST_F(SafeAreaTest, InsetsFollowTheSafeAreaAndKeepEarlierOffsetsOtherwise) {
  // No inset can be computed from NaN, so that case expects both earlier offsets untouched.
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Engine::SafeArea area;
    bool useBottom;
    Vector2 offsetMin, offsetMax;
  };
  // The y values are not zero, so an offset left alone can be told from one that was reset to
  // zero.
  const Vector2 earlierMin{0, 7}, earlierMax{0, -3};
  const Case cases[] = {
      {"notch and home bar", {0, 96, 1080, 2184}, true, {0, 48}, {0, -60}},
      {"no bottom inset", {0, 0, 1080, 2280}, true, earlierMin, {0, -60}},
      {"bottom switched off", {0, 96, 1080, 2184}, false, earlierMin, {0, -60}},
      {"not a number", {NaN, NaN, NaN, NaN}, true, earlierMin, earlierMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Application::SetSafeArea(c.area);
    // All cases share one rect, so the offsets written by the previous case have to be put back
    // first.
    rect->SetOffsetMin(earlierMin);
    rect->SetOffsetMax(earlierMax);
    ZQCore::QuorvoCanvas* quorvo = AddQuorvo();
    quorvo->m_useBottomSafeArea = c.useBottom;
    world.Step();  // start
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(rect->offsetMin(), c.offsetMin);
    EXPECT_EQ(rect->offsetMax(), c.offsetMax);
    // Removed at once, so that the next case starts a single new component on the same root.
    Engine::Object::DestroyImmediate(quorvo);
  }
}

TEST_F(SafeAreaTest, ACanvasHierarchyChangeUpdatesAgainToTheSameOffsets) {
  Engine::Application::SetSafeArea({0, 96, 1080, 2184});
  AddQuorvo();
  world.Step();
  // Only the bottom inset grows, from 96 to 120 pixels, so offsetMin should move from 48 to 60
  // while the top stays at -60.
  Engine::Application::SetSafeArea({0, 120, 1080, 2160});
  GameObject* holder = GameObject::Create("UI");
  root->transform()->SetParent(holder->transform(), false);
  // No world step lies between the reparenting and this check: the update has to happen during
  // SetParent itself.
  EXPECT_EQ(rect->offsetMin(), (Vector2{0, 60}));
  EXPECT_EQ(rect->offsetMax(), (Vector2{0, -60}));
  root->transform()->SetParent(nullptr, false);
  // The second update must give 60 again. Offsets that were added up rather than set would reach
  // 120.
  EXPECT_EQ(rect->offsetMin(), (Vector2{0, 60}));
  EXPECT_EQ(rect->offsetMax(), (Vector2{0, -60}));
}

TEST_F(CoreUITest, TheRootCanvasHandsItsCanvasOverAndShowsOrHidesItsBackground) {
  int changes = 0;
  ZQCore::Events::CoreEvents::OnCanvasChanged.Add(&changes, [&] { ++changes; });
  const auto sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4), {0, 0, 4, 4});
  for (bool withSprite : {false, true}) {
    SCOPED_TRACE(withSprite);
    GameObject* object = GameObject::Create("RootCanvas");
    auto* ownCanvas = object->AddComponent<Engine::Canvas>();
    GameObject* background = GameObject::Create("Background");
    background->transform()->SetParent(object->transform(), false);
    auto* image = background->AddComponent<Engine::Image>();
    auto* quorvo = object->AddComponent<ZQCore::QuorvoCanvas>();
    quorvo->m_canvas = ownCanvas;
    quorvo->m_overrideCanvas = true;
    quorvo->m_backgroundImage = image;
    if (withSprite) quorvo->m_bgSprite = sprite;
    world.Step();
    // The object from the first pass is still alive in the second, so this also shows that the
    // newest overriding canvas takes the earlier one's place.
    EXPECT_EQ(coreUI.GetCanvas().Get(), object);
    EXPECT_EQ(background->activeSelf(), withSprite);
    EXPECT_EQ(image->sprite(), withSprite ? sprite : nullptr);
  }
  // One notification for each of the two root canvases, whether or not it has a background sprite.
  EXPECT_EQ(changes, 2);
}

// The anchors are fractions of the screen, with no canvas scale involved: 96 / 2400 = 0.04 at the
// bottom and (96 + 2184) / 2400 = 0.95 at the top.
TEST(ScreenSafeAreaScaler, AnchorsToTheSafeAreaOfTheScreen) {
  Engine::Testing::World world;
  Engine::Application::SetScreenSize(1080, 2400);
  Engine::Application::SetSafeArea({0, 96, 1080, 2184});
  GameObject* object = GameObject::Create("Panel");
  object->AddComponent<ZQCore::ScreenSafeAreaScaler>();
  world.Step();
  auto* rect = object->GetComponent<Engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->anchorMin().x, 0);
  EXPECT_FLOAT_EQ(rect->anchorMin().y, 0.04f);
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 1);
  EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.95f);
}

TEST(PauseTimeScale, ScaledTimeStaysStoppedUntilTheLastPauserGoes) {
  Engine::Testing::World world;
  GameObject* first = GameObject::Create("First");
  first->AddComponent<ZQCore::PauseTimeScale>();
  GameObject* second = GameObject::Create("Second");
  second->AddComponent<ZQCore::PauseTimeScale>();
  // Read without a step, so the pause has to take effect as soon as the component is added.
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  Engine::Object::Destroy(first);
  // Destroy takes effect during the step, so the pause count is read after it. It goes from 2 to 1
  // here and to 0 below, and only then does the time scale return to 1.
  world.Step();
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  EXPECT_EQ(ZQCore::PauseTimeScale::PauseCount(), 1);
  Engine::Object::Destroy(second);
  world.Step();
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(ZQCore::PauseTimeScale::PauseCount(), 0);
}

TEST(LoadingSpinnerWidget, ShowsWhileRequestsArePendingAndNeverCountsBelowZero) {
  Engine::Testing::World world;
  GameObject* object = GameObject::Create("Spinner");
  GameObject* icon = GameObject::Create("Icon");
  auto* spinner = object->AddComponent<ZQCore::LoadingSpinnerWidget>();
  spinner->m_turnOnObjects = {icon};
  EXPECT_FALSE(object->activeSelf());  // hidden from its wake

  // Removals with nothing pending must be dropped. If the count sank to -2, the two additions
  // below would only bring it back to 0 and the spinner would stay hidden.
  spinner->RemoveRequest();
  spinner->RemoveRequest();
  EXPECT_EQ(spinner->PendingRequests(), 0);
  EXPECT_FALSE(object->activeSelf());

  spinner->AddRequest();
  spinner->AddRequest();
  EXPECT_TRUE(object->activeSelf());
  EXPECT_TRUE(icon->activeSelf());
  // One of two requests is still pending, so the spinner has to stay visible.
  spinner->RemoveRequest();
  EXPECT_TRUE(object->activeSelf());
  spinner->RemoveRequest();
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(icon->activeSelf());
  spinner->AddRequest();
  spinner->Clear();
  EXPECT_EQ(spinner->PendingRequests(), 0);
  EXPECT_FALSE(object->activeSelf());
}

TEST(GameObjectExtensions, GetComponentInSelfOrFirstParentLooksUpFromTheObjectItself) {
  Engine::Testing::World world;
  GameObject* top = GameObject::Create("Top");
  auto* far = top->AddComponent<ZQCore::NonDrawingGraphic>();
  GameObject* middle = GameObject::Create("Middle");
  middle->transform()->SetParent(top->transform());
  // The lookup must also find components on inactive parents: from the leaf it has to stop at this
  // object and not go on to the top one.
  middle->SetActive(false);
  auto* near = middle->AddComponent<ZQCore::NonDrawingGraphic>();
  GameObject* leaf = GameObject::Create("Leaf");
  leaf->transform()->SetParent(middle->transform());
  EXPECT_EQ(GameObjectExtensions::GetComponentInSelfOrFirstParent<ZQCore::NonDrawingGraphic>(leaf), near);
  EXPECT_EQ(GameObjectExtensions::GetComponentInSelfOrFirstParent<ZQCore::NonDrawingGraphic>(top), far);
  EXPECT_EQ(GameObjectExtensions::GetComponentInSelfOrFirstParent<ZQCore::LoadingSpinnerWidget>(leaf), nullptr);
  EXPECT_FALSE(far->drawsContent());
  EXPECT_TRUE(far->raycastTarget());
}

}  // namespace
}  // namespace CoreTest
