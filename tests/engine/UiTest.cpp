// Widgets and the event system: rectangles through parents, the scaler, the grid, buttons, and which
// object a touch reaches.
#include <gtest/gtest.h>

#include <cmath>

#include "Probe.h"
#include "UiScene.h"
#include "engine/Application.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Transform.h"

namespace EngineTest {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Testing::World;

// Writes its object's name for each call it receives, so one list shared by several logs shows
// which listeners ran and in which order. The list belongs to the test.
class ClickLog : public Engine::Component {
 public:
  explicit ClickLog(Lines* lines) : lines_(lines) {}
  void Heard() { lines_->push_back(name()); }

 private:
  Lines* lines_;
};

// The log is placed on the button's own object, so the line it writes is the button's name.
void Listen(Button* button, Lines* lines) {
  auto* log = button->gameObject()->AddComponent<ClickLog>(lines);
  button->onClick.AddListener({log, &ClickLog::Heard});
}

// Records every pointer event it gets as "name.Event".
class PointerLog : public Engine::UIBehaviour,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler {
 public:
  explicit PointerLog(Lines* lines) : lines_(lines) {}
  void OnPointerEnter(Engine::PointerEventData&) override { Record("Enter"); }
  void OnPointerExit(Engine::PointerEventData&) override { Record("Exit"); }
  void OnPointerDown(Engine::PointerEventData&) override { Record("Down"); }
  void OnPointerUp(Engine::PointerEventData&) override { Record("Up"); }
  void OnPointerClick(Engine::PointerEventData&) override { Record("Click"); }

 protected:
  // These two hooks go into the same list as the pointer events. Tests that build or move objects
  // therefore clear the list before the part they check.
  void OnTransformParentChanged() override { Record("ParentChanged"); }
  void OnCanvasHierarchyChanged() override { Record("CanvasChanged"); }

 private:
  void Record(const char* what) { lines_->push_back(name() + "." + what); }
  Lines* lines_;
};

// A touch target that draws nothing.
class InvisibleTarget final : public Engine::Graphic {
 public:
  bool drawsContent() const override { return false; }
  // There is nothing drawn to bring up to date, so both requests for a redraw are ignored.
  void SetVerticesDirty() override {}
  void SetMaterialDirty() override {}
};

// Compares each axis with a tolerance of 1e-3, since positions pass through several float
// transforms.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
  EXPECT_NEAR(actual.z, expected.z, 1e-3) << "z";
}

TEST(Button, ClickActsOnlyWhenActiveEnabledAndInteractableAndSelects) {
  struct Case {
    bool active, enabled, interactable;
  };
  // One case with all conditions met, one for each condition missing alone, and one with none of
  // them met.
  for (const Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true}, Case{true, true, false},
                       Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << " enabled " << c.enabled << " interactable " << c.interactable);
    World world;
    Engine::EventSystem* events = MakeEventSystem();
    Lines heard;
    GameObject* parent = GameObject::Create("parent");
    // No canvas is needed, because Click is called directly and no touch has to find the button.
    Button* button = BoxWith(parent->transform(), "button", 0, 0, 10, 10);
    Listen(button, &heard);
    parent->SetActive(c.active);  // inactive in the hierarchy, active itself
    button->SetEnabled(c.enabled);
    button->SetInteractable(c.interactable);
    const bool acts = c.active && c.enabled && c.interactable;
    EXPECT_EQ(button->Click(), acts);
    EXPECT_EQ(heard, acts ? Lines{"button"} : Lines{});
    // The world is new in each case, so nothing was selected before; a refused click must leave it
    // that way.
    EXPECT_EQ(events->currentSelectedGameObject(), acts ? button->gameObject() : nullptr);
  }
}

TEST(Button, ListenersRunInOrderAndADestroyedOwnerIsSkipped) {
  World world;
  Lines heard;
  Button* button = BoxWith(GameObject::Create("root")->transform(), "button", 0, 0, 10, 10);
  ClickLog* logs[3];
  for (int i = 0; i < 3; ++i) {
    logs[i] = GameObject::Create("listener" + std::to_string(i))->AddComponent<ClickLog>(&heard);
    button->onClick.AddListener({logs[i], &ClickLog::Heard});
  }
  // The same owner and method are not merged, so the list is now 0, 1, 2, 0.
  button->onClick.AddListener({logs[0], &ClickLog::Heard});  // a second time: heard twice
  // The listener stays registered when its owner is destroyed, and the click passes over it.
  Object::DestroyImmediate(logs[1]->gameObject());
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(heard, (Lines{"listener0", "listener2", "listener0"}));
  heard.clear();
  // Takes out one entry, and it is the most recent match. Removing the first would leave listener2
  // before listener0, and removing both would leave listener2 alone.
  button->onClick.RemoveListener({logs[0], &ClickLog::Heard});
  button->Click();
  EXPECT_EQ(heard, (Lines{"listener0", "listener2"}));
}

TEST(EventSystem, APressReachesTheTopmostTargetBySortingThenSiblingOrder) {
  World world;
  MakeEventSystem();
  // Layers are listed from the back to the front, and their place in this list decides which
  // canvas lies on top.
  Engine::SortingLayer::Define({"Back", "Default", "Front"});
  Lines heard;
  Engine::Canvas* low = MakeCanvas("low");
  Button* first = BoxWith(low, "first", 100, 100, 200, 200);
  Button* second = BoxWith(low, "second", 150, 150, 200, 200);
  Listen(first, &heard);
  Listen(second, &heard);
  // The list is cleared before each tap, so the answer holds just the clicks of that tap.
  auto tapped = [&](float x, float y) {
    heard.clear();
    Tap(world, x, y);
    return heard;
  };
  // The first button spans 100 to 300 and the second 150 to 350 both ways, so this point lies in
  // both, while (120, 120) lies only in the first.
  EXPECT_EQ(tapped(200, 200), Lines{"second"}) << "the later sibling is drawn over the earlier";
  EXPECT_EQ(tapped(120, 120), Lines{"first"}) << "outside the later sibling";
  first->transform()->SetAsLastSibling();
  EXPECT_EQ(tapped(200, 200), Lines{"first"});

  // Built without a raycaster first, so the cover is drawn above the buttons yet cannot be touched
  // until one is added.
  Engine::Canvas* high = MakeCanvas("high", false);
  high->SetSortingOrder(5);
  Button* cover = BoxWith(high, "cover", 0, 0, 1080, 1920);
  Listen(cover, &heard);
  EXPECT_EQ(tapped(200, 200), Lines{"first"}) << "a canvas without a raycaster takes no touches";
  high->gameObject()->AddComponent<Engine::GraphicRaycaster>();
  EXPECT_EQ(tapped(200, 200), Lines{"cover"}) << "higher sorting order";

  Engine::Canvas* back = MakeCanvas("back");
  back->SetSortingLayerName("Back");
  // An order of 100 would beat the covering canvas's 5 if the order were compared first.
  back->SetSortingOrder(100);
  Listen(BoxWith(back, "behind", 0, 0, 1080, 1920), &heard);
  EXPECT_EQ(tapped(200, 200), Lines{"cover"}) << "the sorting layer comes before the order";

  // A nested canvas that overrides sorting lifts its part of the tree over the covering canvas.
  GameObject* nested = Box(low, "nested", 0, 0, 1080, 1920)->gameObject();
  auto* lifted = nested->AddComponent<Engine::Canvas>();
  // Without the override, the nested canvas would sort with the canvas above it and the layer set
  // next would not lift it.
  lifted->SetOverrideSorting(true);
  lifted->SetSortingLayerName("Front");
  nested->AddComponent<Engine::GraphicRaycaster>();
  Listen(BoxWith(nested->transform(), "lifted", 500, 500, 50, 50), &heard);
  EXPECT_EQ(tapped(510, 510), Lines{"lifted"});
  // With its raycaster off, the raycaster of the outer canvas does not stand in for it, so the
  // touch goes to the covering canvas.
  nested->GetComponent<Engine::GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(tapped(510, 510), Lines{"cover"}) << "a nested canvas needs its own raycaster";
  // The screen is 1080 wide, so x = 1200 is outside it.
  EXPECT_EQ(tapped(1200, 200), Lines{}) << "off the screen";
}

TEST(EventSystem, EnterAndExitFollowTheFingerThroughTheHierarchy) {
  World world;
  MakeEventSystem();
  Lines lines;
  Engine::Canvas* canvas = MakeCanvas("canvas");
  RectTransform* panel = Box(canvas, "panel", 0, 0, 400, 400);
  // The panel has a log but no image, so a touch cannot hit it directly. Its events come from the
  // child that was hit, passed up the hierarchy.
  panel->gameObject()->AddComponent<PointerLog>(&lines);
  BoxWith<PointerLog>(panel, "left", 0, 0, 200, 200, &lines);
  BoxWith<PointerLog>(panel, "right", 200, 0, 200, 200, &lines);
  // Drops what the hooks may have recorded while the scene was built.
  lines.clear();

  Engine::Input::PressPointer(0, 50, 50);
  world.Step();
  // Objects are entered from the innermost outwards, and the press is delivered after that.
  EXPECT_EQ(lines, (Lines{"left.Enter", "panel.Enter", "left.Down"}));
  lines.clear();
  Engine::Input::MovePointer(0, 60, 50);
  world.Step();
  EXPECT_EQ(lines, Lines{}) << "still over the same object";
  // x = 250 lies in the right box, which begins at 200. The walk up from each box meets at the
  // panel, so events stop below it.
  Engine::Input::MovePointer(0, 250, 50);
  world.Step();
  EXPECT_EQ(lines, (Lines{"left.Exit", "right.Enter"})) << "the shared parent stays entered";
  lines.clear();
  Engine::Input::ReleasePointer(0);
  world.Step();
  EXPECT_EQ(lines, (Lines{"left.Up", "right.Exit", "panel.Exit"})) << "up goes to the pressed object, no click; "
                                                                      "exits from the innermost out";
  lines.clear();
  world.Step();
  EXPECT_EQ(lines, Lines{}) << "nothing without a finger";
}

TEST(EventSystem, AClickComesOnlyOnReleaseOverThePressedButton) {
  World world;
  MakeEventSystem();
  Lines heard;
  Engine::Canvas* canvas = MakeCanvas("canvas");
  Button* a = BoxWith(canvas, "a", 0, 0, 100, 100);
  Button* b = BoxWith(canvas, "b", 200, 0, 100, 100);
  Listen(a, &heard);
  Listen(b, &heard);

  Engine::Input::PressPointer(0, 50, 50);
  world.Step();
  EXPECT_EQ(heard, Lines{}) << "pressing is not clicking";
  // The finger goes from a, which ends at 100, to b, which starts at 200. Neither button saw both
  // the press and the release.
  Engine::Input::MovePointer(0, 250, 50);
  world.Step();
  Engine::Input::ReleasePointer(0);
  world.Step();
  EXPECT_EQ(heard, Lines{}) << "released over another button";

  Engine::Input::PressPointer(0, 50, 50);
  world.Step();
  // Leaving the button does not cancel the press, since only the object under the finger at the
  // release counts. No scroll view is present here to claim this long move as a drag.
  Engine::Input::MovePointer(0, 250, 50);  // away and back
  world.Step();
  Engine::Input::MovePointer(0, 55, 50);
  world.Step();
  Engine::Input::ReleasePointer(0);
  world.Step();
  EXPECT_EQ(heard, Lines{"a"});

  heard.clear();
  a->SetInteractable(false);
  Tap(world, 50, 50);
  EXPECT_EQ(heard, Lines{}) << "not interactable";
}

TEST(EventSystem, APressSelectsASelectableAndAPressElsewhereClearsTheSelection) {
  World world;
  Engine::EventSystem* events = MakeEventSystem();
  Engine::Canvas* canvas = MakeCanvas("canvas");
  Button* button = BoxWith(canvas, "button", 0, 0, 100, 100);
  // The image makes this box take the press, but there is nothing selectable on it, so the press
  // clears the selection.
  Box(canvas, "plain", 200, 0, 100, 100)->gameObject()->AddComponent<Engine::Image>();
  // Press and release are sent separately instead of with Tap, so the selection can be checked
  // while the finger is still down.
  Engine::Input::PressPointer(0, 50, 50);
  world.Step();
  EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject()) << "selected on the down frame";
  EXPECT_TRUE(button->isSelected());
  Engine::Input::ReleasePointer(0);
  world.Step();
  Tap(world, 250, 50);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(button->isSelected());
}

TEST(EventSystem, AnInvisibleTargetTakesTouchesUnlessItIsNoRaycastTarget) {
  World world;
  MakeEventSystem();
  Lines heard;
  Engine::Canvas* canvas = MakeCanvas("canvas");
  Listen(BoxWith(canvas, "button", 0, 0, 100, 100), &heard);
  // Added after the button and as large as the screen, so it lies on top of it.
  RectTransform* blocker = Box(canvas, "blocker", 0, 0, 1080, 1920);
  auto* invisible = blocker->gameObject()->AddComponent<InvisibleTarget>();
  // An alpha of 0 must not matter: whether a graphic takes touches is decided by its raycast flag
  // and by being active.
  invisible->SetColor({0, 0, 0, 0});
  Tap(world, 50, 50);
  EXPECT_EQ(heard, Lines{}) << "the invisible target on top took the touch";
  invisible->SetRaycastTarget(false);
  Tap(world, 50, 50);
  EXPECT_EQ(heard, Lines{"button"});
  // The flag goes back on, so the inactive object is the only reason left for the next tap to get
  // through.
  invisible->SetRaycastTarget(true);
  blocker->gameObject()->SetActive(false);
  Tap(world, 50, 50);
  // The list was not cleared, so the second entry is the new tap.
  EXPECT_EQ(heard, (Lines{"button", "button"})) << "an inactive target takes nothing";
}

TEST(RectTransform, RectanglesAndCornersThroughParents) {
  World world;
  Engine::Canvas* canvas = MakeCanvas("canvas");
  // A panel stretched over the canvas with 100 cut from the left and 200 from the top.
  auto* panel = GameObject::Create("panel")->AddComponent<RectTransform>();
  panel->transform()->SetParent(canvas->transform(), false);
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetOffsetMin({100, 0});
  panel->SetOffsetMax({0, -200});
  // The panel covers x 100 to 1080 and y 0 to 1720, which is 980 x 1720. The rectangle is given
  // relative to the pivot in its centre, hence the start at (-490, -860).
  EXPECT_EQ(panel->rect(), Engine::Rect(-490, -860, 980, 1720));
  // The size delta is the upper offset minus the lower one: (0 - 100, -200 - 0).
  EXPECT_EQ(panel->sizeDelta(), Vector2(-100, -200));
  // With a central pivot, the anchored position is the mean of the two offsets: (100 + 0) / 2 and
  // (0 - 200) / 2.
  EXPECT_EQ(panel->anchoredPosition(), Vector2(50, -100));
  ExpectNear(panel->GetWorldCorners()[0], {100, 0, 0});
  ExpectNear(panel->GetWorldCorners()[2], {1080, 1720, 0});

  // A child anchored to the panel's upper-right corner, pivot at its own upper right, scaled 2x.
  auto* badge = GameObject::Create("badge")->AddComponent<RectTransform>();
  badge->transform()->SetParent(panel->transform(), false);
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({40, 20});
  badge->SetAnchoredPosition({-10, -10});
  badge->transform()->SetLocalScale({2, 2, 1});
  // Measured from the panel's pivot, its upper-right corner is at (490, 860), and the anchored
  // position takes 10 off each axis.
  ExpectNear(badge->transform()->localPosition(), {480, 850, 0});
  const auto corners = badge->GetWorldCorners();
  // The scale doubles 40 x 20 to 80 x 40 around the pivot, so the upper-right corner stays at
  // (1070, 1710) and the lower-left one moves away from it.
  ExpectNear(corners[0], {1070 - 80, 1710 - 40, 0});
  ExpectNear(corners[2], {1070, 1710, 0});
  // The local offset is doubled as well: 1070 - 40 and 1710 - 20.
  ExpectNear(badge->transform()->TransformPoint({-20, -10, 0}), {1030, 1690, 0});
  // The scaled badge spans x from 990 to 1070, so 1000 is inside and 980 is not.
  EXPECT_TRUE(badge->ContainsScreenPoint({1000, 1680}));
  EXPECT_FALSE(badge->ContainsScreenPoint({980, 1680}));

  // The parent shrinks: the child keeps its anchored place at the new corner.
  panel->SetOffsetMax({-100, -200});
  ExpectNear(badge->GetWorldCorners()[2], {970, 1710, 0});
  EXPECT_EQ(badge->anchoredPosition(), Vector2(-10, -10));

  // Moving the transform moves the anchored position; a reparent without keeping the world place
  // keeps the anchored position in the new parent.
  badge->transform()->SetPosition({900, 1600, 0});
  // The pivot was at (970, 1710), so the move is -70 and -110 on top of the anchored (-10, -10).
  EXPECT_NEAR(badge->anchoredPosition().x, -10 - 70, 1e-3);
  EXPECT_NEAR(badge->anchoredPosition().y, -10 - 110, 1e-3);
  badge->transform()->SetParent(canvas->transform(), false);
  EXPECT_NEAR(badge->anchoredPosition().x, -80, 1e-3);
  // The anchored (-80, -120) now counts from the canvas's corner at (1080, 1920), which moves the
  // badge on screen to (1000, 1800).
  ExpectNear(badge->GetWorldCorners()[2], {1080 - 80, 1920 - 120, 0});
  // With true it is the place on screen that is kept, and the anchored position has to change to
  // hold it there.
  badge->transform()->SetParent(panel->transform(), true);
  ExpectNear(badge->GetWorldCorners()[2], {1080 - 80, 1920 - 120, 0});
}

TEST(RectTransform, OneObjectOneRectTransformThatGoesOnlyWithItsObject) {
  World world;
  GameObject* object = GameObject::Create("o");
  object->transform()->SetLocalPosition({5, 6, 7});
  auto* image = object->AddComponent<Engine::Image>();
  RectTransform* rect = image->rectTransform();
  ASSERT_NE(rect, nullptr) << "a graphic brings its rectangle";
  // Adding a second one hands back the one that exists, so pointers to it stay good.
  EXPECT_EQ(object->AddComponent<RectTransform>(), rect);
  ExpectNear(object->transform()->localPosition(), {5, 6, 7});  // the object stays where it stood
  Object::Destroy(rect);
  world.ExpectLog(Engine::Log::Level::Error, "Destroying a RectTransform is not allowed");
  // The image may go, but its removal takes effect with the next step. The rectangle then forgets
  // its graphic and lives on.
  Object::Destroy(image);
  world.Step();
  EXPECT_EQ(rect->graphicHere(), nullptr);
  EXPECT_TRUE(rect->alive());
}

TEST(CanvasScaler, FactorFromTheScreenAgainstTheReference) {
  struct Case {
    int width, height;
    float match;
    float factor;
  };
  // The two ratios are mixed on a log2 scale by the match value. For 540 x 1920 the width ratio is
  // 0.5, or -1, and the height ratio is 1, or 0. A match of 0.25 gives -1 · 0.75, so the factor is
  // 2^-0.75.
  for (const Case c : {Case{1080, 1920, 0, 1}, Case{2160, 3840, 0.5f, 2}, Case{1080, 960, 0, 1}, Case{1080, 960, 1, 0.5f},
                       Case{1080, 960, 0.5f, std::sqrt(0.5f)}, Case{540, 1920, 0.25f, std::exp2(-0.75f)}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    World world;
    Engine::Application::SetScreenSize(c.width, c.height);
    Engine::Canvas* canvas = MakeCanvas("canvas");
    auto* scaler = canvas->gameObject()->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5);
    // The canvas measures itself in its own units, so 2160 pixels at factor 2 are 1080 units wide.
    // Its world corners stay in pixels.
    EXPECT_NEAR(canvas->rectTransform()->rect().width, c.width / c.factor, 1e-2);
    ExpectNear(canvas->rectTransform()->GetWorldCorners()[2], {float(c.width), float(c.height), 0});
  }
  World world;
  Engine::Canvas* canvas = MakeCanvas("canvas");
  canvas->gameObject()->AddComponent<Engine::CanvasScaler>()->SetScaleFactor(3);
  EXPECT_EQ(canvas->scaleFactor(), 3) << "constant pixel size";
  // The new world has the default screen again, and 1920 / 3 = 640.
  EXPECT_EQ(canvas->rectTransform()->rect().height, 640);
}

TEST(GridLayoutGroup, PlacesActiveChildrenInCells) {
  struct Case {
    Engine::GridLayoutGroup::Constraint constraint;
    int count;
    Engine::TextAnchor alignment;
    std::vector<Vector2> lowerLefts;  // of the children's rectangles, in the grid's lower-left space
  };
  using C = Engine::GridLayoutGroup::Constraint;
  // Rows are filled from the top: the first lies at 300 - 3 - 50 = 247 and the second 55 lower, at
  // 192. In the centred case, 73 of the width is left over, so the block starts at 7 + 36.5 =
  // 43.5, and (297 - 50) / 2 = 123.5 gives the height. In the flexible case, four columns would
  // need 430 of the 393 available.
  const Case cases[] = {
      // 2 columns of 100 x 50, spacing (10, 5), padding left 7 and top 3, in a 400 x 300 grid.
      {C::FixedColumnCount, 2, Engine::TextAnchor::UpperLeft, {{7, 247}, {117, 247}, {7, 192}}},
      // One row, the block centred in what the padding leaves: 320 of 393 wide, 50 of 297 high.
      {C::FixedRowCount, 1, Engine::TextAnchor::MiddleCenter, {{43.5f, 123.5f}, {153.5f, 123.5f}, {263.5f, 123.5f}}},
      // As many columns as fit: 3.
      {C::Flexible, 0, Engine::TextAnchor::UpperLeft, {{7, 247}, {117, 247}, {227, 247}}},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* root = GameObject::Create("root");
    RectTransform* gridRect = Box(root->transform(), "grid", 0, 0, 400, 300);
    auto* grid = gridRect->gameObject()->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    grid->SetPadding({7, 0, 3, 0});
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    grid->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> cells;
    // The children start at 1 x 1, so a size of 100 x 50 later can only come from the grid.
    for (int i = 0; i < 4; ++i) cells.push_back(Box(gridRect, "cell" + std::to_string(i), 0, 0, 1, 1));
    cells[1]->gameObject()->SetActive(false);  // skipped
    world.Step();
    // The inactive child leaves no gap, so the third child takes the second cell.
    const RectTransform* placed[] = {cells[0], cells[2], cells[3]};
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "constraint " << int(c.constraint) << " child " << i);
      EXPECT_EQ(placed[i]->rect().size(), Vector2(100, 50));
      // The grid's pivot is its lower-left corner, so its local space has its origin there, as the
      // expected positions do.
      const Vector3 lowerLeft = gridRect->transform()->InverseTransformPoint(placed[i]->GetWorldCorners()[0]);
      EXPECT_NEAR(lowerLeft.x, c.lowerLefts[i].x, 1e-3);
      EXPECT_NEAR(lowerLeft.y, c.lowerLefts[i].y, 1e-3);
    }
  }
}

TEST(UIBehaviour, ParentAndCanvasHierarchyHooksReachTheMovedTree) {
  World world;
  Lines lines;
  Engine::Canvas* a = MakeCanvas("a");
  Engine::Canvas* b = MakeCanvas("b");
  RectTransform* panel = Box(a, "panel", 0, 0, 10, 10);
  panel->gameObject()->AddComponent<PointerLog>(&lines);
  Box(panel, "child", 0, 0, 5, 5)->gameObject()->AddComponent<PointerLog>(&lines);
  lines.clear();
  panel->transform()->SetParent(b->transform(), false);
  // The child's direct parent did not change, yet it gets both hooks. Each object receives both of
  // its own before the walk goes down to the next.
  EXPECT_EQ(lines, (Lines{"panel.ParentChanged", "panel.CanvasChanged", "child.ParentChanged", "child.CanvasChanged"}));
  lines.clear();
  // Switching a canvas off counts as a change of the canvas hierarchy for what lies below it, but
  // not as a change of parent.
  b->SetEnabled(false);
  EXPECT_EQ(lines, (Lines{"panel.CanvasChanged", "child.CanvasChanged"}));
  lines.clear();
  // Deactivated before the move, so the new parent and the new canvas are not announced.
  panel->gameObject()->SetActive(false);
  panel->transform()->SetParent(a->transform(), false);
  EXPECT_EQ(lines, Lines{}) << "inactive components hear nothing";
}

}  // namespace
}  // namespace EngineTest

namespace EngineTest {
namespace {

TEST(Graphic, ImageFillIsClampedAndTexturesKeepTheirPixels) {
  World world;
  auto* image = GameObject::Create("image")->AddComponent<Engine::Image>();
  // The fill is a share from 0 to 1, and values outside go to the nearer end.
  image->SetFillAmount(1.5f);
  EXPECT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-0.25f);
  EXPECT_EQ(image->fillAmount(), 0);

  auto texture = std::make_shared<Engine::Texture2D>(2, 1);
  texture->SetPixel(1, 0, {10, 20, 30, 40});
  EXPECT_EQ(texture->GetPixel(1, 0), (Engine::Color32{10, 20, 30, 40}));
  // In a 2 x 1 texture, x = 5 becomes 1 and y = -3 becomes 0, which is the pixel written above.
  EXPECT_EQ(texture->GetPixel(5, -3), (Engine::Color32{10, 20, 30, 40})) << "clamped to the edge";
  // Two pixels of four bytes need 8 bytes. With 7, the whole write is refused instead of filling
  // what fits.
  EXPECT_FALSE(texture->SetPixels(std::vector<uint8_t>(7)));
  world.ExpectLog(Engine::Log::Level::Error, "Texture2D.SetPixels: 7 bytes for a 2x1 texture");
  EXPECT_EQ(texture->GetPixel(1, 0).a, 40) << "a refused write changes nothing";
  image->SetSprite(Engine::Sprite::Create(texture, {0, 0, 2, 1}, {0, 0}));
  EXPECT_EQ(image->sprite()->texture(), texture) << "shared, not copied";
}

}  // namespace
}  // namespace EngineTest
